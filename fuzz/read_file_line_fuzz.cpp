// ReadFileLine over arbitrary file contents against a plain reading of its rules:
// a line is the bytes up to a CR, a byte 26 or the end, of which the first 255 count;
// the CR and one LF right behind it are passed over; a lone LF belongs to the line; at
// a byte 26 or the end every further read gives the empty text.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "console/textfile.hpp"
#include "scratch_directory.hpp"

namespace {

std::vector<std::string> ReferenceLines(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> lines;
  std::size_t position = 0;
  while (position < size && data[position] != 26) {
    std::string line;
    while (position < size && data[position] != 13 && data[position] != 26) {
      if (line.size() < 255) line += static_cast<char>(data[position]);
      ++position;
    }
    lines.push_back(line);
    if (position < size && data[position] == 13) {
      ++position;
      if (position < size && data[position] == 10) ++position;
    }
  }
  return lines;
}

void WriteScratch(const std::string& name, const std::uint8_t* data, std::size_t size) {
  int descriptor = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (descriptor < 0) std::abort();
  for (std::size_t done = 0; done < size;) {
    ssize_t written = write(descriptor, data + done, size - done);
    if (written <= 0) std::abort();
    done += static_cast<std::size_t>(written);
  }
  close(descriptor);
}

[[noreturn]] void Fail(std::size_t line, const std::string& got, const std::string& expected) {
  std::fprintf(stderr, "ReadFileLine, read %zu: got %zu bytes, expected %zu bytes\n", line, got.size(),
               expected.size());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string name = (FreshScratchDirectory() / "lines").string();
  WriteScratch(name, data, size);
  const std::vector<std::string> expected = ReferenceLines(data, size);
  try {
    TextFile file;
    OpenForReading(file, name);
    // Two reads beyond the last line: both give the empty text.
    for (std::size_t read = 0; read < expected.size() + 2; ++read) {
      const std::string got = ReadFileLine(file).String();
      const std::string want = read < expected.size() ? expected[read] : std::string();
      if (got != want) Fail(read + 1, got, want);
    }
    CloseFile(file);
  } catch (const ProgramExit& exit) {
    std::fprintf(stderr, "reading the file stopped: %s\n", exit.message.c_str());
    std::abort();
  }
  return 0;
}
