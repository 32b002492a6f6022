#include "dataset/codes.hpp"

namespace dataset {

std::uint8_t DecodeCode(Form form, std::string_view text) {
  if (form == Form::Unranked) {
    if (text.size() != 1) return UnreadableCode;
    switch (text[0]) {
      case '0': return 0;
      case '1': return 1;
      case '.': return UnrankedMissing;
      default: return UnreadableCode;
    }
  }
  if (text.size() != 2) return UnreadableCode;
  char tens = text[0];
  char units = text[1];
  if (tens == ' ') {
    if (units == '.') return RankedMissing;
    if (units >= '0' && units <= '9') return static_cast<std::uint8_t>(units - '0');
    return UnreadableCode;
  }
  if (tens < '1' || tens > '9' || units < '0' || units > '9') return UnreadableCode;
  int value = (tens - '0') * 10 + (units - '0');
  // The largest rank code is the largest pile count.
  return value <= MaxPiles ? static_cast<std::uint8_t>(value) : UnreadableCode;
}

std::string CodeText(Form form, std::uint8_t code) {
  if (code == UnreadableCode) return "?";
  if (IsMissing(form, code)) return form == Form::Ranked ? " ." : ".";
  std::string digits = std::to_string(code);
  return form == Form::Ranked && digits.size() == 1 ? " " + digits : digits;
}

std::string_view FormName(Form form) { return form == Form::Ranked ? "ranked" : "unranked"; }

}  // namespace dataset
