// Splits a data set into lines as it streams by: LF or CR LF ends a line, and a byte 26
// ends the data. Reads through one fixed buffer; a line keeps at most MaxKeptLineBytes of
// its bytes (its full length is still counted), so a file without line ends cannot fill
// the memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace dataset {

// Longer than any line the program writes: a ranked row of 225 codes or a header.
inline constexpr std::size_t MaxKeptLineBytes = 4096;

struct Line {
  std::string bytes;         // the first MaxKeptLineBytes bytes, without the line end
  std::size_t width = 0;     // the full number of bytes before the line end
  std::uint64_t number = 0;  // from 1
  std::string_view Text() const { return bytes; }
  // Whether every byte of the line is kept in `bytes`.
  bool Whole() const { return width == bytes.size(); }
};

// A failed read of an input (not its end).
class ReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class LineReader {
 public:
  explicit LineReader(std::istream& in, std::size_t bufferBytes = 1 << 20);
  // Fills `line` with the next line; false once the data has ended. Throws ReadError.
  bool Next(Line& line);

 private:
  // Reads more bytes into the buffer; false when there are none.
  bool Fill();

  std::istream& in_;
  std::vector<char> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool dataEnded_ = false;
  std::uint64_t lineNumber_ = 0;
};

}  // namespace dataset
