#include "dataset/options.hpp"

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>
#include <set>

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
    "  report -o FILE.html [--clusters K] [--bootstrap B] [--seed S]\n"
    "                         one self-contained web page (no scripts, nothing fetched,\n"
    "                         prints well): the study in figures, the map, the\n"
    "                         dendrogram with its support and the heat map, the\n"
    "                         subjects with their agreement and flags, the pairs\n"
    "                         sorted together most and least often, and how each\n"
    "                         figure was computed\n"
    "\n"
    "Options:\n"
    "  -o, --output PATH  write the result to PATH (a directory for matrices and\n"
    "                     analyse) instead of the standard output; PATH appears\n"
    "                     only when the command succeeds\n"
    "  --skip-bad         export, aggregate, analyse, plot, report: leave malformed\n"
    "                     blocks out (and say how many); without it every problem\n"
    "                     is listed and the command fails without a result\n"
    "  --strict           check: a subject id that occurs more than once is a problem\n"
    "                     (it is always listed as a warning)\n"
    "  --labels FILE      names the stimuli (line k of FILE names stimulus k) in\n"
    "                     exports, aggregates, imports, pictures and reports\n"
    "  -h, --help         show this text\n"
    "  --version          show the version\n"
    "\n"
    "Exit status: 0 done (check: the data set is whole), 1 the data have problems,\n"
    "2 wrong usage or a file that cannot be read or written.\n"
    "Example: varno-data check VARNO.DAT; the manual is man varno-data.\n";

