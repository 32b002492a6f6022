#include "dataset/locked_data_set.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "console/directories.hpp"
#include "console/file_lock.hpp"
#include "dataset/input_scan.hpp"
#include "dataset/output_file.hpp"

namespace dataset {

namespace {

// Writes all of `bytes`; false with errno set when a write fails.
bool WriteAll(int descriptor, const std::string& bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t count = ::write(descriptor, bytes.data() + written, bytes.size() - written);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      if (count == 0) errno = ENOSPC;
      return false;
    }
    written += static_cast<std::size_t>(count);
  }
  return true;
}

// The failure of `what` on `path`, after the new file is taken away again.
OutputError Undo(const std::string& what, const std::string& path, const std::string& newPath, int descriptor) {
  OutputError error(SystemFailure(what, path));
  if (descriptor >= 0) ::close(descriptor);
  ::unlink(newPath.c_str());
  return error;
}

}  // namespace

LockedDataSet::LockedDataSet(const std::string& path, std::ostream& report) : path_(path) {
  bool saidWaiting = false;
  for (;;) {
    struct stat link {};
    if (::lstat(path.c_str(), &link) != 0) throw InputError(SystemFailure("cannot open", path));
    if (S_ISLNK(link.st_mode)) {
      throw InputError(path + " is a symbolic link; name the data set it points to");
    }
    if (!S_ISREG(link.st_mode)) throw InputError(path + " is not a regular file");
    descriptor_ = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor_ < 0) throw InputError(SystemFailure("cannot open", path));
    const int status = LockExclusive(descriptor_, [&] {
      if (!saidWaiting) report << "varno-data: waiting while another program writes " << path << '\n';
      saidWaiting = true;
    });
    if (status != 0) {
      errno = status;
      throw InputError(SystemFailure("cannot lock", path));
    }
    if (StillNamed(descriptor_, path.c_str())) break;
    ::close(descriptor_);
    descriptor_ = -1;
  }
  char buffer[1 << 16];
  for (;;) {
    const ssize_t count = ::read(descriptor_, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) throw InputError(SystemFailure("cannot read", path));
    if (count == 0) break;
    bytes_.append(buffer, static_cast<std::size_t>(count));
  }
}

LockedDataSet::~LockedDataSet() {
  if (descriptor_ >= 0) ::close(descriptor_);
}

void LockedDataSet::Replace(const std::string& contents, const std::string& backupPath) {
  struct stat old {};
  if (::fstat(descriptor_, &old) != 0) throw OutputError(SystemFailure("cannot read the state of", path_));
  const std::string newPath = path_ + ".new-" + std::to_string(::getpid());
  // Never through a link or over a file already there: a new name of our own.
  int descriptor = ::open(newPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (descriptor < 0) throw OutputError(SystemFailure("cannot create", newPath));
  if (::fchmod(descriptor, old.st_mode & 07777) != 0) throw Undo("cannot set the permissions of", newPath, newPath, descriptor);
  if (!WriteAll(descriptor, contents)) throw Undo("cannot write", newPath, newPath, descriptor);
  if (::fsync(descriptor) != 0) throw Undo("cannot flush", newPath, newPath, descriptor);
  if (::close(descriptor) != 0) throw Undo("cannot write", newPath, newPath, -1);
  if (::link(path_.c_str(), backupPath.c_str()) != 0) {
    if (errno == EEXIST) {
      OutputError error(backupPath + " exists already: move it away, or name another backup with --backup");
      ::unlink(newPath.c_str());
      throw error;
    }
    throw Undo("cannot keep the old data set as", backupPath, newPath, -1);
  }
  if (::rename(newPath.c_str(), path_.c_str()) != 0) {
    OutputError error = Undo("cannot rename the new data set to", path_, newPath, -1);
    ::unlink(backupPath.c_str());
    throw error;
  }
  if (const int error = SyncDirectoryOf(path_); error != 0) {
    errno = error;
    throw OutputError(SystemFailure("cannot flush the directory of", path_) + " (the new data set is in place)");
  }
}

}  // namespace dataset
