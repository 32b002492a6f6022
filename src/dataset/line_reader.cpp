#include "dataset/line_reader.hpp"

#include <algorithm>
#include <cstring>

namespace dataset {

namespace {
constexpr char EndOfFileMark = 26;
}

LineReader::LineReader(std::istream& in, std::size_t bufferBytes) : in_(in), buffer_(std::max<std::size_t>(bufferBytes, 16)) {}

bool LineReader::Fill() {
  if (dataEnded_) return false;
  in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  if (in_.bad()) throw ReadError("read failed");
  begin_ = 0;
  end_ = static_cast<std::size_t>(in_.gcount());
  if (const void* mark = std::memchr(buffer_.data(), EndOfFileMark, end_)) {
    end_ = static_cast<std::size_t>(static_cast<const char*>(mark) - buffer_.data());
    dataEnded_ = true;
  }
  if (in_.eof()) dataEnded_ = true;
  return end_ > 0;
}

bool LineReader::Next(Line& line) {
  line.bytes.clear();
  line.width = 0;
  bool sawAnyByte = false;
  char lastByte = 0;
  for (;;) {
    if (begin_ == end_ && !Fill()) break;
    const char* start = buffer_.data() + begin_;
    std::size_t available = end_ - begin_;
    const void* found = std::memchr(start, '\n', available);
    std::size_t take = found ? static_cast<std::size_t>(static_cast<const char*>(found) - start) : available;
    sawAnyByte = true;
    std::size_t keep = std::min(take, MaxKeptLineBytes - line.bytes.size());
    line.bytes.append(start, keep);
    line.width += take;
    if (take > 0) lastByte = start[take - 1];
    begin_ += take;
    if (found) {
      ++begin_;
      break;
    }
  }
  if (!sawAnyByte) return false;
  // A CR before the LF belongs to the line end (and so does one that ends the data).
  if (line.width > 0 && lastByte == '\r') {
    --line.width;
    if (line.bytes.size() > line.width) line.bytes.pop_back();
  }
  line.number = ++lineNumber_;
  return true;
}

}  // namespace dataset
