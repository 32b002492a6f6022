#include "console/whole_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <utility>

#include "console/directories.hpp"
#include "console/textfile.hpp"

namespace {

// The new file beside the one it replaces; removed on the way out unless it was put in place.
class NewFile {
 public:
  NewFile(std::string path, int descriptor) : path_(std::move(path)), descriptor_(descriptor) {}
  ~NewFile() {
    if (descriptor_ >= 0) ::close(descriptor_);
    if (!placed_) ::unlink(path_.c_str());
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  const std::string& Path() const { return path_; }
  // Closes the file; returns the close's errno, or 0.
  int Close() {
    const int descriptor = descriptor_;
    descriptor_ = -1;
    return ::close(descriptor) == 0 || errno == EINTR ? 0 : errno;
  }
  void Placed() { placed_ = true; }

 private:
  std::string path_;
  int descriptor_;
  bool placed_ = false;
};

// The permissions a file created now gets.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void WriteFileWhole(std::string_view name, std::string_view content, const std::source_location& where) {
  const BoundedText<TextFile::NameCapacity> cut(name);
  std::string path(cut.View());
  path.erase(std::min(path.find('\0'), path.size()));  // the system sees the name up to a NUL

  struct stat existing {};
  const bool exists = ::stat(path.c_str(), &existing) == 0;
  if (exists && ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) RuntimeErrorStop(IoStatus(errno), where);

  std::string temporary = path + ".XXXXXX";
  const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);  // O_EXCL: a link there is never followed
  if (descriptor < 0) RuntimeErrorStop(errno == ENOENT ? PathNotFoundStatus : IoStatus(errno), where);
  NewFile file(temporary, descriptor);

  if (::fchmod(descriptor, exists ? existing.st_mode & 07777 : NewFileMode()) != 0) {
    RuntimeErrorStop(IoStatus(errno), where);
  }
  while (!content.empty()) {
    const ssize_t written = ::write(descriptor, content.data(), content.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) RuntimeErrorStop(IoStatus(errno), where);
    if (written == 0) RuntimeErrorStop(DiskFullStatus, where);
    content.remove_prefix(static_cast<std::size_t>(written));
  }
  while (::fsync(descriptor) != 0) {
    if (errno != EINTR) RuntimeErrorStop(IoStatus(errno), where);
  }
  if (const int error = file.Close(); error != 0) RuntimeErrorStop(IoStatus(error), where);
  if (::rename(file.Path().c_str(), path.c_str()) != 0) RuntimeErrorStop(IoStatus(errno), where);
  file.Placed();
  // The rename is done; flushing its directory only makes it survive a power cut sooner.
  (void)SyncDirectoryOf(path);
}
