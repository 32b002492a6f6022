#include "dataset/output_directory.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "dataset/output_file.hpp"

namespace dataset {

namespace {

// The name that stands for `path` in messages and beside it: without a trailing slash.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Creates the file (never over another), writes every byte and flushes it to the disk.
void WriteWhole(const std::string& path, const std::string& bytes) {
  int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (file < 0) throw OutputError(SystemFailure("cannot create", path));
  std::size_t written = 0;
  while (written < bytes.size()) {
    ssize_t done = ::write(file, bytes.data() + written, bytes.size() - written);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      std::string failure = SystemFailure("cannot write", path);
      ::close(file);
      throw OutputError(failure);
    }
    written += static_cast<std::size_t>(done);
  }
  if (::fsync(file) != 0 || ::close(file) != 0) throw OutputError(SystemFailure("cannot write", path));
}

}  // namespace

OutputDirectory::OutputDirectory(const std::string& path) : path_(WithoutTrailingSlash(path)) {
  std::error_code error;
  if (std::filesystem::symlink_status(path_, error).type() != std::filesystem::file_type::not_found) {
    throw OutputError("cannot create the directory " + path_ + ": it exists already; name a new one");
  }
  std::string pattern = path_ + ".part-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) throw OutputError(SystemFailure("cannot create the directory", path_));
  partialPath_ = pattern;
}

OutputDirectory::~OutputDirectory() {
  if (committed_) return;
  std::error_code ignored;
  std::filesystem::remove_all(partialPath_, ignored);
}

void OutputDirectory::WriteFile(const std::string& name, const std::string& bytes) {
  WriteWhole(partialPath_ + "/" + name, bytes);
}

void OutputDirectory::Commit() {
  // RENAME_NOREPLACE: a directory made under the name meanwhile is left alone.
  if (::renameat2(AT_FDCWD, partialPath_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) != 0) {
    throw OutputError(SystemFailure("cannot create the directory", path_));
  }
  committed_ = true;
}

}  // namespace dataset
