// The command line of varno-data: a command, its options, and the inputs.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace dataset {

struct DataOptions {
  std::string command;  // check, export or aggregate; empty with --help or --version alone
  std::string format;   // export: long, matrices or dl
  std::string measure;  // aggregate: count, proportion or dissimilarity
  int top = 0;          // aggregate: pairs to list each way, 0 for none
  std::string output;   // -o: a file, or the directory of the matrices; empty for standard output
  bool skipBad = false;
  bool help = false;
  bool version = false;
  std::vector<std::string> inputs;  // file names, "-" for the standard input
  std::string labels;   // --labels: a labels file naming the stimuli; empty for numbers
  std::string from;     // import: piles, pilelist, cards or rows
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
