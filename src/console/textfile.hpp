// Text files: the one way the program reads and writes files, and the run-time error
// stop. Every operation checks its own outcome: a failure ends the program at once
// through RuntimeErrorStop (a ProgramExit carrying "Runtime error NNN at XXXX:XXXX."),
// so a caller never sees one. The location in the message names the caller's line:
// every operation takes a std::source_location that defaults to its call site.
//
// Error numbers (IoStatus): 2 the file does not exist, 3 the path does not exist,
// 4 too many open files, 5 access denied (also a directory or a read-only file system),
// 101 a write stored fewer bytes than asked (disk full, file too large), 103 the file
// is not open, 104 not open for reading, 105 not open for writing; otherwise the
// system's own error number.
//
// The empty name stands for the process's standard input when reading, and for the
// standard output when writing or appending; nothing is opened or created for it. A
// TextFile made with a Console writes that output onto the console's screen (the
// program's standard output is the screen); one made without writes to file
// descriptor 1. Output to the standard output or to a character device is never held
// back; output to a file collects in 128-byte buffers, which are handed on whole to a
// larger block that goes to the file in few system calls, and at CloseFile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>

#include "console/console.hpp"
#include "console/text.hpp"

inline constexpr std::uint16_t FileNotFoundStatus = 2;
inline constexpr std::uint16_t PathNotFoundStatus = 3;
inline constexpr std::uint16_t TooManyOpenFilesStatus = 4;
inline constexpr std::uint16_t AccessDeniedStatus = 5;
inline constexpr std::uint16_t ReadFailedStatus = 100;  // a read came back short
inline constexpr std::uint16_t DiskFullStatus = 101;
inline constexpr std::uint16_t FileNotOpenStatus = 103;
inline constexpr std::uint16_t NotOpenForReadingStatus = 104;
inline constexpr std::uint16_t NotOpenForWritingStatus = 105;

// The I/O status number of a failed system call's errno value (0 for 0).
std::uint16_t IoStatus(int systemError);

// Where a failed operation was tested, as the run-time error message writes it:
// four capital hexadecimal digits for the source file, four for the line.
struct ErrorLocation {
  std::uint16_t segment = 0;
  std::uint16_t offset = 0;
  static ErrorLocation Of(const std::source_location& where);
};

// "Runtime error " + number mod 256 in three digits + " at " + location + ".".
std::string RuntimeErrorMessage(std::uint16_t number, ErrorLocation location);
// Ends the program: throws ProgramExit with exit code number mod 256 and the message above.
[[noreturn]] void RuntimeErrorStop(std::uint16_t number,
                                   const std::source_location& where = std::source_location::current());
// Calls RuntimeErrorStop when `status` is not 0.
void CheckIoStatus(std::uint16_t status, const std::source_location& where = std::source_location::current());

enum class FileState : std::uint8_t { Closed, Reading, Writing };
// Whether OpenForAppending may create a missing file (it never empties one).
enum class WhenMissing : std::uint8_t { Fail, Create };

class TextFile {
 public:
  static constexpr std::size_t NameCapacity = 79;
  static constexpr std::size_t BufferSize = 128;

  // The empty name's output goes to file descriptor 1.
  TextFile() = default;
  // The empty name's output goes onto the console's screen.
  explicit TextFile(Console& console) : console_(&console) {}
  // A file still open is closed without its buffered output: that is how a file is
  // left when the program unwinds past it.
  ~TextFile();
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  std::string_view Name() const { return name_.View(); }
  FileState State() const { return state_; }

 private:
  enum class Target : std::uint8_t { None, File, Device, Console, StandardStream };
  static constexpr std::size_t BlockBuffers = 512;  // 64 KiB of 128-byte buffers
  static constexpr std::size_t BlockSize = BlockBuffers * BufferSize;

  // Appends bytes to the output. The common case, room in the block, is a copy.
  void Put(std::string_view bytes, const std::source_location& where) {
    // One compare: an empty text (size - 1 wraps) and a file without room go slowly.
    if (bytes.size() - 1 < static_cast<std::size_t>(limit_ - next_)) {
      std::memcpy(next_, bytes.data(), bytes.size());
      next_ += bytes.size();
      return;
    }
    PutSlowly(bytes, where);
  }
  void PutSlowly(std::string_view bytes, const std::source_location& where);
  void PutBlanks(std::size_t count, const std::source_location& where);
  void WriteOut(const std::source_location& where);
  void HandOn(std::string_view bytes, const std::source_location& where);
  void Open(std::string_view name, int flags, FileState state, bool creating, const std::source_location& where);
  // Closes without writing out; returns the close's errno, or 0.
  int Release();
  void Interrupted();
  int Peek(const std::source_location& where);
  [[noreturn]] void Fail(std::uint16_t status, const std::source_location& where);

  friend void OpenForReading(TextFile&, std::string_view, const std::source_location&);
  friend void CreateForWriting(TextFile&, std::string_view, const std::source_location&);
  friend void OpenForAppending(TextFile&, std::string_view, WhenMissing, const std::source_location&);
  friend Text ReadFileLine(TextFile&, const std::source_location&);
  friend void WriteField(TextFile&, std::string_view, std::int16_t, const std::source_location&);
  friend void EndLine(TextFile&, const std::source_location&);
  friend void CloseFile(TextFile&, const std::source_location&);
  friend void SyncToStorage(TextFile&, const std::source_location&);
  friend bool EndsInsideLine(const TextFile&);
  friend class AppendGuard;

