#include "dataset/piles.hpp"

#include <memory>
#include <string>

#include "proximity/matrices.hpp"

namespace dataset {

namespace {

// Stands in a rank column for a position that names a pile no stimulus of the block is
// in: a pile number no representative carries, so the builder's search passes it.
constexpr std::string_view PileWithoutStimuli = "0";

void ReadPiles(const Block& block, Sort& sort) {
  const int count = block.stimulusCount;
  const std::uint8_t same = SamePileCode(block.form);
  sort.pileOf.assign(static_cast<std::size_t>(count) + 1, NoPile);
  for (int i = 1; i <= count; ++i) {
    if (!block.Placed(i)) {
      sort.unplaced.push_back(i);
      continue;
    }
    if (sort.pileOf[static_cast<std::size_t>(i)] != NoPile) continue;
    const int pile = sort.PileCount();
    sort.piles.push_back({i});
    sort.pileOf[static_cast<std::size_t>(i)] = pile;
    for (int j = i + 1; j <= count; ++j) {
      if (sort.pileOf[static_cast<std::size_t>(j)] == NoPile && block.Placed(j) && block.Code(i, j) == same) {
        sort.pileOf[static_cast<std::size_t>(j)] = pile;
        sort.piles.back().push_back(j);
      }
    }
  }
}

// Each pile's column from the codes of its smallest stimulus toward the others' smallest.
void ReadRankColumns(const Block& block, Sort& sort) {
  const int piles = sort.PileCount();
  sort.rankColumns.assign(static_cast<std::size_t>(piles), {});
  for (int from = 0; from < piles; ++from) {
    auto& column = sort.rankColumns[static_cast<std::size_t>(from)];
    for (int to = 0; to < piles; ++to) {
      const std::uint8_t code = block.Code(sort.Name(from), sort.Name(to));
      if (to == from || IsMissing(block.form, code) || code < 2 || code > MaxPileCount) continue;
      const std::size_t position = code - 1;
      if (column.size() < position) column.resize(position, NoPile);
      if (column[position - 1] == NoPile) column[position - 1] = to;
    }
  }
}

// The codes between piles as the program's builder gives them for this sort: one
// representative stimulus a pile, numbered as the piles are.
std::vector<std::uint8_t> PileCodes(const Block& block, const Sort& sort) {
  const int piles = sort.PileCount();
  auto state = std::make_unique<StudyState>();
  state->StimulusCount = static_cast<std::uint8_t>(piles);
  state->PileCount = static_cast<std::uint8_t>(block.pileCount);
  for (int pile = 1; pile <= piles; ++pile) state->PileOf[static_cast<std::size_t>(pile)] = IntToText(static_cast<std::int16_t>(pile));
  for (auto& positions : state->RankTable) {
    for (auto& rank : positions) rank = MissingMark;
  }
  for (int pile = 1; pile <= piles && block.form == Form::Ranked; ++pile) {
    const auto& column = sort.rankColumns[static_cast<std::size_t>(pile - 1)];
    for (std::size_t position = 1; position <= column.size(); ++position) {
      const int to = column[position - 1];
      state->RankTable[position][static_cast<std::size_t>(pile)] =
          to == NoPile ? PileText(PileWithoutStimuli) : PileText(IntToText(static_cast<std::int16_t>(to + 1)));
    }
  }
  if (block.form == Form::Ranked) {
    BuildRankedProximity(*state);
  } else {
    BuildUnrankedProximity(*state);
  }
  std::vector<std::uint8_t> codes(static_cast<std::size_t>(piles) * static_cast<std::size_t>(piles));
  for (int from = 0; from < piles; ++from) {
    for (int to = 0; to < piles; ++to) {
      codes[static_cast<std::size_t>(from * piles + to)] =
          state->Proximity[static_cast<std::size_t>(from + 1)][static_cast<std::size_t>(to + 1)];
    }
  }
  return codes;
}

// The first code of the block that the rebuilt sort does not give back, as a problem.
void CheckAgainstBuilder(const Block& block, Sort& sort) {
  const int count = block.stimulusCount;
  const int piles = sort.PileCount();
  const std::vector<std::uint8_t> pileCodes = PileCodes(block, sort);
  const std::uint8_t missing = MissingCode(block.form);
  const std::uint8_t same = SamePileCode(block.form);
  for (int i = 1; i <= count; ++i) {
    const int from = sort.pileOf[static_cast<std::size_t>(i)];
    for (int j = 1; j <= count; ++j) {
      const int to = sort.pileOf[static_cast<std::size_t>(j)];
      std::uint8_t expected = missing;
      if (from != NoPile && to != NoPile) {
        expected = i == j ? 0 : from == to ? same : pileCodes[static_cast<std::size_t>(from * piles + to)];
      }
      const std::uint8_t code = block.Code(i, j);
      if (code == expected) continue;
      sort.problems.push_back(
          {ProblemKind::UnwrittenCode, block.firstLine + static_cast<std::uint64_t>(i),
           "row " + std::to_string(i) + ", column " + std::to_string(j) + " holds " +
               Quoted(CodeText(block.form, code)) + ", but the piles the other codes make give " +
               Quoted(CodeText(block.form, expected)) + ": the codes fit no sort"});
      return;
    }
  }
}

}  // namespace

Sort SortOfBlock(const Block& block) {
  Sort sort;
  sort.form = block.form;
  sort.stimulusCount = block.stimulusCount;
  if (block.Malformed()) {
    sort.problems = block.problems;
    return sort;
  }
  if (!block.HasMatrix()) {
    sort.problems.push_back({ProblemKind::CutShort, block.firstLine, "the block holds no matrix"});
    return sort;
  }
  ReadPiles(block, sort);
  if (block.pileCount < MinPileCount || sort.PileCount() > block.pileCount) {
    sort.problems.push_back({ProblemKind::UnwrittenCode, block.firstLine,
                             "the rows show " + std::to_string(sort.PileCount()) + " piles, the header " +
                                 Quoted(block.pileText)});
    return sort;
  }
  if (block.form == Form::Ranked) ReadRankColumns(block, sort);
  CheckAgainstBuilder(block, sort);
  return sort;
}

}  // namespace dataset
