// varno-data: checks, exports and aggregates the data sets that varno writes.
#include <iostream>
#include <string>
#include <vector>

#include "dataset/commands.hpp"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  std::vector<std::string> arguments(argv + 1, argv + argc);
  dataset::DataStreams streams{std::cin, std::cout, std::cerr};
  return dataset::RunDataProgram(arguments, streams);
}
