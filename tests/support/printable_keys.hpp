// Printable form of a key script, for failure messages: control bytes and bytes above
// 126 as <number>.
#pragma once

#include <string>
#include <string_view>

inline std::string PrintableKeys(std::string_view keys) {
  std::string shown;
  for (unsigned char byte : keys) {
    if (byte >= 32 && byte < 127) {
      shown += static_cast<char>(byte);
    } else {
      shown += "<" + std::to_string(byte) + ">";
    }
  }
  return shown;
}
