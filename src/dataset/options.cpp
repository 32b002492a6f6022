#include "dataset/options.hpp"

#include <algorithm>
#include <charconv>

namespace dataset {

const char* const DataHelpText =
    "Usage: varno-data COMMAND [OPTIONS] FILE...\n"
    "Reads varno data sets (FILE, or - for the standard input) and\n"
    "\n"
    "  check                  lists every block (number, first line, subject, piles,\n"
    "                         form, stimuli, stimuli without a pile) and every problem\n"
    "                         with its line. Exit 0: whole, 1: problems, 2: usage or\n"
    "                         file error.\n"
    "  export --format long   tidy CSV: subject,block,form,row,column,code (NA missing)\n"
    "  export --format matrices -o DIR\n"
    "                         one CSV matrix a block in DIR, listed in DIR/blocks.csv\n"
    "  export --format dl     a DL file, full matrix format, one matrix a subject\n"
    "  aggregate --measure count|proportion|dissimilarity [--top K]\n"
    "                         for every pair of stimuli: the subjects who put both in\n"
    "                         one pile (count), that count over the subjects who\n"
    "                         placed both (proportion), or 1 - proportion; a CSV\n"
    "                         matrix, NA where nobody placed both. --top K also lists\n"
    "                         the K pairs sorted together most and least often.\n"
    "  plot --kind map|dendrogram|heatmap -o FILE.svg|FILE.pdf|FILE.png\n"
    "       [--width W] [--height H] [--clusters K] [--bootstrap B] [--seed S]\n"
    "                         a picture of the analysis, in the format the file's\n"
    "                         extension names: the MDS map, the dendrogram with each\n"
    "                         merge's bootstrap support (B resamples, 1000 unless\n"
    "                         given, 0 for none), or the heat map of the proportions in\n"
    "                         the dendrogram's leaf order; the K clusters coloured.\n"
    "                         W and H in pixels (points for PDF); by default the page\n"
    "                         grows with the stimuli so that every name is readable.\n"
    "\n"
    "Options:\n"
    "  -o, --output PATH  write the result to PATH (a directory for matrices); the\n"
    "                     file appears only when the command succeeds\n"
    "  --skip-bad         leave malformed blocks out (and say how many); without it\n"
    "                     every problem is listed and the command fails\n"
    "  --help, --version\n";

namespace {

const std::vector<std::string> Commands = {"check", "export", "aggregate", "analyse", "analyze", "plot"};
const std::vector<std::string> PictureKinds = {"map", "dendrogram", "heatmap"};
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

// A whole decimal number from `minimum` up, or UsageError(complaint).
template <typename Number>
Number WholeNumber(const std::string& text, Number minimum, const std::string& complaint) {
  Number value{};
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < minimum) throw UsageError(complaint);
  return value;
}

}  // namespace

DataOptions ParseDataArguments(const std::vector<std::string>& arguments) {
  DataOptions options;
  bool onlyInputs = false;
  bool topGiven = false;
  bool analysisGiven = false;
  bool pictureGiven = false;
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
        options.command = argument == "analyze" ? "analyse" : argument;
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
      options.top = WholeNumber(takeValue(), 1, "--top takes a whole number of pairs, 1 or more");
      topGiven = true;
    } else if (name == "--dimensions") {
      options.dimensions = WholeNumber(takeValue(), 1, "--dimensions takes a whole number of axes, 1 or more");
      analysisGiven = true;
    } else if (name == "--clusters") {
      options.clusters = WholeNumber(takeValue(), 1, "--clusters takes a whole number of groups, 1 or more");
      analysisGiven = true;
    } else if (name == "--bootstrap") {
      options.bootstrap = WholeNumber(takeValue(), 0, "--bootstrap takes a whole number of resamples, 0 or more");
      analysisGiven = true;
    } else if (name == "--seed") {
      options.seed = WholeNumber(takeValue(), std::uint64_t{0}, "--seed takes a whole number, 0 or more");
      analysisGiven = true;
    } else if (name == "--leave-out-stimuli-without-data") {
      options.leaveOutStimuliWithoutData = true;
      analysisGiven = true;
    } else if (name == "--kind") {
      options.kind = takeValue();
      if (!OneOf(options.kind, PictureKinds)) throw UsageError("--kind takes " + Choices(PictureKinds));
    } else if (name == "--width") {
      options.width = WholeNumber(takeValue(), 1, "--width takes a whole number, 1 or more");
      pictureGiven = true;
    } else if (name == "--height") {
      options.height = WholeNumber(takeValue(), 1, "--height takes a whole number, 1 or more");
      pictureGiven = true;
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
  if ((!options.kind.empty() || pictureGiven) && command != "plot") throw UsageError("--kind, --width and --height belong to plot");
  if (command == "plot" && options.kind.empty()) throw UsageError("plot needs --kind " + Choices(PictureKinds));
  if (command == "plot" && options.output.empty()) throw UsageError("plot needs -o FILE.svg, FILE.pdf or FILE.png");
  if (command == "plot" && options.dimensions != 2) throw UsageError("plot draws the first 2 dimensions; --dimensions belongs to analyse");
  if (analysisGiven && command != "analyse" && command != "plot") {
    throw UsageError("--dimensions, --clusters, --bootstrap, --seed and --leave-out-stimuli-without-data belong to analyse");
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
