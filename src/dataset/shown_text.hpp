// Texts from a data set shown to a person: a subject id may hold any byte, and a control
// byte (an escape, a carriage return) must not act on the terminal that shows it.
#pragma once

#include <string>
#include <string_view>

namespace dataset {

// `text` in double quotes, with bytes 0-31 and 127 and the backslash written as \xHH
// and \\.
std::string ShownId(std::string_view text);

}  // namespace dataset
