#include "console/textfile.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "console/file_lock.hpp"

namespace {

constexpr unsigned char CarriageReturn = 13;
constexpr unsigned char LineFeed = 10;
constexpr unsigned char EndOfFileMark = 26;

// A name's first 79 bytes, ended by a NUL for the system calls.
struct SystemName {
  explicit SystemName(std::string_view name) {
    BoundedText<TextFile::NameCapacity> cut(name);
    std::memcpy(bytes, cut.View().data(), cut.Length());
    bytes[cut.Length()] = '\0';
  }
  char bytes[TextFile::NameCapacity + 1];
};

// The directory that would hold `path`: "." for a bare name, "/" for one at the root.
std::string DirectoryOf(const char* path) {
  const char* slash = std::strrchr(path, '/');
  if (slash == nullptr) return ".";
  if (slash == path) return "/";
  return std::string(path, static_cast<std::size_t>(slash - path));
}

// Whether the directory that would hold `path` exists.
bool DirectoryOfExists(const char* path) {
  if (std::strchr(path, '/') == nullptr) return true;  // the current directory
  const std::string directory = DirectoryOf(path);
  struct stat status {};
  return ::stat(directory.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The status of a failed open: a missing file in a missing directory is a missing path.
std::uint16_t OpenFailureStatus(int error, const char* path, bool creating) {
  if (error == ENOENT && (creating || !DirectoryOfExists(path))) return PathNotFoundStatus;
  return IoStatus(error);
}

int OpenRetrying(const char* path, int flags) {
  int descriptor;
  do {
    descriptor = ::open(path, flags | O_CLOEXEC | O_NOCTTY, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

std::uint16_t Fold(std::uint32_t hash) { return static_cast<std::uint16_t>((hash >> 16) ^ (hash & 0xFFFF)); }

}  // namespace

std::uint16_t IoStatus(int systemError) {
  switch (systemError) {
    case 0:
      return 0;
    case ENOENT:
      return FileNotFoundStatus;
    case ENOTDIR:
      return PathNotFoundStatus;
    case EMFILE:
    case ENFILE:
      return TooManyOpenFilesStatus;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
      return AccessDeniedStatus;
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
      return DiskFullStatus;
    default:
      return static_cast<std::uint16_t>(systemError);
  }
}

ErrorLocation ErrorLocation::Of(const std::source_location& where) {
  // The file's base name, so that the location does not depend on where it was built.
  std::string_view file = where.file_name();
  std::size_t slash = file.find_last_of('/');
  if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
  std::uint32_t hash = 2166136261u;  // FNV-1a
  for (char byte : file) hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
  return {Fold(hash), static_cast<std::uint16_t>(where.line())};
}

std::string RuntimeErrorMessage(std::uint16_t number, ErrorLocation location) {
  char message[48];
  std::snprintf(message, sizeof message, "Runtime error %03u at %04X:%04X.", static_cast<unsigned>(number % 256),
                static_cast<unsigned>(location.segment), static_cast<unsigned>(location.offset));
  return message;
}

void RuntimeErrorStop(std::uint16_t number, const std::source_location& where) {
  throw ProgramExit{number % 256, RuntimeErrorMessage(number, ErrorLocation::Of(where)), false};
}

void CheckIoStatus(std::uint16_t status, const std::source_location& where) {
  if (status != 0) RuntimeErrorStop(status, where);
}

// --- TextFile -------------------------------------------------------------------

TextFile::~TextFile() { (void)Release(); }

int TextFile::Release() {
  int error = 0;
  if (ownsDescriptor_ && descriptor_ >= 0 && ::close(descriptor_) != 0 && errno != EINTR) error = errno;
  state_ = FileState::Closed;
  target_ = Target::None;
  descriptor_ = -1;
  ownsDescriptor_ = false;
  next_ = limit_ = nullptr;
  return error;
}

void TextFile::Fail(std::uint16_t status, const std::source_location& where) {
  limit_ = next_;  // nothing more is collected on the way out
  // A failure is never stopped with status 0, which would exit as if all went well.
  if (status % 256 == 0) status = ReadFailedStatus;
  RuntimeErrorStop(status, where);
}

void TextFile::Interrupted() {
  if (console_ != nullptr) console_->Idle();
}

void TextFile::Open(std::string_view name, int flags, FileState state, bool creating,
                    const std::source_location& where) {
  (void)Release();
  name_ = name;
  endsInsideLine_ = false;
  readPosition_ = readEnd_ = 0;
  atEnd_ = false;
  state_ = state;
  if (name_.Empty()) {
    if (state == FileState::Reading) {
      target_ = Target::StandardStream;
      descriptor_ = STDIN_FILENO;
    } else if (console_ != nullptr) {
      target_ = Target::Console;
    } else {
      target_ = Target::StandardStream;
      descriptor_ = STDOUT_FILENO;
    }
    return;
  }
  SystemName path(name_);
  int descriptor = OpenRetrying(path.bytes, flags);
  if (descriptor < 0) {
    std::uint16_t status = OpenFailureStatus(errno, path.bytes, creating);
    state_ = FileState::Closed;
    Fail(status, where);
  }
  descriptor_ = descriptor;
  ownsDescriptor_ = true;
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) Fail(IoStatus(errno), where);
  if (S_ISDIR(status.st_mode)) Fail(AccessDeniedStatus, where);
  target_ = S_ISREG(status.st_mode) ? Target::File : Target::Device;
  if (state == FileState::Writing && target_ == Target::File) {
    if (!block_) block_.reset(new char[BlockSize]);  // not zeroed: only written bytes are read
    next_ = block_.get();
    limit_ = next_ + BlockSize;
  }
}

void TextFile::HandOn(std::string_view bytes, const std::source_location& where) {
  const char* next = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    ssize_t written = ::write(descriptor_, next, left);
    if (written < 0) {
      if (errno == EINTR) {
        Interrupted();
        continue;
      }
      Fail(IoStatus(errno), where);
    }
    if (written == 0) Fail(DiskFullStatus, where);
    next += written;
    left -= static_cast<std::size_t>(written);
  }
}

void TextFile::WriteOut(const std::source_location& where) {
  if (target_ != Target::File || next_ == block_.get()) return;
  std::string_view collected(block_.get(), static_cast<std::size_t>(next_ - block_.get()));
  limit_ = next_;
  HandOn(collected, where);
  next_ = block_.get();
  limit_ = next_ + BlockSize;
}

void TextFile::PutSlowly(std::string_view bytes, const std::source_location& where) {
  if (state_ != FileState::Writing) {
    Fail(state_ == FileState::Closed ? FileNotOpenStatus : NotOpenForWritingStatus, where);
  }
  switch (target_) {
    case Target::Console:
      console_->WriteText(bytes);
      return;
    case Target::Device:
    case Target::StandardStream:
      HandOn(bytes, where);
      return;
    case Target::File:
      while (!bytes.empty()) {
        if (next_ == limit_) WriteOut(where);
        std::size_t count = std::min(static_cast<std::size_t>(limit_ - next_), bytes.size());
        std::memcpy(next_, bytes.data(), count);
        next_ += count;
        bytes.remove_prefix(count);
      }
      return;
    case Target::None:
      Fail(FileNotOpenStatus, where);
  }
}

void TextFile::PutBlanks(std::size_t count, const std::source_location& where) {
  static constexpr char Blanks[] = "                                                                ";
  constexpr std::size_t Chunk = sizeof Blanks - 1;
  while (count > 0) {
    std::size_t part = std::min(count, Chunk);
    Put(std::string_view(Blanks, part), where);
    count -= part;
  }
}

int TextFile::Peek(const std::source_location& where) {
  if (readPosition_ < readEnd_) return static_cast<unsigned char>(buffer_[readPosition_]);
  if (atEnd_) return -1;
  for (;;) {
    ssize_t count = ::read(descriptor_, buffer_, BufferSize);
    if (count < 0) {
      if (errno == EINTR) {
        Interrupted();
        continue;
      }
      Fail(IoStatus(errno), where);
    }
    if (count == 0) {
      atEnd_ = true;
      return -1;
    }
    readPosition_ = 0;
    readEnd_ = static_cast<std::size_t>(count);
    return static_cast<unsigned char>(buffer_[0]);
  }
}

// --- Operations -----------------------------------------------------------------

bool FileExists(std::string_view name, const std::source_location& where) {
  if (name.empty()) return true;
  SystemName path(name);
  int descriptor = OpenRetrying(path.bytes, O_RDWR);
  if (descriptor < 0) return false;
  if (::close(descriptor) != 0 && errno != EINTR) RuntimeErrorStop(IoStatus(errno), where);
  return true;
}

std::uint16_t AppendingStatus(std::string_view name) {
  if (name.empty()) return 0;
  SystemName path(name);
  struct stat status {};
  if (::stat(path.bytes, &status) == 0) {
    if (S_ISDIR(status.st_mode)) return AccessDeniedStatus;
    int descriptor = OpenRetrying(path.bytes, O_RDWR);
    if (descriptor < 0) return IoStatus(errno);
    ::close(descriptor);
    return 0;
  }
  if (errno != ENOENT) return IoStatus(errno);
  // A new file: its directory must exist and take new entries.
  const std::string directory = DirectoryOf(path.bytes);
  if (::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return errno == ENOENT ? PathNotFoundStatus : IoStatus(errno);
  }
  return 0;
}

void OpenForReading(TextFile& file, std::string_view name, const std::source_location& where) {
  file.Open(name, O_RDONLY, FileState::Reading, false, where);
}

void CreateForWriting(TextFile& file, std::string_view name, const std::source_location& where) {
  file.Open(name, O_WRONLY | O_CREAT | O_TRUNC, FileState::Writing, true, where);
}

void OpenForAppending(TextFile& file, std::string_view name, WhenMissing whenMissing,
                      const std::source_location& where) {
  bool creating = whenMissing == WhenMissing::Create;
  int descriptor = -1;
  for (;;) {
    file.Open(name, O_RDWR | (creating ? O_CREAT : 0), FileState::Writing, creating, where);
    if (file.target_ != TextFile::Target::File) return;
    descriptor = file.descriptor_;
    // Another program holds the lock: show the screen as it stands while we wait, and
    // look for a break key typed meanwhile at each step.
    bool presented = false;
    int status = LockExclusive(descriptor, [&file, &presented] {
      if (!presented && file.console_ != nullptr) file.console_->Present();
      presented = true;
      file.Interrupted();
    });
    if (status != 0) file.Fail(IoStatus(status), where);
    // A correction put a new file in its place while we waited: append to that one.
    if (StillNamed(descriptor, SystemName(name).bytes)) break;
    file.Release();
  }
  struct stat status {};
  if (::fstat(descriptor, &status) != 0) file.Fail(IoStatus(errno), where);

  // The last 128 bytes: a byte 26 among them ends the file.
  off_t length = status.st_size;
  off_t tailStart = length > static_cast<off_t>(TextFile::BufferSize) ? length - static_cast<off_t>(TextFile::BufferSize) : 0;
  unsigned char tail[TextFile::BufferSize];
  std::size_t tailLength = static_cast<std::size_t>(length - tailStart);
  std::size_t got = 0;
  while (got < tailLength) {
    ssize_t count = ::pread(descriptor, tail + got, tailLength - got, tailStart + static_cast<off_t>(got));
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) file.Fail(IoStatus(errno), where);
    if (count == 0) break;  // the file shrank under us; take what is there
    got += static_cast<std::size_t>(count);
  }
  tailLength = got;
  length = tailStart + static_cast<off_t>(tailLength);
  if (void* mark = std::memchr(tail, EndOfFileMark, tailLength); mark != nullptr) {
    std::size_t cut = static_cast<std::size_t>(static_cast<unsigned char*>(mark) - tail);
    length = tailStart + static_cast<off_t>(cut);
    if (::ftruncate(descriptor, length) != 0) file.Fail(IoStatus(errno), where);
    tailLength = cut;
  }
  if (length > 0) {
    unsigned char last = 0;
    if (tailLength > 0) {
      last = tail[tailLength - 1];
    } else if (const ssize_t got = ::pread(descriptor, &last, 1, length - 1); got != 1) {
      // No byte where the file said it had one: it changed under the program.
      file.Fail(got < 0 ? IoStatus(errno) : ReadFailedStatus, where);
    }
    file.endsInsideLine_ = last != LineFeed;
  }
  if (::lseek(descriptor, length, SEEK_SET) < 0) file.Fail(IoStatus(errno), where);
}

Text ReadFileLine(TextFile& file, const std::source_location& where) {
  if (file.state_ != FileState::Reading) {
    file.Fail(file.state_ == FileState::Closed ? FileNotOpenStatus : NotOpenForReadingStatus, where);
  }
  char line[Text::capacity];
  std::size_t length = 0;
  int byte;
  while ((byte = file.Peek(where)) >= 0 && byte != CarriageReturn && byte != EndOfFileMark) {
    ++file.readPosition_;
    if (length < sizeof line) line[length++] = static_cast<char>(byte);
  }
  if (byte == CarriageReturn) {
    ++file.readPosition_;
    if (file.Peek(where) == LineFeed) ++file.readPosition_;
  }
  return Text(std::string_view(line, length));
}

void CloseFile(TextFile& file, const std::source_location& where) {
  if (file.state_ == FileState::Closed) file.Fail(FileNotOpenStatus, where);
  if (file.state_ == FileState::Writing) file.WriteOut(where);
  if (int error = file.Release(); error != 0) RuntimeErrorStop(IoStatus(error), where);
}

void SyncToStorage(TextFile& file, const std::source_location& where) {
  if (file.state_ != FileState::Writing) {
    file.Fail(file.state_ == FileState::Closed ? FileNotOpenStatus : NotOpenForWritingStatus, where);
  }
  if (file.target_ != TextFile::Target::File) return;
  file.WriteOut(where);
  while (::fsync(file.descriptor_) != 0) {
    if (errno != EINTR) file.Fail(IoStatus(errno), where);
  }
}

bool EndsInsideLine(const TextFile& file) { return file.endsInsideLine_; }

// --- AppendGuard ----------------------------------------------------------------

AppendGuard::AppendGuard(TextFile& file, const std::source_location& where) {
  if (file.state_ != FileState::Writing || file.target_ != TextFile::Target::File) return;
  file.WriteOut(where);  // what came before the guard stays
  off_t position = ::lseek(file.descriptor_, 0, SEEK_CUR);
  if (position < 0) file.Fail(IoStatus(errno), where);
  length_ = position;
  descriptor_ = ::fcntl(file.descriptor_, F_DUPFD_CLOEXEC, 0);
  if (descriptor_ < 0) file.Fail(IoStatus(errno), where);
}

AppendGuard::~AppendGuard() {
  if (descriptor_ < 0) return;
  if (!committed_ && ::ftruncate(descriptor_, static_cast<off_t>(length_)) == 0) (void)::fsync(descriptor_);
  ::close(descriptor_);
}
