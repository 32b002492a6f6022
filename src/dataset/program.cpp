#include "dataset/commands.hpp"
#include "dataset/input_scan.hpp"
#include "dataset/output_file.hpp"

namespace dataset {

int RunDataProgram(const std::vector<std::string>& arguments, DataStreams& streams) {
  try {
    DataOptions options = ParseDataArguments(arguments);
    if (options.help) {
      streams.out << DataHelpText;
      return 0;
    }
    if (options.version) {
      streams.out << "varno-data " << VARNO_VERSION << '\n';
      return 0;
    }
    if (options.command == "check") return RunCheck(options, streams);
    if (options.command == "export") return RunExport(options, streams);
    if (options.command == "piles") return RunPiles(options, streams);
    if (options.command == "compare") return RunCompare(options, streams);
    if (options.command == "remove") return RunRemove(options, streams);
    if (options.command == "replace") return RunReplace(options, streams);
    if (options.command == "merge") return RunMerge(options, streams);
    if (options.command == "import") return RunImport(options, streams);
    return RunAggregate(options, streams);
  } catch (const UsageError& error) {
    streams.err << "varno-data: " << error.what() << "\nTry varno-data --help.\n";
  } catch (const InputError& error) {
    streams.err << "varno-data: " << error.what() << '\n';
  } catch (const OutputError& error) {
    streams.err << "varno-data: " << error.what() << '\n';
  }
  return 2;
}

}  // namespace dataset
