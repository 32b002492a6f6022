// The small pieces of CSV that the exports and the aggregate write: quoted texts,
// integers, exact decimal fractions, and the header row of a stimulus matrix.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dataset/codes.hpp"

namespace dataset {
class StimulusNames;
}

namespace dataset {

// A CSV field in double quotes, with inner quotes doubled.
void AppendQuoted(std::string& line, std::string_view text);
void AppendInteger(std::string& line, std::uint64_t value);
// numerator / denominator in the shortest decimal form that reads back to the same double.
void AppendFraction(std::string& line, std::uint64_t numerator, std::uint64_t denominator);
// A double in the shortest decimal form that reads back to it.
void AppendNumber(std::string& line, double value);
// A cell's code as a number (the ranked ones as their rank codes), or NA when missing.
void AppendCode(std::string& line, Form form, std::uint8_t code);
// "",1,2,...,N: the header row of an N x N matrix, its stimuli named by number or label.
std::string StimulusHeaderRow(const StimulusNames& names, int stimulusCount);

}  // namespace dataset
