// A fresh directory under the test temp directory, removed with everything in it when
// the test ends; with helpers to write and read whole files in it byte for byte.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::path(testing::TempDir()) / "varno-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot make " << pattern;
    path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  // The full name of `name` inside the directory.
  std::string Path(std::string_view name) const { return (path_ / name).string(); }

  void Write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read(std::string_view name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool Exists(std::string_view name) const { return std::filesystem::exists(Path(name)); }

 private:
  std::filesystem::path path_;
};

// Makes `directory` the current directory for the life of the object, for routines
// that work with names relative to it.
class InDirectory {
 public:
  explicit InDirectory(const ScratchDirectory& directory) : saved_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory.Path(""));
  }
  ~InDirectory() {
    std::error_code ignored;
    std::filesystem::current_path(saved_, ignored);
  }
  InDirectory(const InDirectory&) = delete;
  InDirectory& operator=(const InDirectory&) = delete;

 private:
  std::filesystem::path saved_;
};