  Console* console_ = nullptr;
  BoundedText<NameCapacity> name_;
  FileState state_ = FileState::Closed;
  Target target_ = Target::None;
  int descriptor_ = -1;
  bool ownsDescriptor_ = false;
  bool endsInsideLine_ = false;

  // Reading: the 128-byte buffer and the read position in it.
  char buffer_[BufferSize] = {};
  std::size_t readPosition_ = 0;
  std::size_t readEnd_ = 0;
  bool atEnd_ = false;

  // Writing to a file: the block of 128-byte buffers, where the next byte goes and the
  // block's end. Both stay equal whenever output must not be collected, so Put takes
  // the slow path.
  std::unique_ptr<char[]> block_;
  char* next_ = nullptr;
  char* limit_ = nullptr;
};

// True when `name` (its first 79 bytes) opens as an existing file for reading and
// writing both; a missing, read-only or unwritable file, a directory or a name in a
// missing directory gives false, and never stops the program. The empty name is true.
bool FileExists(std::string_view name, const std::source_location& where = std::source_location::current());

// The status that opening `name` for appending, creating it when missing, would give,
// found without creating or changing anything; 0 when it would succeed.
std::uint16_t AppendingStatus(std::string_view name);

// Opens an existing file for reading; the next read starts at its first byte.
void OpenForReading(TextFile& file, std::string_view name,
                    const std::source_location& where = std::source_location::current());
// Creates the file, or empties an existing one, and opens it for writing at its start.
void CreateForWriting(TextFile& file, std::string_view name,
                      const std::source_location& where = std::source_location::current());
// Opens an existing file (or with WhenMissing::Create a new one) for writing at its end,
// holding an exclusive lock on it until it is closed, so that two programs appending to
// one file take turns. A byte 26 within the file's last 128 bytes first cuts the file
// just before the first such byte. A character device takes every write at once.
void OpenForAppending(TextFile& file, std::string_view name, WhenMissing whenMissing = WhenMissing::Fail,
                      const std::source_location& where = std::source_location::current());

// Reads one line: the bytes up to a CR, a byte 26 or the end (the first 255 of them),
// then passes over the CR and one LF right behind it. A lone LF stays in the text. At
// a byte 26 or the end every read gives the empty text.
Text ReadFileLine(TextFile& file, const std::source_location& where = std::source_location::current());

// Writes `text`, after width - length blanks when width is greater than its length.
void WriteField(TextFile& file, std::string_view text, std::int16_t width = 0,
                const std::source_location& where = std::source_location::current());
// Writes n in decimal (as IntToText writes it), right-justified in `width` like WriteField.
void WriteNumber(TextFile& file, std::int32_t n, std::int16_t width = 0,
                 const std::source_location& where = std::source_location::current());
// The line end of every file the program writes.
inline constexpr std::string_view LineEnd = "\r\n";
// Writes a line end: LineEnd.
void EndLine(TextFile& file, const std::source_location& where = std::source_location::current());
// Writes out what is collected (for a file open for writing), then closes the file.
void CloseFile(TextFile& file, const std::source_location& where = std::source_location::current());
// Writes out what is collected and waits until the file's content is on stable storage.
void SyncToStorage(TextFile& file, const std::source_location& where = std::source_location::current());

// True for a file just opened for appending whose last byte (after the cut at a byte
// 26) is not a line feed: text written now would continue its last line.
bool EndsInsideLine(const TextFile& file);

// Makes what is written to a file from here on all or nothing: unless Commit is called,
// the file is cut back on destruction to its length at the guard's construction
// (output collected but not yet written is dropped with it). It keeps the file's lock
// until then, even after CloseFile. Standard output and devices are not guarded.
class AppendGuard {
 public:
  explicit AppendGuard(TextFile& file, const std::source_location& where = std::source_location::current());
  ~AppendGuard();
  AppendGuard(const AppendGuard&) = delete;
  AppendGuard& operator=(const AppendGuard&) = delete;
  void Commit() { committed_ = true; }

 private:
  int descriptor_ = -1;  // a duplicate of the file's, alive until the guard goes
  long long length_ = 0;
  bool committed_ = false;
};

inline void WriteField(TextFile& file, std::string_view text, std::int16_t width,
                       const std::source_location& where) {
  if (width > 0 && static_cast<std::size_t>(width) > text.size()) {
    file.PutBlanks(static_cast<std::size_t>(width) - text.size(), where);
  }
  file.Put(text, where);
}

inline void WriteNumber(TextFile& file, std::int32_t n, std::int16_t width, const std::source_location& where) {
  char digits[11];
  char* const end = digits + sizeof digits;
  char* start = end;
  std::uint32_t magnitude = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
  do {
    *--start = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (n < 0) *--start = '-';
  WriteField(file, std::string_view(start, static_cast<std::size_t>(end - start)), width, where);
}

inline void EndLine(TextFile& file, const std::source_location& where) { file.Put(LineEnd, where); }
