#include "console/screen.hpp"

#include <algorithm>

Screen::Screen(std::uint8_t attribute) : currentAttribute_(attribute) {
  for (auto& row : cells_) row.fill(Cell{' ', attribute});
}

Cell& Screen::CellAt(int column, int row) {
  column = std::clamp(column, 1, Columns);
  row = std::clamp(row, 1, Rows);
  return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
}

const Cell& Screen::At(int column, int row) const {
  return const_cast<Screen*>(this)->CellAt(column, row);
}

std::string Screen::Row(int row) const {
  std::string text(Columns, ' ');
  for (int column = 1; column <= Columns; ++column) {
    text[static_cast<std::size_t>(column - 1)] = static_cast<char>(At(column, row).character);
  }
  return text;
}

void Screen::BlankRow(int row) {
  cells_[static_cast<std::size_t>(row - 1)].fill(Cell{' ', currentAttribute_});
}

void Screen::ClearScreen() {
  for (int row = 1; row <= Rows; ++row) BlankRow(row);
  cursorColumn_ = 1;
  cursorRow_ = 1;
}

void Screen::MoveCursor(std::uint8_t column, std::uint8_t row) {
  if (column < 1 || column > Columns || row < 1 || row > Rows) return;
  cursorColumn_ = column;
  cursorRow_ = row;
}

void Screen::ClearToEndOfLine() {
  for (int column = cursorColumn_; column <= Columns; ++column) {
    CellAt(column, cursorRow_) = Cell{' ', currentAttribute_};
  }
}

void Screen::RemoveRow(int row) {
  for (; row < Rows; ++row) {
    cells_[static_cast<std::size_t>(row - 1)] = cells_[static_cast<std::size_t>(row)];
  }
  BlankRow(Rows);
}

void Screen::DeleteLine() { RemoveRow(cursorRow_); }

void Screen::SetForeground(std::uint8_t colour) {
  if (colour >= 16) colour = static_cast<std::uint8_t>((colour & 15) | BlinkBit);
  currentAttribute_ = static_cast<std::uint8_t>((currentAttribute_ & 0x70) | colour);
}

void Screen::SetBackground(std::uint8_t colour) {
  currentAttribute_ = static_cast<std::uint8_t>((currentAttribute_ & 0x8F) | ((colour & 7) << 4));
}

void Screen::LineFeed() {
  if (cursorRow_ == Rows) {
    RemoveRow(1);
  } else {
    ++cursorRow_;
  }
}

void Screen::WriteText(std::string_view text) {
  for (char signedByte : text) {
    auto byte = static_cast<unsigned char>(signedByte);
    switch (byte) {
      case 7:
        ++bellCount_;
        break;
      case 8:
        if (cursorColumn_ > 1) --cursorColumn_;
        break;
      case 13:
        cursorColumn_ = 1;
        break;
      case 10:
        LineFeed();
        break;
      default:
        CellAt(cursorColumn_, cursorRow_) = Cell{byte, currentAttribute_};
        if (++cursorColumn_ > Columns) {
          cursorColumn_ = 1;
          LineFeed();
        }
    }
  }
}
