#include "dataset/options.hpp"

#include <algorithm>
#include <charconv>

namespace dataset {

const char* const DataHelpText =
    "Usage: varno-data COMMAND [OPTIONS] FILE...\n"
    "Reads the data sets that varno writes and checks, exports or aggregates them.\n"
    "The FILEs are read in turn as one sequence of subject blocks; - is the\n"
    "standard input.\n"
    "\n"
    "Commands:\n"
    "  check                  lists every block (number, first line, subject, piles,\n"
    "                         form, stimuli, stimuli without a pile) and every\n"
    "                         problem with its line\n"
    "  export --format long   tidy CSV for R or pandas, one line per code:\n"
    "                         subject,block,form,row,column,code (NA: missing)\n"
    "  export --format matrices -o DIR\n"
    "                         one CSV matrix per block in DIR, and their list in\n"
    "                         DIR/blocks.csv\n"
    "  export --format dl     a DL file (full matrix), one matrix per subject; every\n"
    "                         block must have the same stimuli and form\n"
    "  aggregate --measure count|proportion|dissimilarity [--top K]\n"
    "                         for every pair of stimuli: the subjects who put both in\n"
    "                         one pile (count), that count over the subjects who\n"
    "                         placed both (proportion), or 1 - proportion; a CSV\n"
    "                         matrix, NA where nobody placed both. --top K also lists\n"
    "                         the K pairs sorted together most and least often.\n"
    "\n"
    "Options:\n"
    "  -o, --output PATH  write the result to PATH (a directory for matrices) instead\n"
    "                     of the standard output; PATH appears only when the command\n"
    "                     succeeds\n"
    "  --skip-bad         export, aggregate: leave malformed blocks out (and say how\n"
    "                     many); without it every problem is listed and the command\n"
    "                     fails without a result\n"
    "  -h, --help         show this text\n"
    "  --version          show the version\n"
    "\n"
    "Exit status: 0 done (check: the data set is whole), 1 the data have problems,\n"
    "2 wrong usage or a file that cannot be read or written.\n"
    "Example: varno-data check VARNO.DAT; the manual is man varno-data.\n";

namespace {

const std::vector<std::string> Commands = {"check", "export", "aggregate"};
const std::vector<std::string> Formats = {"long", "matrices", "dl"};
const std::vector<std::string> Measures = {"count", "proportion", "dissimilarity"};

bool OneOf(const std::string& value, const std::vector<std::string>& choices) {
  return std::find(choices.begin(), choices.end(), value) != choices.end();
}

std::string Choices(const std::vector<std::string>& choices) {
  std::string text;
  for (const auto& choice : choices) text += (text.empty() ? "" : "|") + choice;
  return text;
}

}  // namespace

DataOptions ParseDataArguments(const std::vector<std::string>& arguments) {
  DataOptions options;
  bool onlyInputs = false;
  bool topGiven = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string& argument = arguments[at];
    std::string name = argument;
    std::string value;
    bool hasInlineValue = false;
    if (!onlyInputs && argument.rfind("--", 0) == 0) {
      if (auto equals = argument.find('='); equals != std::string::npos) {
        name = argument.substr(0, equals);
        value = argument.substr(equals + 1);
        hasInlineValue = true;
      }
    }
    auto takeValue = [&]() {
      if (hasInlineValue) return value;
      if (at + 1 >= arguments.size()) throw UsageError(name + " needs a value");
      return arguments[++at];
    };

    if (onlyInputs || argument == "-" || argument.empty() || argument[0] != '-') {
      if (options.command.empty() && !onlyInputs) {
        if (!OneOf(argument, Commands)) throw UsageError("unknown command \"" + argument + "\"");
        options.command = argument;
      } else {
        options.inputs.push_back(argument);
      }
    } else if (name == "--") {
      onlyInputs = true;
    } else if (name == "--help" || name == "-h") {
      options.help = true;
    } else if (name == "--version") {
      options.version = true;
    } else if (name == "--format") {
      options.format = takeValue();
      if (!OneOf(options.format, Formats)) throw UsageError("--format takes " + Choices(Formats));
    } else if (name == "--measure") {
      options.measure = takeValue();
      if (!OneOf(options.measure, Measures)) throw UsageError("--measure takes " + Choices(Measures));
    } else if (name == "--top") {
      std::string count = takeValue();
      auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), options.top);
      if (error != std::errc() || end != count.data() + count.size() || options.top < 1) {
        throw UsageError("--top takes a whole number of pairs, 1 or more");
      }
      topGiven = true;
    } else if (name == "-o" || name == "--output") {
      options.output = takeValue();
      if (options.output.empty()) throw UsageError("-o needs a name");
    } else if (name == "--skip-bad") {
      options.skipBad = true;
    } else {
      throw UsageError("unknown option " + argument);
    }
  }

  if (options.help || options.version) return options;
  if (options.command.empty()) throw UsageError("no command given");
  const std::string& command = options.command;
  if (!options.format.empty() && command != "export") throw UsageError("--format belongs to export");
  if ((!options.measure.empty() || topGiven) && command != "aggregate") {
    throw UsageError("--measure and --top belong to aggregate");
  }
  if (command == "check" && (options.skipBad || !options.output.empty())) {
    throw UsageError("check takes no -o or --skip-bad");
  }
  if (command == "export" && options.format.empty()) throw UsageError("export needs --format " + Choices(Formats));
  if (command == "export" && options.format == "matrices" && options.output.empty()) {
    throw UsageError("--format matrices needs -o DIRECTORY");
  }
  if (command == "aggregate" && options.measure.empty()) {
    throw UsageError("aggregate needs --measure " + Choices(Measures));
  }
  if (options.inputs.empty()) throw UsageError("no input given (a file name, or - for the standard input)");
  if (std::count(options.inputs.begin(), options.inputs.end(), "-") > 1) {
    throw UsageError("the standard input can be read only once");
  }
  return options;
}

}  // namespace dataset
