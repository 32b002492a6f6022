// Lowering a resource limit for a while, to make a file operation fail for real.
#pragma once

#include <sys/resource.h>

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
