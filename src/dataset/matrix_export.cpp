#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>

#include "dataset/block_export.hpp"
#include "dataset/csv.hpp"
#include "dataset/output_file.hpp"

namespace dataset {

void AppendMatrixRow(std::string& line, const Block& block, const StimulusNames& names, int row) {
  AppendStimulus(line, names, row);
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
  MatrixExport(const std::string& directory, const StimulusNames& names)
      : directory_(PrepareDirectory(directory)), index_((directory_ / "blocks.csv").string(), std::cout), names_(names) {
    index_.Stream() << "block,subject,piles,form,stimuli,unplaced,file\n";
  }

  void Add(const Block& block) override {
    CheckLabelCount(names_, block.stimulusCount, "block " + std::to_string(block.number));
    std::string name = BlockFileName(block.number);
    std::string path = (directory_ / name).string();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    std::string text = StimulusHeaderRow(names_, block.stimulusCount);
    for (int row = 1; row <= block.stimulusCount; ++row) AppendMatrixRow(text, block, names_, row);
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
  const StimulusNames& names_;
};

}  // namespace

std::unique_ptr<BlockExport> MakeMatrixExport(const std::string& directory, const StimulusNames& names) {
  return std::make_unique<MatrixExport>(directory, names);
}

}  // namespace dataset
