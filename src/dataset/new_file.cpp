#include "dataset/new_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>

#include "console/directories.hpp"

namespace dataset {

namespace {

constexpr std::size_t BufferBytes = 1 << 16;
constexpr int FreshNameTries = 100;

// Creates `path` new; -1 with errno when it cannot (EEXIST when any entry holds the name,
// a link included).
int CreateExclusively(const std::string& path) {
  int descriptor;
  do {
    descriptor = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  } while (descriptor < 0 && errno == EINTR);
  return descriptor;
}

std::string RandomPart() {
  static std::mt19937_64 generator{std::random_device{}()};
  static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
  std::string part;
  for (int i = 0; i < 8; ++i) part += letters[pick(generator)];
  return part;
}

}  // namespace

std::string SystemFailure(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

DescriptorBuffer::DescriptorBuffer(int descriptor) : descriptor_(descriptor), buffer_(BufferBytes) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool DescriptorBuffer::WriteAll(const char* bytes, std::size_t count) {
  if (error_ != 0) return false;
  while (count > 0) {
    ssize_t written = ::write(descriptor_, bytes, count);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error_ = written < 0 ? errno : ENOSPC;
      return false;
    }
    bytes += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

bool DescriptorBuffer::Drain() {
  bool written = WriteAll(pbase(), static_cast<std::size_t>(pptr() - pbase()));
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return written;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type byte) {
  if (!Drain()) return traits_type::eof();
  if (traits_type::eq_int_type(byte, traits_type::eof())) return traits_type::not_eof(byte);
  *pptr() = traits_type::to_char_type(byte);
  pbump(1);
  return byte;
}

std::streamsize DescriptorBuffer::xsputn(const char* bytes, std::streamsize count) {
  std::size_t size = static_cast<std::size_t>(count);
  if (size <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), bytes, size);
    pbump(static_cast<int>(size));
    return count;
  }
  if (!Drain() || !WriteAll(bytes, size)) return 0;
  return count;
}

int DescriptorBuffer::sync() { return Drain() ? 0 : -1; }

std::string CreateFreshBeside(const std::string& finalPath, const std::function<bool(const std::string&)>& make) {
  for (int attempt = 0; attempt < FreshNameTries; ++attempt) {
    std::string path = finalPath + "." + RandomPart() + ".part";
    if (make(path)) return path;
    if (errno != EEXIST) throw OutputError(SystemFailure("cannot create", finalPath));
  }
  throw OutputError("cannot create a fresh name beside " + finalPath + ": every name tried is taken");
}

int NewFile::Create(std::string& path, Naming naming) {
  int descriptor = -1;
  if (naming == Naming::FreshBeside) {
    path = CreateFreshBeside(path, [&](const std::string& candidate) {
      descriptor = CreateExclusively(candidate);
      return descriptor >= 0;
    });
  } else {
    descriptor = CreateExclusively(path);
    if (descriptor < 0) throw OutputError(SystemFailure("cannot create", path));
  }
  return descriptor;
}

NewFile::NewFile(const std::string& path, Naming naming)
    : path_(path), descriptor_(Create(path_, naming)), buffer_(descriptor_), stream_(&buffer_) {}

NewFile::~NewFile() {
  if (descriptor_ >= 0) {
    ::close(descriptor_);
    descriptor_ = -1;
  }
  if (!kept_) ::unlink(path_.c_str());
}

void NewFile::Close(bool toDisk) {
  stream_.flush();
  int failure = buffer_.Error();
  if (failure == 0 && !stream_) failure = EIO;
  if (failure == 0 && toDisk && ::fsync(descriptor_) != 0) failure = errno;
  if (::close(descriptor_) != 0 && failure == 0) failure = errno;
  descriptor_ = -1;
  buffer_.Detach();
  if (failure != 0) {
    errno = failure;
    throw OutputError(SystemFailure("cannot write", path_));
  }
}

void FlushEntry(const std::string& path) {
  // The entry is in place already; flushing its folder only makes it survive a power cut
  // sooner.
  (void)SyncDirectoryOf(path);
}

void RenameIntoPlace(const std::string& from, const std::string& to) {
  if (std::rename(from.c_str(), to.c_str()) != 0) throw OutputError(SystemFailure("cannot put the result in place as", to));
  FlushEntry(to);
}

}  // namespace dataset
