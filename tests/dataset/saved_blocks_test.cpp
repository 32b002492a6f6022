// The program's own save, read back: blocks written by the writers for a sorting are the
// bytes the reader's fixtures describe, and varno-data finds the file whole.
#include <gtest/gtest.h>

#include <string>

#include "console/prompts.hpp"
#include "proximity/matrices.hpp"
#include "proximity/writers.hpp"
#include "support/data_program.hpp"
#include "support/harness.hpp"
#include "support/scratch_directory.hpp"
#include "support/sorting_blocks.hpp"

namespace {

using sorting::Sorting;

// Puts a sorting into the study state as entry would have left it.
void EnterSorting(StudyState& state, const Sorting& subject) {
  state.SubjectId = subject.subjectId;
  state.PileCount = static_cast<std::uint8_t>(subject.piles);
  state.StimulusCount = static_cast<std::uint8_t>(subject.pileOf.size());
  for (std::size_t s = 0; s < subject.pileOf.size(); ++s) {
    int pile = subject.pileOf[s];
    state.PileOf[s + 1] = pile == sorting::NoPile ? Text(MissingMark) : IntToText(static_cast<std::int16_t>(pile));
  }
  for (std::size_t p = 0; p < subject.rank.size(); ++p) {
    for (std::size_t k = 0; k < subject.rank[p].size(); ++k) {
      int pile = subject.rank[p][k];
      state.RankTable[k + 1][p + 1] = pile == sorting::NoPile ? Text(MissingMark) : IntToText(static_cast<std::int16_t>(pile));
    }
  }
}

TEST(SavedBlocks, TheProgramsOwnSaveIsReadBackWhole) {
  const Sorting five{"12", 2, {1, 1, 2, 0, 2}, {{2}, {1}}};
  const Sorting seven{"Jo Ann", 3, {1, 2, 3, 1, 2, 3, 3}, {{3, 0}, {1, 3}, {2, 1}}};
  ScratchDirectory directory;
  InDirectory inside(directory);
  Harness h;
  h.state.OutputName = "STUDY.DAT";

  EnterSorting(h.state, five);
  BuildUnrankedProximity(h.state);
  SaveUnrankedProximity(h.context);
  EnterSorting(h.state, seven);
  BuildRankedProximity(h.state);
  SaveRankedProximity(h.context);

  const std::string saved = directory.Read("STUDY.DAT");
  EXPECT_EQ(saved, sorting::UnrankedBlock(five) + sorting::RankedBlock(seven));
  ProgramRun run = RunDataProgramWith({"check", directory.Path("STUDY.DAT")});
  EXPECT_EQ(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.out.find("2 blocks, whole"), std::string::npos) << run.out;
}

}  // namespace
