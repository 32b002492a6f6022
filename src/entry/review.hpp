// The review at the end of a pass of pile entry: lists the stimuli that no pile holds
// and lets the experimenter leave them missing, place them one by one, or enter all
// of the subject's piles again.
#pragma once

#include <cstdint>

#include "console/text.hpp"
#include "context.hpp"

// How many unplaced stimuli the listing shows: seven a row on rows 4 to 14.
inline constexpr int ListedStimuliLimit = 77;

// Where the k-th unplaced stimulus (1 <= k <= ListedStimuliLimit) is listed: seven
// items a row from column 3, ten columns apart, rows from 4.
ScreenPosition UnplacedListingPosition(int k);
// The listed item of the k-th unplaced stimulus s: the count right-aligned in two
// columns, ": ", and the stimulus right-aligned in three, as " 1:   5".
Text UnplacedListingItem(int k, int stimulus);
// The row the listing leaves for the menu to follow: the row of the last item, or 15
// when more stimuli are unplaced than the listing shows. The menu takes the four rows
// from this row + 2 and its answer field stands at this row + 6.
std::uint8_t ListingLastRow(int unplacedCount);

// Runs once the last pile is entered, on a cleared screen. Returns true when all of the
// subject's piles are to be entered again, false when the subject's entry is finished
// (unplaced stimuli left missing or placed, canonically, into piles 1 to PileCount).
bool ReviewUnplacedStimuli(Context& context);