namespace {

template <typename Value>
struct Choice {
  const char* name;
  Value value;
};

const std::vector<Choice<Command>> CommandNames = {
    {"check", Command::Check},     {"export", Command::Export}, {"aggregate", Command::Aggregate},
    {"piles", Command::Piles},     {"compare", Command::Compare}, {"remove", Command::Remove},
    {"replace", Command::Replace}, {"merge", Command::Merge},   {"analyse", Command::Analyse},
    {"analyze", Command::Analyse}, {"plot", Command::Plot},     {"import", Command::Import},
    {"report", Command::Report}};
const std::vector<Choice<ExportFormat>> ExportFormats = {{"long", ExportFormat::Long},
                                                         {"matrices", ExportFormat::Matrices},
                                                         {"dl", ExportFormat::Dl},
                                                         {"piles", ExportFormat::Piles},
                                                         {"pilelist", ExportFormat::PileList}};
const std::vector<Choice<ListingFormat>> ListingFormats = {{"csv", ListingFormat::Csv}};
const std::vector<Choice<ImportFormat>> ImportFormats = {{"piles", ImportFormat::Piles},
                                                         {"pilelist", ImportFormat::PileList},
                                                         {"cards", ImportFormat::Cards},
                                                         {"rows", ImportFormat::Rows}};
const std::vector<Choice<Measure>> Measures = {
    {"count", Measure::Count}, {"proportion", Measure::Proportion}, {"dissimilarity", Measure::Dissimilarity}};
const std::vector<Choice<plot::PictureKind>> PictureKinds = {{"map", plot::PictureKind::Map},
                                                             {"dendrogram", plot::PictureKind::Dendrogram},
                                                             {"heatmap", plot::PictureKind::HeatMap}};

// The value `text` names among `choices`, or none.
template <typename Value>
std::optional<Value> Named(const std::string& text, const std::vector<Choice<Value>>& choices) {
  for (const auto& choice : choices) {
    if (text == choice.name) return choice.value;
  }
  return std::nullopt;
}

// The names of `choices` as the usage messages list them: a|b|c.
template <typename Value>
std::string Choices(const std::vector<Choice<Value>>& choices) {
  std::string text;
  for (const auto& choice : choices) text += (text.empty() ? "" : "|") + std::string(choice.name);
  return text;
}

// The options that only some commands take, in the order their misuse is reported.
enum class Option {
  Format, Strict, Subject, Occurrence, From, Append, Backup, AllowDuplicateIds, SkipBad, Output,
  Measure, Top, Dimensions, Clusters, Bootstrap, Seed, LeaveOutStimuliWithoutData, Kind, Width, Height,
  Stimuli, Labels
};

struct OptionName {
  Option option;
  const char* name;
};

const std::vector<OptionName> OptionNames = {
    {Option::Format, "--format"},
    {Option::Strict, "--strict"},
    {Option::Subject, "--subject"},
    {Option::Occurrence, "--occurrence"},
    {Option::From, "--from"},
    {Option::Append, "--append"},
    {Option::Backup, "--backup"},
    {Option::AllowDuplicateIds, "--allow-duplicate-ids"},
    {Option::SkipBad, "--skip-bad"},
    {Option::Output, "-o"},
    {Option::Measure, "--measure"},
    {Option::Top, "--top"},
    {Option::Dimensions, "--dimensions"},
    {Option::Clusters, "--clusters"},
    {Option::Bootstrap, "--bootstrap"},
    {Option::Seed, "--seed"},
    {Option::LeaveOutStimuliWithoutData, "--leave-out-stimuli-without-data"},
    {Option::Kind, "--kind"},
    {Option::Width, "--width"},
    {Option::Height, "--height"},
    {Option::Stimuli, "--stimuli"},
    {Option::Labels, "--labels"}};

// An option a command cannot do without, and how its usage message shows it.
struct Need {
  Option option;
  std::string shown;
};

// What each command takes beyond --help, --version and its inputs, and what it needs;
// in the order the usage messages list the commands.
struct CommandRule {
  Command command;
  const char* name;
  std::vector<Option> takes;
  std::vector<Need> needs;
};

const std::vector<CommandRule>& CommandRules() {
  using enum Option;
  static const std::vector<CommandRule> rules = {
      {Command::Check, "check", {Strict}, {}},
      {Command::Export, "export", {Format, SkipBad, Output, Labels}, {{Format, "--format " + Choices(ExportFormats)}}},
      {Command::Aggregate,
       "aggregate",
       {SkipBad, Output, Measure, Top, Labels},
       {{Measure, "--measure " + Choices(Measures)}}},
      {Command::Piles, "piles", {Format}, {}},
      {Command::Compare, "compare", {Format}, {}},
      {Command::Remove, "remove", {Subject, Occurrence, Backup}, {{Subject, "--subject ID"}}},
      {Command::Replace, "replace", {From, Append, Backup}, {{From, "--from FIXES"}}},
      {Command::Merge, "merge", {AllowDuplicateIds, Output}, {{Output, "-o OUT"}}},
      {Command::Analyse,
       "analyse",
       {SkipBad, Output, Dimensions, Clusters, Bootstrap, Seed, LeaveOutStimuliWithoutData},
       {}},
      {Command::Import,
       "import",
       {From, Output, Stimuli, Labels},
       {{From, "--from " + Choices(ImportFormats)}, {Output, "-o OUT"}}},
      {Command::Plot,
       "plot",
       {SkipBad, Output, Dimensions, Clusters, Bootstrap, Seed, LeaveOutStimuliWithoutData, Kind, Width, Height, Labels},
       {{Kind, "--kind " + Choices(PictureKinds)}, {Output, "-o FILE.svg, FILE.pdf or FILE.png"}}},
      {Command::Report,
       "report",
       {SkipBad, Output, Dimensions, Clusters, Bootstrap, Seed, LeaveOutStimuliWithoutData, Labels},
       {{Output, "-o FILE.html"}}}};
  return rules;
}

const CommandRule& RuleOf(Command command) {
  const auto& rules = CommandRules();
  return *std::find_if(rules.begin(), rules.end(), [&](const CommandRule& rule) { return rule.command == command; });
}

bool Takes(const CommandRule& rule, Option option) {
  return std::find(rule.takes.begin(), rule.takes.end(), option) != rule.takes.end();
}

// "OPTION belongs to a, b and c": the commands that take `option`.
std::string BelongsTo(const OptionName& option) {
  std::vector<std::string> names;
  for (const auto& rule : CommandRules()) {
    if (Takes(rule, option.option)) names.push_back(rule.name);
  }
  std::string text = std::string(option.name) + " belongs to ";
  for (std::size_t at = 0; at < names.size(); ++at) {
    if (at > 0) text += at + 1 == names.size() ? " and " : ", ";
    text += names[at];
  }
  return text;
}

// The value `text` names among `choices`, or UsageError("OPTION takes a|b|c" + tail).
template <typename Value>
Value ChosenValue(const std::string& option, const std::string& text, const std::vector<Choice<Value>>& choices,
                  const std::string& tail = "") {
  std::optional<Value> value = Named(text, choices);
  if (!value) throw UsageError(option + " takes " + Choices(choices) + tail);
  return *value;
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
  std::set<Option> given;
  std::string formatValue;
  std::string fromValue;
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
      if (!options.command && !onlyInputs) {
        options.command = Named(argument, CommandNames);
        if (!options.command) throw UsageError("unknown command \"" + argument + "\"");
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
      formatValue = takeValue();
      given.insert(Option::Format);
    } else if (name == "--measure") {
      options.measure = ChosenValue("--measure", takeValue(), Measures);
      given.insert(Option::Measure);
    } else if (name == "--top") {
      options.top = WholeNumber(takeValue(), 1, "--top takes a whole number of pairs, 1 or more");
      given.insert(Option::Top);
    } else if (name == "--dimensions") {
      options.dimensions = WholeNumber(takeValue(), 1, "--dimensions takes a whole number of axes, 1 or more");
      given.insert(Option::Dimensions);
    } else if (name == "--clusters") {
      options.clusters = WholeNumber(takeValue(), 1, "--clusters takes a whole number of groups, 1 or more");
      given.insert(Option::Clusters);
    } else if (name == "--bootstrap") {
      options.bootstrap = WholeNumber(takeValue(), 0, "--bootstrap takes a whole number of resamples, 0 or more");
      given.insert(Option::Bootstrap);
    } else if (name == "--seed") {
      options.seed = WholeNumber(takeValue(), std::uint64_t{0}, "--seed takes a whole number, 0 or more");
      given.insert(Option::Seed);
    } else if (name == "--leave-out-stimuli-without-data") {
      options.leaveOutStimuliWithoutData = true;
      given.insert(Option::LeaveOutStimuliWithoutData);
    } else if (name == "--kind") {
      options.kind = ChosenValue("--kind", takeValue(), PictureKinds);
      given.insert(Option::Kind);
    } else if (name == "--width") {
      options.width = WholeNumber(takeValue(), 1, "--width takes a whole number, 1 or more");
      given.insert(Option::Width);
    } else if (name == "--height") {
      options.height = WholeNumber(takeValue(), 1, "--height takes a whole number, 1 or more");
      given.insert(Option::Height);
    } else if (name == "-o" || name == "--output") {
      options.output = takeValue();
      if (options.output.empty()) throw UsageError("-o needs a name");
      given.insert(Option::Output);
    } else if (name == "--skip-bad") {
      options.skipBad = true;
      given.insert(Option::SkipBad);
    } else if (name == "--strict") {
      options.strict = true;
      given.insert(Option::Strict);
    } else if (name == "--subject") {
      options.subject = takeValue();
      given.insert(Option::Subject);
    } else if (name == "--occurrence") {
      options.occurrence = WholeNumber(takeValue(), 1, "--occurrence takes a whole number, 1 or more");
      given.insert(Option::Occurrence);
    } else if (name == "--from") {
      // replace takes a file of fixes, import a format: which, the command says.
      fromValue = takeValue();
      given.insert(Option::From);
    } else if (name == "--append") {
      options.append = true;
      given.insert(Option::Append);
    } else if (name == "--backup") {
      options.backup = takeValue();
      if (options.backup.empty()) throw UsageError("--backup needs a name");
      given.insert(Option::Backup);
    } else if (name == "--allow-duplicate-ids") {
      options.allowDuplicateIds = true;
      given.insert(Option::AllowDuplicateIds);
    } else if (name == "--labels") {
      options.labels = takeValue();
      if (options.labels.empty()) throw UsageError("--labels needs a file name");
      given.insert(Option::Labels);
    } else if (name == "--stimuli") {
      const std::string complaint =
          "--stimuli takes a number from " + std::to_string(MinStimuli) + " to " + std::to_string(MaxStimuli);
      options.stimuli = WholeNumber(takeValue(), MinStimuli, complaint);
      if (options.stimuli > MaxStimuli) throw UsageError(complaint);
      given.insert(Option::Stimuli);
    } else {
      throw UsageError("unknown option " + argument);
    }
  }

