#include "console/terminal_colors.hpp"

#include <array>

namespace {

constexpr std::array<int, 8> PcToTerminal = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int LightGrey = 7;
constexpr int Black = 0;

}  // namespace

int TerminalColour(int pcColour) { return PcToTerminal[pcColour & 7] | (pcColour & 8); }

int ColourCount(ColourMode mode) {
  switch (mode) {
    case ColourMode::Sixteen:
      return 16;
    case ColourMode::EightBold:
      return 8;
    case ColourMode::Monochrome:
      break;
  }
  return 0;
}

CellStyle StyleOf(std::uint8_t attribute, ColourMode mode) {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x07;
  CellStyle style;
  style.blink = (attribute & 0x80) != 0;
  switch (mode) {
    case ColourMode::Sixteen:
      style.foreground = TerminalColour(foreground);
      style.background = TerminalColour(background);
      break;
    case ColourMode::EightBold:
      style.foreground = TerminalColour(foreground & 7);
      style.background = TerminalColour(background);
      style.bold = foreground >= 8;
      break;
    case ColourMode::Monochrome:
      style.bold = foreground >= 8;
      style.reverse = background != 0;
      break;
  }
  return style;
}

bool LightGreyOnBlackIsPairZero(ColourMode mode, int pairs) { return pairs <= ColourCount(mode) * 8; }

int ColourPair(int foreground, int background, ColourMode mode, int pairs) {
  const int count = ColourCount(mode);
  if (count == 0) return 0;
  const int pair = background * count + foreground;
  if (!LightGreyOnBlackIsPairZero(mode, pairs)) return pair + 1;
  // Light grey on black takes pair 0, and black on black light grey on black's place.
  const int defaultPair = Black * count + LightGrey;
  if (pair == defaultPair) return 0;
  if (pair == 0) return defaultPair;
  return pair;
}

ColourMode ChooseColourMode(bool hasColours, bool noColourRequested, int colours, int pairs) {
  if (!hasColours || noColourRequested) return ColourMode::Monochrome;
  if (colours >= 16 && pairs >= 16 * 8) return ColourMode::Sixteen;
  if (colours >= 8 && pairs >= 8 * 8) return ColourMode::EightBold;
  return ColourMode::Monochrome;
}
