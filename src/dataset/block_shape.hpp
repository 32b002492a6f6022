// What headers and rows look like. A header is "id piles": the subject id is everything
// before the last blank, the pile count the digits after it. A ranked row always holds a
// blank (its diagonal code is " 0" or " ."), an unranked row never does.
#pragma once

#include <string_view>

#include "dataset/codes.hpp"
#include "dataset/line_reader.hpp"

namespace dataset {

struct HeaderFields {
  bool hasBlank = false;
  std::string_view subjectId;  // the whole line when it has no blank
  std::string_view pileText;
};
HeaderFields SplitHeader(std::string_view header);

// The pile count that `pileText` gives, or 0 when it is not digits alone.
// Values too large for a study come back as MaxPileCount + 1.
int ReadPileCount(std::string_view pileText);

// Whether the line could be a header: a blank, then one or more digits to the end.
bool HasHeaderShape(const Line& line);

Form FormOfRow(std::string_view row);

// Whether the line is a first row a study can give: its form's width for 5 to 225 codes,
// every code one the program writes, and the diagonal code (0 or missing) first.
bool IsWellFormedFirstRow(const Line& line);

// Decodes a row of `count` codes of `form` into `cells`, returning how many were
// unreadable. Codes beyond the line's end are unreadable too.
int DecodeRow(std::string_view row, Form form, int count, std::uint8_t* cells);

}  // namespace dataset
