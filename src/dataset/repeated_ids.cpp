#include "dataset/repeated_ids.hpp"

#include "dataset/problem.hpp"

namespace dataset {

std::uint64_t RepeatedIds::Report(const std::string& prefix, std::ostream& out) const {
  std::uint64_t repeated = 0;
  for (const auto& [id, places] : placesOf_) {
    if (places.size() < 2) continue;
    ++repeated;
    out << prefix << "subject " << Quoted(id) << " occurs " << places.size() << " times:";
    for (std::size_t at = 0; at < places.size(); ++at) out << (at == 0 ? " " : ", ") << places[at];
    out << '\n';
  }
  return repeated;
}

}  // namespace dataset
