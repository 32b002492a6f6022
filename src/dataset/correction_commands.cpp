#include <map>
#include <set>

#include "dataset/commands.hpp"
#include "dataset/input_scan.hpp"
#include "dataset/locked_data_set.hpp"
#include "dataset/output_file.hpp"
#include "dataset/repeated_ids.hpp"
#include "dataset/problem.hpp"
#include "dataset/sort_difference.hpp"
#include "dataset/stored_blocks.hpp"

namespace dataset {

namespace {

using BlockKey = std::pair<std::string, int>;

// Where the old data set is kept: --backup, or FILE.bak.
std::string BackupName(const DataOptions& options) {
  return options.backup.empty() ? options.inputs[0] + ".bak" : options.backup;
}

// A data set to be changed or joined must read whole, or a block could be lost.
bool Whole(const StoredDataSet& dataSet, std::ostream& report) {
  if (dataSet.problems == 0) return true;
  report << "varno-data: " << dataSet.label << " is not whole (its problems are listed above); nothing changed\n";
  return false;
}

// True when every block has the stimulus count and form of `first`; names each that has not.
bool AllShaped(const StoredDataSet& dataSet, const StoredBlock& first, std::ostream& report) {
  bool alike = true;
  for (const auto& block : dataSet.blocks) {
    if (block.sort.stimulusCount == first.sort.stimulusCount && block.sort.form == first.sort.form) continue;
    report << dataSet.label << ":" << block.firstLine << ": " << BlockName(block) << " has " << ShapeText(block.sort)
           << ", the data set " << ShapeText(first.sort) << '\n';
    alike = false;
  }
  return alike;
}

// "1 stimulus", "2 stimuli".
std::string Stimuli(std::size_t count) { return std::to_string(count) + (count == 1 ? " stimulus" : " stimuli"); }

// What a replacement changes, in a few words.
std::string Change(const StoredBlock& old, const StoredBlock& fix) {
  std::size_t placements = 0;
  std::size_t columns = 0;
  for (const auto& difference : CompareSorts(old.sort, fix.sort)) {
    (difference.kind == DifferenceKind::RankColumn ? columns : placements) += 1;
  }
  std::string text = Stimuli(placements) + " placed otherwise";
  if (old.sort.form == Form::Ranked) text += ", " + std::to_string(columns) + " rank columns changed";
  if (old.pileCount != fix.pileCount) {
    text += ", the header's piles " + std::to_string(old.pileCount) + " -> " + std::to_string(fix.pileCount);
  }
  return text;
}

}  // namespace

int RunRemove(const DataOptions& options, DataStreams& streams) {
  const std::string& path = options.inputs[0];
  LockedDataSet file(path, streams.err);
  const StoredDataSet dataSet = CutIntoBlocks(path, file.Bytes(), streams.err);
  if (!Whole(dataSet, streams.err)) return 1;
  std::vector<std::size_t> found;
  for (std::size_t at = 0; at < dataSet.blocks.size(); ++at) {
    if (dataSet.blocks[at].subjectId == options.subject) found.push_back(at);
  }
  const std::string subject = "subject " + Quoted(options.subject);
  if (found.empty()) {
    streams.err << "varno-data: " << path << " holds no " << subject << "; nothing changed\n";
    return 1;
  }
  if (options.occurrence == 0 && found.size() > 1) {
    streams.err << "varno-data: " << path << " holds " << subject << " " << found.size()
                << " times; say which with --occurrence K (1 to " << found.size() << "); nothing changed\n";
    return 1;
  }
  const int occurrence = std::max(options.occurrence, 1);
  if (static_cast<std::size_t>(occurrence) > found.size()) {
    streams.err << "varno-data: " << path << " holds " << subject << " " << found.size()
                << (found.size() == 1 ? " time" : " times") << ", not " << occurrence << "; nothing changed\n";
    return 1;
  }
  const std::size_t removed = found[static_cast<std::size_t>(occurrence - 1)];
  std::string contents;
  for (std::size_t at = 0; at < dataSet.blocks.size(); ++at) {
    if (at != removed) contents += dataSet.BlockBytes(dataSet.blocks[at]);
  }
  file.Replace(contents, BackupName(options));
  streams.out << "removed " << BlockName(dataSet.blocks[removed]) << " from " << path << "; the old data set is "
              << BackupName(options) << '\n';
  return 0;
}

int RunReplace(const DataOptions& options, DataStreams& streams) {
  const std::string& path = options.inputs[0];
  LockedDataSet file(path, streams.err);
  const StoredDataSet dataSet = CutIntoBlocks(path, file.Bytes(), streams.err);
  if (!Whole(dataSet, streams.err)) return 1;
  const StoredDataSet fixes =
      CutIntoBlocks(InputLabel(options.fixes), ReadWholeFile(options.fixes, streams.in), streams.err);
  if (!Whole(fixes, streams.err)) return 1;
  if (fixes.blocks.empty()) {
    streams.err << "varno-data: " << fixes.label << " holds no block; nothing changed\n";
    return 1;
  }
  const StoredBlock& first = dataSet.blocks.empty() ? fixes.blocks.front() : dataSet.blocks.front();
  if (!AllShaped(fixes, first, streams.err)) {
    streams.err << "varno-data: " << fixes.label << " holds blocks of another study; nothing changed\n";
    return 1;
  }

  std::map<BlockKey, std::size_t> blockOf;
  for (std::size_t at = 0; at < dataSet.blocks.size(); ++at) {
    blockOf[{dataSet.blocks[at].subjectId, dataSet.blocks[at].occurrence}] = at;
  }
  std::map<std::size_t, const StoredBlock*> fixOf;
  std::vector<const StoredBlock*> added;
  for (const auto& fix : fixes.blocks) {
    auto found = blockOf.find({fix.subjectId, fix.occurrence});
    if (found != blockOf.end()) {
      fixOf[found->second] = &fix;
    } else {
      added.push_back(&fix);
    }
  }
  if (!added.empty() && !options.append) {
    for (const StoredBlock* fix : added) {
      streams.err << fixes.label << ":" << fix->firstLine << ": " << path << " holds no " << BlockName(*fix) << '\n';
    }
    streams.err << "varno-data: --append adds such subjects at the end; nothing changed\n";
    return 1;
  }

  std::string contents;
  for (std::size_t at = 0; at < dataSet.blocks.size(); ++at) {
    auto fix = fixOf.find(at);
    contents += fix == fixOf.end() ? dataSet.BlockBytes(dataSet.blocks[at]) : fixes.BlockBytes(*fix->second);
  }
  for (const StoredBlock* fix : added) contents += fixes.BlockBytes(*fix);
  file.Replace(contents, BackupName(options));
  for (auto [at, fix] : fixOf) {
    streams.out << "replaced " << BlockName(dataSet.blocks[at]) << ": " << Change(dataSet.blocks[at], *fix) << '\n';
  }
  for (const StoredBlock* fix : added) streams.out << "added " << BlockName(*fix) << " at the end\n";
  streams.out << "the old data set is " << BackupName(options) << '\n';
  return 0;
}

int RunMerge(const DataOptions& options, DataStreams& streams) {
  std::vector<StoredDataSet> dataSets;
  bool whole = true;
  for (const auto& input : options.inputs) {
    dataSets.push_back(CutIntoBlocks(InputLabel(input), ReadWholeFile(input, streams.in), streams.err));
    whole = Whole(dataSets.back(), streams.err) && whole;
  }
  if (!whole) return 1;
  const StoredBlock* first = nullptr;
  RepeatedIds ids;
  for (const auto& dataSet : dataSets) {
    for (const auto& block : dataSet.blocks) {
      if (first == nullptr) first = &block;
      ids.Add(block.subjectId, dataSet.label + " line " + std::to_string(block.firstLine));
    }
  }
  if (first == nullptr) {
    streams.err << "varno-data: the data sets hold no block; nothing written\n";
    return 1;
  }
  bool alike = true;
  for (const auto& dataSet : dataSets) alike = AllShaped(dataSet, *first, streams.err) && alike;
  if (!alike) {
    streams.err << "varno-data: the data sets are of different studies; nothing written\n";
    return 1;
  }
  if (ids.Report(options.allowDuplicateIds ? "warning: " : "", streams.err) > 0 && !options.allowDuplicateIds) {
    streams.err << "varno-data: subject ids repeat (--allow-duplicate-ids joins them anyway); nothing written\n";
    return 1;
  }
  OutputFile output(options.output, streams.out);
  std::size_t blocks = 0;
  for (const auto& dataSet : dataSets) {
    for (const auto& block : dataSet.blocks) output.Stream() << dataSet.BlockBytes(block);
    blocks += dataSet.blocks.size();
  }
  output.Commit();
  streams.out << "merged " << blocks << (blocks == 1 ? " block" : " blocks") << " from " << dataSets.size()
              << " data sets into " << options.output << '\n';
  return 0;
}

}  // namespace dataset
