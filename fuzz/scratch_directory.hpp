// A scratch directory of the fuzz process's own, emptied before each input, for the
// targets that read or write files.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

// Makes the directory once and empties it; returns its path.
inline const std::filesystem::path& FreshScratchDirectory() {
  static const std::filesystem::path directory = [] {
    // /dev/shm keeps the many small files out of the disk when the machine has it.
    std::string pattern = std::filesystem::is_directory("/dev/shm") ? "/dev/shm/varno-fuzz-XXXXXX"
                                                                     : "/tmp/varno-fuzz-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) std::abort();
    return std::filesystem::path(pattern);
  }();
  for (const auto& entry : std::filesystem::directory_iterator(directory)) std::filesystem::remove_all(entry.path());
  return directory;
}
