// The program's own save, read back: blocks written by the writers for a sorting are the
// bytes the reader's fixtures describe, and varno-data finds the file whole.
#include <gtest/gtest.h>

#include <string>

#include "proximity/matrices.hpp"
#include "proximity/writers.hpp"
#include "support/data_program.hpp"
#include "support/entered_sorting.hpp"
#include "support/harness.hpp"
#include "support/scratch_directory.hpp"
#include "support/sorting_blocks.hpp"

namespace {

using sorting::Sorting;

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
