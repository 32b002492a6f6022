// Helpers for tests of the ways the program ends: catching the ProgramExit of an
// action, and lowering a resource limit for a while.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <functional>

#include "console/console.hpp"

// Runs `action`, which must end the program, and returns how it ended.
inline ProgramExit StopOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const ProgramExit& stop) {
    return stop;
  }
  ADD_FAILURE() << "the program did not stop";
  return {};
}

// Lowers the soft limit of a resource (RLIMIT_FSIZE, RLIMIT_NOFILE) for the life of the object.
class LoweredLimit {
 public:
  LoweredLimit(int resource, rlim_t soft) : resource_(resource) {
    ::getrlimit(resource_, &saved_);
    rlimit lowered = saved_;
    lowered.rlim_cur = soft;
    ::setrlimit(resource_, &lowered);
  }
  ~LoweredLimit() { ::setrlimit(resource_, &saved_); }
  LoweredLimit(const LoweredLimit&) = delete;
  LoweredLimit& operator=(const LoweredLimit&) = delete;

 private:
  int resource_;
  rlimit saved_{};
};
