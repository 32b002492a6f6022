#include "dataset/options.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

#include "study_rules.hpp"

namespace dataset {

const char* const DataHelpText =
    "Usage: varno-data COMMAND [OPTIONS] FILE...\n"
    "Reads the data sets that varno writes and checks, lists, compares,\n"
    "corrects, exports, aggregates or analyses them.\n"
    "The FILEs are read in turn as one sequence of subject blocks; - is the\n"
    "standard input.\n"
    "\n"
    "Commands:\n"
    "  check                  lists every block (number, first line, subject, piles,\n"
    "                         form, stimuli, stimuli without a pile) and every\n"
    "                         problem with its line\n"
    "  export --format long   tidy CSV for R or pandas, one line per code:\n"
    "                         subject,block,form,row,column,code (NA: missing),\n"
    "                         status (placed, no_pile or not_ranked)\n"
    "  export --format matrices -o DIR\n"
    "                         one CSV matrix per block in DIR, and their list in\n"
    "                         DIR/blocks.csv\n"
    "  export --format dl     a DL file (full matrix), one matrix per subject; every\n"
    "                         block must have the same stimuli and form\n"
    "  export --format piles  stimuli as rows, subjects as columns, each cell the\n"
    "                         subject's pile (1..k by smallest stimulus, NA none)\n"
    "  export --format pilelist\n"
    "                         subject,stimulus,pile, one line a stimulus a subject\n"
    "  aggregate --measure count|proportion|dissimilarity [--top K]\n"
    "                         for every pair of stimuli: the subjects who put both in\n"
    "                         one pile (count), that count over the subjects who\n"
    "                         placed both (proportion), or 1 - proportion; a CSV\n"
    "                         matrix, NA where nobody placed both. --top K also lists\n"
    "                         the K pairs sorted together most and least often.\n"
    "  piles [--format csv]   each subject's piles (a pile named by its smallest\n"
    "                         stimulus), the stimuli without a pile and the rank\n"
    "                         columns, for proofreading; --format csv gives\n"
    "                         subject,block,stimulus,pile\n"
    "  compare A B [--format csv]\n"
    "                         double data entry: two transcriptions of one study, by\n"
    "                         subject id; the fewest stimuli to move, stimuli placed\n"
    "                         in one only, pile counts and rank columns that differ,\n"
    "                         and the differing placements per 10,000. Exit 0: the\n"
    "                         same, 1: differences, 2: usage or file error.\n"
    "  remove --subject ID [--occurrence K] FILE\n"
    "  replace --from FIXES [--append] FILE\n"
    "                         take a subject out of FILE, or put each block of FIXES\n"
    "                         in the place of FILE's block with its id (--append adds\n"
    "                         new ids at the end); FILE must be whole, is locked as\n"
    "                         varno locks it, and the old FILE is kept as FILE.bak\n"
    "                         (--backup NAME)\n"
    "  merge A B... -o OUT    join data sets of one study (refuses repeated subject\n"
    "                         ids unless --allow-duplicate-ids)\n"
    "  analyse [--dimensions K] [--clusters K] [--bootstrap B] [--seed S]\n"
    "          [--leave-out-stimuli-without-data]              (or: analyze)\n"
    "                         classical scaling (K axes, 2 by default) and average-\n"
    "                         linkage clustering of 1 - proportion; the bootstrap\n"
    "                         support of each cluster over B resamples of the\n"
    "                         subjects (1000, 0 for none; seed S, 1 by default); the\n"
    "                         Jaccard stability of the K groups of --clusters; each\n"
    "                         subject's agreement with the others and the consensus.\n"
    "                         A summary, or with -o DIR the CSV files of the manual.\n"
    "                         Pairs that nobody placed both of stop the command;\n"
    "                         --leave-out-stimuli-without-data drops their stimuli.\n"
    "  import --from piles|pilelist|cards|rows [--stimuli N] -o OUT INPUT...\n"
    "                         one unranked block a subject, as varno saves it; OUT\n"
    "                         is written only when every input is right\n"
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
    "  -o, --output PATH  write the result to PATH (a directory for matrices and\n"
    "                     analyse) instead of the standard output; PATH appears\n"
    "                     only when the command succeeds\n"
    "  --skip-bad         export, aggregate, analyse: leave malformed blocks out (and say how\n"
    "                     many); without it every problem is listed and the command\n"
    "                     fails without a result\n"
    "  --strict           check: a subject id that occurs more than once is a problem\n"
    "                     (it is always listed as a warning)\n"
    "  --labels FILE      names the stimuli (line k of FILE names stimulus k) in\n"
    "                     exports, aggregates, imports and pictures\n"
    "  -h, --help         show this text\n"
    "  --version          show the version\n"
    "\n"
    "Exit status: 0 done (check: the data set is whole), 1 the data have problems,\n"
    "2 wrong usage or a file that cannot be read or written.\n"
    "Example: varno-data check VARNO.DAT; the manual is man varno-data.\n";

namespace {

const std::vector<std::string> Commands = {"check", "export", "aggregate", "piles", "compare", "remove", "replace", "merge",
                                           "analyse", "analyze", "plot", "import"};
const std::vector<std::string> ListingFormats = {"csv"};
const std::vector<std::string> PictureKinds = {"map", "dendrogram", "heatmap"};
const std::vector<std::string> Formats = {"long", "matrices", "dl", "piles", "pilelist"};
const std::vector<std::string> ImportFormats = {"piles", "pilelist", "cards", "rows"};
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
  bool subjectGiven = false;
  bool fromGiven = false;
  std::string fromValue;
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
    } else if (name == "--strict") {
      options.strict = true;
    } else if (name == "--subject") {
      options.subject = takeValue();
      subjectGiven = true;
    } else if (name == "--occurrence") {
      std::string count = takeValue();
      auto [end, error] = std::from_chars(count.data(), count.data() + count.size(), options.occurrence);
      if (error != std::errc() || end != count.data() + count.size() || options.occurrence < 1) {
        throw UsageError("--occurrence takes a whole number, 1 or more");
      }
    } else if (name == "--from") {
      // replace takes a file of fixes, import a format: which, the command says.
      fromValue = takeValue();
      fromGiven = true;
    } else if (name == "--append") {
      options.append = true;
    } else if (name == "--backup") {
      options.backup = takeValue();
      if (options.backup.empty()) throw UsageError("--backup needs a name");
    } else if (name == "--allow-duplicate-ids") {
      options.allowDuplicateIds = true;
    } else if (name == "--labels") {
      options.labels = takeValue();
      if (options.labels.empty()) throw UsageError("--labels needs a file name");
    } else if (name == "--stimuli") {
      const std::string complaint =
          "--stimuli takes a number from " + std::to_string(MinStimuli) + " to " + std::to_string(MaxStimuli);
      options.stimuli = WholeNumber(takeValue(), MinStimuli, complaint);
      if (options.stimuli > MaxStimuli) throw UsageError(complaint);
    } else {
      throw UsageError("unknown option " + argument);
    }
  }

  if (options.help || options.version) return options;
  if (options.command.empty()) throw UsageError("no command given");
  const std::string& command = options.command;
  if (fromGiven && command == "import") {
    if (!OneOf(fromValue, ImportFormats)) throw UsageError("--from takes " + Choices(ImportFormats) + " with import");
    options.from = fromValue;
  } else if (fromGiven) {
    if (fromValue.empty()) throw UsageError("--from needs a file name");
    options.fixes = fromValue;
  }
  const bool listing = command == "piles" || command == "compare";
  if (!options.format.empty() && command != "export" && !listing) {
    throw UsageError("--format belongs to export, piles and compare");
  }
  if (command == "export" && !options.format.empty() && !OneOf(options.format, Formats)) {
    throw UsageError("--format takes " + Choices(Formats));
  }
  if (listing && !options.format.empty() && !OneOf(options.format, ListingFormats)) {
    throw UsageError("--format takes " + Choices(ListingFormats) + " with " + command);
  }
  if (options.strict && command != "check") throw UsageError("--strict belongs to check");
  if ((subjectGiven || options.occurrence > 0) && command != "remove") {
    throw UsageError("--subject and --occurrence belong to remove");
  }
  if ((!options.fixes.empty() || options.append) && command != "replace") {
    throw UsageError("--from belongs to replace and import, --append to replace");
  }
  if (!options.backup.empty() && command != "remove" && command != "replace") {
    throw UsageError("--backup belongs to remove and replace");
  }
  if (options.allowDuplicateIds && command != "merge") throw UsageError("--allow-duplicate-ids belongs to merge");
  if (options.skipBad && command != "check" && command != "export" && command != "aggregate" && command != "analyse" &&
      command != "plot") {
    throw UsageError("--skip-bad belongs to export, aggregate, analyse and plot");
  }
  if (!options.output.empty() && command != "check" && command != "export" && command != "aggregate" &&
      command != "merge" && command != "analyse" && command != "plot" && command != "import") {
    throw UsageError("-o belongs to export, aggregate, merge, analyse, plot and import");
  }
  if (command == "remove" && !subjectGiven) throw UsageError("remove needs --subject ID");
  if (command == "replace" && options.fixes.empty()) throw UsageError("replace needs --from FIXES");
  if (command == "merge" && options.output.empty()) throw UsageError("merge needs -o OUT");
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
  if (options.stimuli != 0 && command != "import") throw UsageError("--stimuli belongs to import");
  if (!options.labels.empty() && command != "export" && command != "aggregate" && command != "import" &&
      command != "plot") {
    throw UsageError("--labels belongs to export, aggregate, import and plot");
  }
  if (command == "import" && options.from.empty()) throw UsageError("import needs --from " + Choices(ImportFormats));
  if (command == "import" && (options.output.empty() || options.skipBad)) {
    throw UsageError("import needs -o OUT and takes no --skip-bad");
  }
  if (options.inputs.empty()) throw UsageError("no input given (a file name, or - for the standard input)");
  if (std::count(options.inputs.begin(), options.inputs.end(), "-") > 1) {
    throw UsageError("the standard input can be read only once");
  }
  if (command == "compare" && options.inputs.size() != 2) throw UsageError("compare takes two data sets, A and B");
  if ((command == "remove" || command == "replace") && (options.inputs.size() != 1 || options.inputs[0] == "-")) {
    throw UsageError(command + " takes one data set file");
  }
  if (command == "merge" && options.inputs.size() < 2) throw UsageError("merge takes two data sets or more");
  return options;
}

}  // namespace dataset
