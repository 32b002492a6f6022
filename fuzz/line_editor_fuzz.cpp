// The line editor fed arbitrary key bytes: the first two bytes place the cursor, the
// rest are keys, read as lines until they run out. A line never holds more than 126
// characters, never a byte below 32, and only bytes that were typed; the cursor stays
// on the screen, and Enter leaves it in column 1.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "console/console.hpp"

namespace {

[[noreturn]] void Fail(const char* what, std::size_t line) {
  std::fprintf(stderr, "line editor, line %zu: %s\n", line, what);
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::string_view keys(reinterpret_cast<const char*>(data) + 2, size - 2);
  bool typed[256] = {};
  for (unsigned char byte : keys) typed[byte] = true;

  Screen screen;
  ScriptedKeys source(keys);
  NullDisplay display;
  Console console(screen, source, display);
  console.MoveCursor(data[0], data[1]);
  for (std::size_t line = 1;; ++line) {
    Text text;
    try {
      text = console.ReadLine();
    } catch (const ProgramExit& exit) {
      if (exit.code != ExitEndOfInput) Fail("ended other than by the end of the keys", line);
      break;
    }
    if (text.Length() > static_cast<std::size_t>(Console::LineCapacity)) Fail("more than 126 characters", line);
    for (std::size_t index = 0; index < text.Length(); ++index) {
      if (text[index] < 32) Fail("a byte below 32 stored", line);
      if (!typed[text[index]]) Fail("a byte that was never typed", line);
    }
    if (screen.CursorColumn() != 1) Fail("Enter left the cursor off column 1", line);
    if (screen.CursorRow() < 1 || screen.CursorRow() > Screen::Rows) Fail("the cursor left the screen", line);
  }
  return 0;
}
