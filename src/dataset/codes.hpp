// The codes of a saved block as the reader sees them. The forms, the study's limits,
// the code texts and their reading are the program's own (study_rules.hpp): a decoded
// cell holds the same number the matrix builders put in it, so nothing is re-coded
// between the program and its reader.
#pragma once

#include <string_view>

#include "study_rules.hpp"

namespace dataset {

// "unranked" or "ranked".
std::string_view FormName(Form form);

}  // namespace dataset
