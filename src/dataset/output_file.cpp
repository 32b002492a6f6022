#include "dataset/output_file.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace dataset {

std::string SystemFailure(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

OutputFile::OutputFile(const std::string& path, std::ostream& standardOutput)
    : path_(path), standardOutput_(standardOutput) {
  if (path_.empty()) return;
  partialPath_ = path_ + ".part";
  file_.open(partialPath_, std::ios::binary | std::ios::trunc);
  if (!file_) throw OutputError(SystemFailure("cannot create", partialPath_));
}

OutputFile::~OutputFile() {
  if (!path_.empty() && !committed_) {
    file_.close();
    std::remove(partialPath_.c_str());
  }
}

void OutputFile::Commit() {
  if (path_.empty()) {
    standardOutput_.flush();
    if (!standardOutput_) throw OutputError("cannot write the standard output");
    return;
  }
  file_.close();
  if (!file_) throw OutputError(SystemFailure("cannot write", partialPath_));
  if (std::rename(partialPath_.c_str(), path_.c_str()) != 0) throw OutputError(SystemFailure("cannot create", path_));
  committed_ = true;
}

}  // namespace dataset
