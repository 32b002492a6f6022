#include "dataset/shown_text.hpp"

namespace dataset {

std::string ShownId(std::string_view text) {
  static constexpr char Digits[] = "0123456789abcdef";
  std::string shown(1, '"');
  for (char character : text) {
    const auto byte = static_cast<unsigned char>(character);
    if (byte == '\\') {
      shown += "\\\\";
    } else if (byte < 32 || byte == 127) {
      shown += "\\x";
      shown += Digits[byte >> 4];
      shown += Digits[byte & 15];
    } else {
      shown += character;
    }
  }
  shown += '"';
  return shown;
}

}  // namespace dataset
