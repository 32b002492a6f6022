// The subject loop: one subject after another until the experimenter answers N.
#pragma once

#include <cstdint>

#include "context.hpp"

// Where the pile-count field stands after "How many piles did subject <id> make?"
// written at (5, 11): two columns after the question, which is column 40 + the id's
// length while that fits on row 11; a longer id wraps the question, and the field
// follows it two cells on, starting a new row when it would not fit whole.
ScreenPosition PileCountFieldPosition(std::size_t subjectIdLength);

// Asks each subject's id and pile count, runs the entry and saving stages, and asks
// whether more data follow; returns after N.
void RunSubjectLoop(Context& context);