  if (options.help || options.version) return options;
  if (!options.command) throw UsageError("no command given");
  const Command command = *options.command;
  const CommandRule& rule = RuleOf(command);
  for (const auto& option : OptionNames) {
    if (given.count(option.option) != 0 && !Takes(rule, option.option)) throw UsageError(BelongsTo(option));
  }

  if (given.count(Option::Format) != 0) {
    if (command == Command::Export) {
      options.exportFormat = ChosenValue("--format", formatValue, ExportFormats);
    } else {
      options.listingFormat = ChosenValue("--format", formatValue, ListingFormats, std::string(" with ") + rule.name);
    }
  }
  if (given.count(Option::From) != 0) {
    if (command == Command::Import) {
      options.from = ChosenValue("--from", fromValue, ImportFormats, " with import");
    } else {
      if (fromValue.empty()) throw UsageError("--from needs a file name");
      options.fixes = fromValue;
    }
  }
  if ((command == Command::Plot || command == Command::Report) && options.dimensions != 2) {
    throw UsageError(std::string(rule.name) + " draws the first 2 dimensions; --dimensions belongs to analyse");
  }
  for (const auto& need : rule.needs) {
    if (given.count(need.option) == 0) throw UsageError(std::string(rule.name) + " needs " + need.shown);
  }
  if (command == Command::Export && options.exportFormat == ExportFormat::Matrices && options.output.empty()) {
    throw UsageError("--format matrices needs -o DIRECTORY");
  }

  if (options.inputs.empty()) throw UsageError("no input given (a file name, or - for the standard input)");
  if (std::count(options.inputs.begin(), options.inputs.end(), "-") > 1) {
    throw UsageError("the standard input can be read only once");
  }
  if (command == Command::Compare && options.inputs.size() != 2) {
    throw UsageError("compare takes two data sets, A and B");
  }
  if ((command == Command::Remove || command == Command::Replace) &&
      (options.inputs.size() != 1 || options.inputs[0] == "-")) {
    throw UsageError(std::string(rule.name) + " takes one data set file");
  }
  if (command == Command::Merge && options.inputs.size() < 2) throw UsageError("merge takes two data sets or more");
  return options;
}

}  // namespace dataset
