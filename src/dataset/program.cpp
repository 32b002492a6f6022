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
  if (options.command == "check") return RunCheck(options, streams);
  if (options.command == "export") return RunExport(options, streams);
  if (options.command == "piles") return RunPiles(options, streams);
  if (options.command == "compare") return RunCompare(options, streams);
  if (options.command == "remove") return RunRemove(options, streams);
  if (options.command == "replace") return RunReplace(options, streams);
  if (options.command == "merge") return RunMerge(options, streams);
  if (options.command == "analyse") return RunAnalyse(options, streams);
  if (options.command == "plot") return RunPlot(options, streams);
  if (options.command == "import") return RunImport(options, streams);
  return RunAggregate(options, streams);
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
