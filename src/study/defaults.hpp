// The defaults file: one line that holds the five setting texts of a study, in fixed
// columns, so that a study's settings are typed only once.
//
//   columns 1-3    number of stimuli        right-justified, plain decimal
//   columns 4-6    largest number of piles  right-justified, plain decimal
//   columns 7-9    smallest number of piles right-justified, plain decimal
//   columns 10-11  ranked answer            a blank, then Y or N
//   column 12      a blank
//   columns 13-    output name              as stored, however long
//   then CR LF
//
// The reader takes the line up to its first CR, LF or byte 26 and cuts columns 1-3,
// 5-6, 8-9 (blanks trimmed), 11 and 13 to the end out of it.
#pragma once

#include <string>

#include "context.hpp"

// The defaults line of the current settings, without its line end. The three numbers are
// written as the decimal form of their value, so that the line reads back to the same
// settings (007 becomes 7); a text longer than its field is written whole.
std::string FormatDefaultsLine(const StudyState& state);

// Cuts the five setting texts out of the line in ScratchText by the fixed columns; a
// field the line does not reach is empty.
void CutDefaultsLine(StudyState& state);

// Why the five setting texts cannot be used for a study, as one line for the screen, or
// the empty text when they can: every number valid and in range by its whole value,
// 5 to 225 stimuli, 2 <= minimum <= maximum <= the smaller of 25 and the stimuli, the
// ranked answer exactly Y or N, and an output name that is not empty (the data would
// otherwise go to the screen, where nothing keeps them).
Text DefaultsProblem(const StudyState& state);

// The start-up dialog: reads a defaults file (DefaultsName, or a name it asks for) and
// shows its settings. Returns with UseDefaultsAnswer "Y" and the five setting texts from
// a file whose settings are usable, or with UseDefaultsAnswer "N" when the experimenter
// chose to type the settings. Leaves the screen cleared.
void RunDefaultsDialog(Context& context);

// Offers, on rows 14 to 21 of the own-settings screen, to save the five setting texts as
// a defaults file; an existing file is replaced only after the experimenter agrees.
// Leaves the setting texts unchanged and the screen uncleared.
void OfferSaveAsDefault(Context& context);
