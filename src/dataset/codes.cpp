#include "dataset/codes.hpp"

namespace dataset {

std::string_view FormName(Form form) { return form == Form::Ranked ? "ranked" : "unranked"; }

}  // namespace dataset
