// The two writers of the output data set. Each appends the current subject's block to
// the data set named OutputName (creating it when missing): a header line (SubjectId as
// typed, a blank, PileCount), then StimulusCount lines of the Proximity codes, every
// line ended by CR LF, while "Saving:" counts the row and column of each code on the
// screen. The empty name writes the block onto the screen.
//
// A block is appended whole or not at all: a failure (the run-time error stop) or a
// signal during the save cuts the data set back to what it held before. The data set
// stays locked while the block is appended, the block is on stable storage when the
// writer returns, and a data set whose last line has no line end gets one first.
#pragma once

#include "context.hpp"

// Ranked codes take two characters: " ." for RankedMissingCode, a blank and the digit
// for 0 to 9, the digits for the others.
void SaveRankedProximity(Context& context);
// Unranked codes take one character: "." for UnrankedMissingCode, the digit otherwise.
void SaveUnrankedProximity(Context& context);

// Stops the program with the run-time error the first save would give when the data
// set cannot be written there (a read-only file or file system, a directory, a missing
// directory), so no subject is typed in vain. Creates and changes nothing.
void CheckDataSetWritable(Context& context);
