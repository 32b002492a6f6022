// How a screen attribute byte (foreground 0-15, background 0-7, blink) is shown on a
// terminal: colours in the terminal's own numbering, a colour pair that holds them, and
// the bold, blink and reverse attributes.
#pragma once

#include <cstdint>

enum class ColourMode {
  Sixteen,     // 16 foreground colours
  EightBold,   // 8 colours: the bright half of the foregrounds drawn bold
  Monochrome,  // no colours (NO_COLOR, or a terminal without them)
};

struct CellStyle {
  int foreground = -1;  // terminal colour 0-15, or -1 for none
  int background = -1;  // terminal colour 0-7, or -1 for none
  bool bold = false;
  bool blink = false;
  bool reverse = false;
  bool operator==(const CellStyle&) const = default;
};

// The terminal's number for a PC colour 0-15 (blue and red, cyan and brown swap places).
int TerminalColour(int pcColour);

// The style of `attribute` in `mode`. Without colours a light background shows as
// reverse video, so fields stand out and error lines show reversed and blinking.
CellStyle StyleOf(std::uint8_t attribute, ColourMode mode);

// The colours a mode can show.
int ColourCount(ColourMode mode);

// True when light grey on black must be colour pair 0, the pair that cannot be defined:
// the terminal has just enough pairs for every combination (64 for 8 colours). With more,
// pair 0 stays the terminal's own colours, which are cheaper to return to after each
// update, and light grey on black gets a pair of its own.
bool LightGreyOnBlackIsPairZero(ColourMode mode, int pairs);

// The colour pair for a foreground and background (terminal colours below
// `ColourCount`) on a terminal with `pairs` pairs; each combination has its own.
int ColourPair(int foreground, int background, ColourMode mode, int pairs);

// The best mode for a terminal with `colours` colours and `pairs` pairs; NO_COLOR or a
// terminal without colours gives Monochrome.
ColourMode ChooseColourMode(bool hasColours, bool noColourRequested, int colours, int pairs);
