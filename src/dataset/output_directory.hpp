// A directory of result files that appears whole or not at all: the files are written
// into a fresh directory beside the one named (name.part-XXXXXX), which is renamed to
// the name only when every file is written; a run that fails leaves nothing behind.
// A directory or file already under the name is never replaced.
#pragma once

#include <string>

namespace dataset {

class OutputDirectory {
 public:
  // Throws OutputError when the name is taken or the directory cannot be made.
  explicit OutputDirectory(const std::string& path);
  ~OutputDirectory();
  OutputDirectory(const OutputDirectory&) = delete;
  OutputDirectory& operator=(const OutputDirectory&) = delete;

  // Writes `bytes` as the file `name` inside. Throws OutputError.
  void WriteFile(const std::string& name, const std::string& bytes);
  // Puts the directory in place under its name. Throws OutputError.
  void Commit();

 private:
  std::string path_;
  std::string partialPath_;
  bool committed_ = false;
};

}  // namespace dataset
