#include "dataset/block_export.hpp"
#include "dataset/csv.hpp"
#include "dataset/output_file.hpp"

namespace dataset {

namespace {

class LongExport : public BlockExport {
 public:
  LongExport(const std::string& path, std::ostream& standardOutput) : output_(path, standardOutput) {
    output_.Stream() << "subject,block,form,row,column,code\n";
  }

  void Add(const Block& block) override {
    std::string prefix;
    AppendQuoted(prefix, block.subjectId);
    prefix += ',';
    AppendInteger(prefix, block.number);
    prefix += ',';
    prefix += FormName(block.form);
    prefix += ',';
    std::string lines;
    for (int row = 1; row <= block.stimulusCount; ++row) {
      lines.clear();
      for (int column = 1; column <= block.stimulusCount; ++column) {
        lines += prefix;
        AppendInteger(lines, static_cast<std::uint64_t>(row));
        lines += ',';
        AppendInteger(lines, static_cast<std::uint64_t>(column));
        lines += ',';
        AppendCode(lines, block.form, block.Code(row, column));
        lines += '\n';
      }
      output_.Stream() << lines;
    }
  }

  void Finish() override { output_.Commit(); }

 private:
  OutputFile output_;
};

}  // namespace

std::unique_ptr<BlockExport> MakeLongExport(const std::string& path, std::ostream& standardOutput) {
  return std::make_unique<LongExport>(path, standardOutput);
}

}  // namespace dataset
