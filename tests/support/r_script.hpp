// Runs a snippet of R with Rscript in a scratch directory and hands back the numbers it
// prints. The snippet reports with put(name, x), which prints one line "name x1 x2 ..."
// with every number in full precision (NA as NaN); a matrix goes column by column, as R
// stores it. A failing Rscript fails the test with its messages.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/square_matrix.hpp"
#include "support/scratch_directory.hpp"

#ifndef VARNO_RSCRIPT
#define VARNO_RSCRIPT "Rscript"
#endif

class RNumbers {
 public:
  // The numbers printed under `name`; fails the test (and gives none) when R printed none.
  const std::vector<double>& operator[](const std::string& name) const {
    static const std::vector<double> none;
    auto found = values_.find(name);
    if (found == values_.end()) {
      ADD_FAILURE() << "R printed nothing named " << name;
      return none;
    }
    return found->second;
  }
  std::map<std::string, std::vector<double>>& Values() { return values_; }

 private:
  std::map<std::string, std::vector<double>> values_;
};

// Runs `code` with the scratch directory as R's working directory.
inline RNumbers RunR(const ScratchDirectory& directory, const std::string& code) {
  const std::string prelude =
      "put <- function(name, x) cat(name, sprintf('%.17g', as.numeric(x)), '\\n')\n"
      "setwd('" + directory.Path("") + "')\n";
  directory.Write("snippet.R", prelude + code);
  std::string command = std::string(VARNO_RSCRIPT) + " --vanilla '" + directory.Path("snippet.R") + "' 2>'" +
                        directory.Path("snippet.err") + "'";
  RNumbers numbers;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return numbers;
  }
  std::string output;
  char buffer[65536];
  for (std::size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  int status = pclose(pipe);
  if (status != 0) {
    ADD_FAILURE() << "Rscript failed (" << status << "): " << directory.Read("snippet.err");
    return numbers;
  }
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string name;
    if (!(fields >> name)) continue;
    std::vector<double>& values = numbers.Values()[name];
    for (std::string field; fields >> field;) {
      values.push_back(field == "NA" ? std::nan("") : std::strtod(field.c_str(), nullptr));
    }
  }
  return numbers;
}

// A matrix as R's read.csv(header = FALSE) reads it back to the same doubles.
inline std::string MatrixCsv(const analysis::SquareMatrix& matrix) {
  std::string text;
  char number[40];
  for (int i = 0; i < matrix.size; ++i) {
    for (int j = 0; j < matrix.size; ++j) {
      std::snprintf(number, sizeof number, "%.17g", matrix(i, j));
      if (j > 0) text += ',';
      text += number;
    }
    text += '\n';
  }
  return text;
}
