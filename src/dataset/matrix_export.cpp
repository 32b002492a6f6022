#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "dataset/block_export.hpp"
#include "dataset/csv.hpp"
#include "dataset/output_file.hpp"

namespace dataset {

void AppendMatrixRow(std::string& line, const Block& block, int row) {
  AppendInteger(line, static_cast<std::uint64_t>(row));
  for (int column = 1; column <= block.stimulusCount; ++column) {
    line += ',';
    AppendCode(line, block.form, block.Code(row, column));
  }
  line += '\n';
}

namespace {

std::string BlockFileName(std::uint64_t number) {
  std::string digits = std::to_string(number);
  if (digits.size() < 4) digits.insert(0, 4 - digits.size(), '0');
  return "block" + digits + ".csv";
}

std::string PrepareDirectory(const std::string& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error || !std::filesystem::is_directory(directory)) {
    throw OutputError("cannot create the directory " + directory +
                      (error ? ": " + error.message() : std::string(": a file of that name exists")));
  }
  return directory;
}

class MatrixExport : public BlockExport {
 public:
  explicit MatrixExport(const std::string& directory)
      : directory_(PrepareDirectory(directory)), index_((directory_ / "blocks.csv").string(), std::cout) {
    index_.Stream() << "block,subject,piles,form,stimuli,unplaced,file\n";
  }

  void Add(const Block& block) override {
    std::string name = BlockFileName(block.number);
    std::string path = (directory_ / name).string();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    std::string text = StimulusHeaderRow(block.stimulusCount);
    for (int row = 1; row <= block.stimulusCount; ++row) AppendMatrixRow(text, block, row);
    file << text;
    file.close();
    if (!file) throw OutputError(SystemFailure("cannot write", path));

    std::string line;
    AppendInteger(line, block.number);
    line += ',';
    AppendQuoted(line, block.subjectId);
    line += ',';
    AppendInteger(line, static_cast<std::uint64_t>(block.pileCount));
    line += ',';
    line += FormName(block.form);
    line += ',';
    AppendInteger(line, static_cast<std::uint64_t>(block.stimulusCount));
    line += ',';
    AppendInteger(line, static_cast<std::uint64_t>(block.unplacedCount));
    line += ',';
    line += name;
    line += '\n';
    index_.Stream() << line;
  }

  void Finish() override { index_.Commit(); }

 private:
  std::filesystem::path directory_;
  OutputFile index_;
};

}  // namespace

std::unique_ptr<BlockExport> MakeMatrixExport(const std::string& directory) {
  return std::make_unique<MatrixExport>(directory);
}

}  // namespace dataset
