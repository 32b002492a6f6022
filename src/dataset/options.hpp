// The command line of varno-data: a command, its options, and the inputs.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dataset/aggregate.hpp"
#include "dataset/import.hpp"
#include "plot/picture_kind.hpp"

namespace dataset {

// The commands of varno-data; analyze is another name for analyse.
enum class Command { Check, Export, Aggregate, Piles, Compare, Remove, Replace, Merge, Analyse, Plot, Import, Report };

// export --format.
enum class ExportFormat { Long, Matrices, Dl, Piles, PileList };

// piles and compare: the text for reading, or --format csv.
enum class ListingFormat { Text, Csv };

struct DataOptions {
  std::optional<Command> command;  // none with --help or --version alone
  ExportFormat exportFormat = ExportFormat::Long;
  ListingFormat listingFormat = ListingFormat::Text;
  Measure measure = Measure::Proportion;  // aggregate
  int top = 0;          // aggregate: pairs to list each way, 0 for none
  int dimensions = 2;   // analyse: axes of the scaling
  int clusters = 0;     // analyse: K groups whose stability is measured, 0 for none
  int bootstrap = 1000; // analyse: resamples, 0 for none
  std::uint64_t seed = 1;
  bool leaveOutStimuliWithoutData = false;  // analyse: drop the stimuli of pairs nobody placed
  plot::PictureKind kind = plot::PictureKind::Map;  // plot
  int width = 0;        // plot: the page's size, 0 for the size that suits the stimuli
  int height = 0;
  std::string output;   // -o: a file, or the directory of the matrices; empty for standard output
  bool skipBad = false;
  bool strict = false;              // check: a repeated subject id is a problem too
  std::string subject;              // remove: --subject
  int occurrence = 0;               // remove: which block of that id, from 1; 0 when not given
  std::string fixes;                // replace: --from
  bool append = false;              // replace: ids FILE lacks go at its end
  std::string backup;               // remove, replace: the old file's new name; empty for FILE.bak
  bool allowDuplicateIds = false;   // merge
  bool help = false;
  bool version = false;
  std::vector<std::string> inputs;  // file names, "-" for the standard input
  std::string labels;   // --labels: a labels file naming the stimuli; empty for numbers
  ImportFormat from = ImportFormat::Piles;  // import --from
  int stimuli = 0;      // import --stimuli: the number of stimuli, 0 when not given
};

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The arguments after the program name. Throws UsageError with a one-line reason.
DataOptions ParseDataArguments(const std::vector<std::string>& arguments);

// The text of varno-data --help.
extern const char* const DataHelpText;

}  // namespace dataset
