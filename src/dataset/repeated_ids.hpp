// Subject ids that occur more than once across the blocks seen: check warns of them, and
// merge refuses them unless told otherwise.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace dataset {

class RepeatedIds {
 public:
  // `place` names the block for a person ("a.dat line 40").
  void Add(const std::string& id, std::string place) { placesOf_[id].push_back(std::move(place)); }
  // Writes "subject "12" occurs 2 times: a.dat line 1, a.dat line 40" after `prefix` for each
  // repeated id, in the order of the ids; returns how many ids repeat.
  std::uint64_t Report(const std::string& prefix, std::ostream& out) const;

 private:
  std::map<std::string, std::vector<std::string>> placesOf_;
};

}  // namespace dataset
