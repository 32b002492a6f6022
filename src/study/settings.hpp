// The own-settings screen: the five study settings typed and checked one by one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "context.hpp"

// The number a checked answer stands for, as the study state's 8-bit fields keep it.
std::uint8_t AnswerNumber(const Text& answer);

// The largest number of piles that a study of `stimulusCount` stimuli allows: the smaller
// of the stimuli and 25.
std::uint8_t PileCapOf(std::uint8_t stimulusCount);

// A file-name field: `defaultName` and `blanks` blanks drawn in FieldColors at (column, row),
// typed over; Enter alone gives `defaultName`. Leaves NormalColors.
Text ReadNameField(Console& console, std::uint8_t column, std::uint8_t row, std::string_view defaultName,
                   std::size_t blanks);

// Clears the screen and asks the number of stimuli, the largest and smallest number
// of piles, whether piles are ranked and the output name, then offers to save them as a
// defaults file; leaves the screen as drawn.
void EnterOwnSettings(Context& context);
