// The 80 x 25 text screen as data: cells of (character byte, attribute byte), the
// cursor and CurrentAttribute. Every drawing operation is a pure method; nothing here
// touches a terminal. Positions are (column, row), both from 1.
//
// Attribute bits: 0-3 foreground (0-15), 4-6 background (0-7), 7 blink.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct Cell {
  unsigned char character = ' ';
  std::uint8_t attribute = 0x07;
  bool operator==(const Cell&) const = default;
};
static_assert(sizeof(Cell) == 2, "a cell is a character byte and an attribute byte");

// A place on the screen, (column, row) from 1; a layout computes one, MoveCursor goes
// there. Numbers are 8-bit, as in every layout computation of the program, so a
// position may lie off the screen, where MoveCursor ignores it.
struct ScreenPosition {
  std::uint8_t column = 1;
  std::uint8_t row = 1;
  bool operator==(const ScreenPosition&) const = default;
};

// The position of a layout computed in int: each number taken as its low 8 bits.
constexpr ScreenPosition PositionOf(int column, int row) {
  return {static_cast<std::uint8_t>(column), static_cast<std::uint8_t>(row)};
}

inline constexpr std::uint8_t NormalAttribute = 0x07;  // light grey on black
inline constexpr std::uint8_t FieldAttribute = 0x70;   // black on light grey
inline constexpr std::uint8_t ErrorAttribute = 0xF0;   // blinking black on light grey
inline constexpr std::uint8_t BlinkBit = 0x80;

class Screen {
 public:
  static constexpr int Columns = 80;
  static constexpr int Rows = 25;

  explicit Screen(std::uint8_t attribute = NormalAttribute);

  // Every cell becomes a blank in CurrentAttribute; the cursor goes to (1, 1).
  void ClearScreen();
  // Moves the cursor when (column, row) is on the screen; otherwise does nothing.
  void MoveCursor(std::uint8_t column, std::uint8_t row);
  // Blanks the cursor's row from the cursor to column 80; the cursor stays.
  void ClearToEndOfLine();
  // Removes the cursor's row; the rows below move up and row 25 becomes blank.
  void DeleteLine();
  // Colour 16 or more becomes (colour AND 15) OR 128; background bits stay.
  void SetForeground(std::uint8_t colour);
  // Sets the background to colour AND 7; foreground and blink stay.
  void SetBackground(std::uint8_t colour);
  // Writes at the cursor: 7 rings, 8 moves left, 13 to column 1, 10 down (scrolling
  // from row 25); any other byte is shown and moves the cursor on, wrapping and scrolling.
  void WriteText(std::string_view text);

  // The cell at (column, row); positions off the screen are clamped onto it.
  const Cell& At(int column, int row) const;
  // The characters of one row, 80 bytes.
  std::string Row(int row) const;
  int CursorColumn() const { return cursorColumn_; }
  int CursorRow() const { return cursorRow_; }
  ScreenPosition Cursor() const { return PositionOf(cursorColumn_, cursorRow_); }
  std::uint8_t CurrentAttribute() const { return currentAttribute_; }
  void SetCurrentAttribute(std::uint8_t attribute) { currentAttribute_ = attribute; }
  // How many times byte 7 has been written: the display rings the bell for each new one.
  unsigned BellCount() const { return bellCount_; }

 private:
  Cell& CellAt(int column, int row);
  void BlankRow(int row);
  // Rows below `row` move up over it; row 25 becomes blank (a scroll when `row` is 1).
  void RemoveRow(int row);
  void LineFeed();

  std::array<std::array<Cell, Columns>, Rows> cells_{};
  int cursorColumn_ = 1;
  int cursorRow_ = 1;
  std::uint8_t currentAttribute_;
  unsigned bellCount_ = 0;
};
