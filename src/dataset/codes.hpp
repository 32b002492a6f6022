// The codes of a saved block as the reader sees them: the two forms, the limits of a
// study, and the code texts the program writes (unranked "0" "1" "."; ranked " 0".." 9",
// "10".."25", " ."). A decoded cell holds the same number the matrix builders put in it,
// so nothing is re-coded between the program and its reader.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state.hpp"

namespace dataset {

enum class Form { Unranked, Ranked };

// The study's limits and missing codes, as the program that writes the blocks has them.
inline constexpr int MinStimulusCount = MinStimuli;
inline constexpr int MaxStimulusCount = MaxStimuli;
inline constexpr int MinPiles = MinPileCount;
inline constexpr int MaxPiles = MaxPileCount;

inline constexpr std::uint8_t UnrankedMissing = UnrankedMissingCode;
inline constexpr std::uint8_t RankedMissing = RankedMissingCode;
// A cell whose text the program never writes.
inline constexpr std::uint8_t UnreadableCode = 255;

// Characters per code: 1 unranked, 2 ranked.
constexpr int CodeWidth(Form form) { return form == Form::Ranked ? 2 : 1; }
constexpr std::uint8_t MissingCode(Form form) { return form == Form::Ranked ? RankedMissing : UnrankedMissing; }
constexpr bool IsMissing(Form form, std::uint8_t code) { return code == MissingCode(form); }
// The code of a stimulus placed in the same pile as another (off the diagonal).
constexpr std::uint8_t SamePileCode(Form form) { return form == Form::Ranked ? 1 : 0; }

// The code written as `text` (CodeWidth(form) characters), or UnreadableCode.
std::uint8_t DecodeCode(Form form, std::string_view text);
// The text the program writes for `code`, or "?" for UnreadableCode.
std::string CodeText(Form form, std::uint8_t code);
// "unranked" or "ranked".
std::string_view FormName(Form form);

}  // namespace dataset
