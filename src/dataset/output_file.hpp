// Where a command's result goes: standard output, or a named file that appears (or is
// replaced) only when the command succeeds, so a failed run never leaves a half result
// under the name asked for.
#pragma once

#include <fstream>
#include <ostream>
#include <stdexcept>
#include <string>

namespace dataset {

// A file that could not be created or written.
class OutputError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class OutputFile {
 public:
  // An empty path means standard output. Throws OutputError.
  OutputFile(const std::string& path, std::ostream& standardOutput);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::ostream& Stream() { return path_.empty() ? standardOutput_ : file_; }
  // Flushes and puts the file in place. Throws OutputError when writing failed.
  void Commit();

 private:
  std::string path_;
  std::string partialPath_;
  std::ostream& standardOutput_;
  std::ofstream file_;
  bool committed_ = false;
};

// "what path: reason" for the last failed system call.
std::string SystemFailure(const std::string& what, const std::string& path);

}  // namespace dataset
