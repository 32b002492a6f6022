// A TerminalBackend that keeps what it was asked to show: a grid of cells as large as
// the terminal it plays, the cursor, and counts of beeps, flushes and cells written.
// A test sets its size (and so makes it report a resize) and compares its cells.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/terminal_backend.hpp"

class RecordingTerminal : public TerminalBackend {
 public:
  // A cell as the terminal shows it; `attribute` -1 means the terminal's own colours.
  struct Shown {
    unsigned char character = ' ';
    int attribute = -1;
    bool operator==(const Shown&) const = default;
  };

  explicit RecordingTerminal(TerminalSize size = {Screen::Columns, Screen::Rows}) { Resize(size); }

  // The terminal takes a new size: what lies outside it is lost, and the next NewSize reports it.
  void Resize(TerminalSize size) {
    size_ = size;
    cells_.resize(static_cast<std::size_t>(size.rows));
    for (auto& row : cells_) row.resize(static_cast<std::size_t>(size.columns));
    sizeChanged_ = true;
  }

  std::optional<TerminalSize> NewSize() override {
    if (!sizeChanged_) return std::nullopt;
    sizeChanged_ = false;
    return size_;
  }
  void Erase() override {
    for (auto& row : cells_) row.assign(row.size(), Shown{});
  }
  void PutCell(ScreenPosition position, Cell cell) override {
    ++cellsPut;
    Put(position.column, position.row, Shown{cell.character, cell.attribute});
  }
  void PutText(int column, int row, std::string_view text) override {
    for (char character : text) Put(column++, row, Shown{static_cast<unsigned char>(character), -1});
  }
  void MoveCursor(ScreenPosition position) override { cursor = position; }
  void Beep() override { ++beeps; }
  void Flush() override { ++flushes; }

  // The cell at (column, row) from 1; a blank in the terminal's colours off the terminal.
  Shown At(int column, int row) const {
    if (row < 1 || row > size_.rows || column < 1 || column > size_.columns) return {};
    return cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  }
  // The characters of one row of the terminal, trailing blanks removed.
  std::string Row(int row) const {
    std::string text;
    for (int column = 1; column <= size_.columns; ++column) text += static_cast<char>(At(column, row).character);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  const std::vector<std::vector<Shown>>& Cells() const { return cells_; }
  TerminalSize Size() const { return size_; }

  ScreenPosition cursor;
  int beeps = 0;
  int flushes = 0;
  int cellsPut = 0;

 private:
  // Writes one cell; like a real terminal's library, nothing is written outside it.
  void Put(int column, int row, Shown shown) {
    if (row < 1 || row > size_.rows || column < 1 || column > size_.columns) return;
    cells_[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)] = shown;
  }

  TerminalSize size_;
  bool sizeChanged_ = true;
  std::vector<std::vector<Shown>> cells_;
};
