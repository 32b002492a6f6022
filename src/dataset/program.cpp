#include "dataset/commands.hpp"
#include "dataset/input_scan.hpp"
#include "dataset/output_file.hpp"

namespace dataset {

namespace {

int RunCommand(const DataOptions& options, DataStreams& streams) {
  if (options.help) {
    streams.out << DataHelpText;
    return 0;
  }
  if (options.version) {
    streams.out << "varno-data " << VARNO_VERSION << '\n';
    return 0;
  }
  // Before any command writes: a result must never take the place of what it is read from.
  RefuseOutputOverInputs(options.output, options.inputs);
  switch (*options.command) {
    case Command::Check: return RunCheck(options, streams);
    case Command::Export: return RunExport(options, streams);
    case Command::Aggregate: return RunAggregate(options, streams);
    case Command::Piles: return RunPiles(options, streams);
    case Command::Compare: return RunCompare(options, streams);
    case Command::Remove: return RunRemove(options, streams);
    case Command::Replace: return RunReplace(options, streams);
    case Command::Merge: return RunMerge(options, streams);
    case Command::Analyse: return RunAnalyse(options, streams);
    case Command::Plot: return RunPlot(options, streams);
    case Command::Import: return RunImport(options, streams);
    case Command::Report: return RunReport(options, streams);
  }
  return 2;
}

}  // namespace

int RunDataProgram(const std::vector<std::string>& arguments, DataStreams& streams) {
  int exitCode = 2;
  try {
    exitCode = RunCommand(ParseDataArguments(arguments), streams);
  } catch (const UsageError& error) {
    streams.err << "varno-data: " << error.what() << "\nTry varno-data --help.\n";
  } catch (const InputError& error) {
    streams.err << "varno-data: " << error.what() << '\n';
  } catch (const OutputError& error) {
    streams.err << "varno-data: " << error.what() << '\n';
  }
  // A listing that did not reach its reader is a failed run, whatever the command found.
  try {
    CheckStandardOutput(streams.out);
  } catch (const OutputError& error) {
    streams.err << "varno-data: " << error.what() << '\n';
    return 2;
  }
  return exitCode;
}

}  // namespace dataset
