#include "study/subjects.hpp"

#include "console/prompts.hpp"
#include "entry/piles.hpp"
#include "entry/ranks.hpp"
#include "proximity/matrices.hpp"
#include "proximity/writers.hpp"
#include "study/settings.hpp"

ScreenPosition PileCountFieldPosition(std::size_t subjectIdLength) {
  const int column = 40 + static_cast<int>(subjectIdLength);
  if (column <= Screen::Columns) return PositionOf(column, 11);
  // Cells counted from (1, 11): the question starts in cell 4 and is 33 + length long.
  int cell = 4 + 33 + static_cast<int>(subjectIdLength) + 2;
  int fieldColumn = cell % Screen::Columns + 1;
  int fieldRow = 11 + cell / Screen::Columns;
  if (fieldColumn > Screen::Columns - 1) {
    fieldColumn = 1;
    ++fieldRow;
  }
  return PositionOf(fieldColumn, fieldRow);
}

namespace {

void AskSubject(Context& context) {
  Console& console = context.console;
  StudyState& state = context.state;
  console.ClearScreen();
  console.WriteAt(5, 8, "Enter subject number/id (WARNING:  no error-checking will be done on");
  console.WriteAt(5, 9, "response):");
  console.FieldColors();
  console.WriteAt(17, 9, "          ");
  console.MoveCursor(17, 9);
  state.SubjectId = console.ReadLine();
  console.NormalColors();

  console.WriteAt(5, 11, "How many piles did subject " + state.SubjectId + " make?");
  ScreenPosition field = PileCountFieldPosition(state.SubjectId.Length());
  PromptInteger(console, state.PileCountText, state.MinPiles, state.MaxPiles, field.column, field.row);
  state.PileCount = AnswerNumber(state.PileCountText);
}

}  // namespace

void RunSubjectLoop(Context& context) {
  Console& console = context.console;
  StudyState& state = context.state;
  for (;;) {
    AskSubject(context);
    console.ClearScreen();
    EnterPiles(context);
    if (state.RankedAnswer == "Y") {
      EnterRanks(context);
      BuildRankedProximity(state);
      SaveRankedProximity(context);
    } else {
      BuildUnrankedProximity(state);
      SaveUnrankedProximity(context);
    }
    // Written over what the save left on the screen.
    console.WriteAt(10, 8, "Do you wish to enter more data (Y/N)?  ");
    PromptYesNoOrX(console, state.MoreDataAnswer, PromptMode::YesNo, 49, 8);
    if (state.MoreDataAnswer == "N") return;
  }
}
