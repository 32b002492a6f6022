// The commands of varno-data. Each returns the exit code: 0 done, 1 the data set has
// problems (or blocks that cannot be joined), 2 usage and file errors (thrown as
// UsageError, InputError or OutputError and turned into 2 by RunDataProgram).
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

#include "dataset/options.hpp"

namespace dataset {

struct DataStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

int RunCheck(const DataOptions& options, DataStreams& streams);
int RunExport(const DataOptions& options, DataStreams& streams);
int RunAggregate(const DataOptions& options, DataStreams& streams);
int RunPiles(const DataOptions& options, DataStreams& streams);
int RunCompare(const DataOptions& options, DataStreams& streams);
int RunRemove(const DataOptions& options, DataStreams& streams);
int RunReplace(const DataOptions& options, DataStreams& streams);
int RunMerge(const DataOptions& options, DataStreams& streams);
int RunAnalyse(const DataOptions& options, DataStreams& streams);
int RunPlot(const DataOptions& options, DataStreams& streams);
int RunImport(const DataOptions& options, DataStreams& streams);

// The whole program: arguments after the program name, the exit code.
int RunDataProgram(const std::vector<std::string>& arguments, DataStreams& streams);

}  // namespace dataset
