#include "study_rules.hpp"

#include <array>
#include <string>

namespace {

// Every byte's code text of one form, built once from the rule.
struct CodeTextTable {
  std::array<std::array<char, 3>, 256> characters{};
  std::array<std::uint8_t, 256> lengths{};

  explicit CodeTextTable(Form form) {
    for (int code = 0; code < 256; ++code) {
      std::string text = std::to_string(code);
      if (code == MissingCode(form)) {
        text = form == Form::Ranked ? " ." : ".";
      } else if (form == Form::Ranked && code <= 9) {
        text.insert(text.begin(), ' ');
      }
      text.copy(characters[code].data(), text.size());
      lengths[code] = static_cast<std::uint8_t>(text.size());
    }
  }
  std::string_view Text(std::uint8_t code) const { return {characters[code].data(), lengths[code]}; }
};

const CodeTextTable& TableOf(Form form) {
  static const CodeTextTable ranked(Form::Ranked);
  static const CodeTextTable unranked(Form::Unranked);
  return form == Form::Ranked ? ranked : unranked;
}

// The codes of one form indexed by their text's bytes (one byte unranked, two ranked);
// UnreadableCode for every other text.
struct DecodeTable {
  std::array<std::uint8_t, 256 * 256> codes;

  explicit DecodeTable(Form form) {
    codes.fill(UnreadableCode);
    auto enter = [&](int code) {
      std::string_view text = TableOf(form).Text(static_cast<std::uint8_t>(code));
      codes[Index(text)] = static_cast<std::uint8_t>(code);
    };
    const int largest = form == Form::Ranked ? MaxPileCount : UnrankedOtherPileCode;
    for (int code = 0; code <= largest; ++code) enter(code);
    enter(MissingCode(form));
  }
  static std::size_t Index(std::string_view text) {
    std::size_t index = static_cast<unsigned char>(text[0]);
    if (text.size() == 2) index = index * 256 + static_cast<unsigned char>(text[1]);
    return index;
  }
};

}  // namespace

std::string_view CodeText(Form form, std::uint8_t code) { return TableOf(form).Text(code); }

std::uint8_t DecodeCode(Form form, std::string_view text) {
  static const DecodeTable ranked(Form::Ranked);
  static const DecodeTable unranked(Form::Unranked);
  if (text.size() != static_cast<std::size_t>(CodeWidth(form))) return UnreadableCode;
  return (form == Form::Ranked ? ranked : unranked).codes[DecodeTable::Index(text)];
}
