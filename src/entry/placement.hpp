// Turning a typed pile answer into what PileOf holds. PileOf keeps only MissingMark
// or the plain decimal text of a pile number, so two stimuli share a pile exactly
// when their texts are equal, however the numbers were typed (07, +7, $7).
#pragma once

#include "console/text.hpp"

// MissingMark for an answer of X (as the prompts return it), otherwise the plain
// decimal text of the typed number.
PileText PlacementOf(const Text& answer);
