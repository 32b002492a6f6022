// What every routine of the program works with: the console and the study state.
#pragma once

#include "console/console.hpp"
#include "state.hpp"

struct Context {
  Console& console;
  StudyState& state;
};
