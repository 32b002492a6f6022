// A folder of result files (the matrices export: one file a block and an index) that
// appears whole or not at all. The files are written into a fresh folder beside the final
// name; Commit flushes them to the disk and renames the folder into place. An earlier
// result of the same command under that name is kept until the new one is complete, then
// swapped out and removed, so no file of an earlier run stays beside the new index. A
// folder that is not such an earlier result (files the user put there) is never touched:
// the constructor refuses it and says why. An empty folder is replaced.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/new_file.hpp"

namespace dataset {

// How to know an earlier result in a folder: the index file every result holds, and the
// names of the files a result wrote, read from its index's bytes (nothing when the bytes
// are not such an index).
struct EarlierResult {
  std::string indexName;
  std::function<std::optional<std::vector<std::string>>(std::string_view indexBytes)> filesNamed;
};

class OutputFolder {
 public:
  // Throws OutputError when `path` holds anything but nothing, an empty folder or an
  // earlier result, or when the new folder cannot be made.
  OutputFolder(const std::string& path, EarlierResult earlier);
  ~OutputFolder();
  OutputFolder(const OutputFolder&) = delete;
  OutputFolder& operator=(const OutputFolder&) = delete;

  // Writes the file `name` of the result whole. Throws OutputError.
  void Write(const std::string& name, std::string_view bytes);
  // Puts the result in place of whatever `path` held. Throws OutputError.
  void Commit();

 private:
  // Reads what `path_` holds now: the names of an earlier result to remove after the swap.
  void ExamineEarlier(const EarlierResult& earlier);
  void RemoveEarlier(const std::string& folder);

  std::string path_;
  std::string building_;                // the fresh folder the files go into
  bool pathExists_ = false;             // an earlier result (or an empty folder) stands at path_
  std::vector<std::string> earlierFiles_;
  bool committed_ = false;
  std::vector<std::string> written_;
};

}  // namespace dataset
