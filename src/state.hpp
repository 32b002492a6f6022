// The study state: the one block of data that every routine of the program reads and
// writes, alive for the whole run. Texts keep their capacities (255 bytes, 3 for the
// pile and rank cells); PileOf, RankTable and Proximity are indexed from 1 (index 0
// unused). Numbers are unsigned 8-bit, as the settings' ranges allow.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "console/text.hpp"
#include "study_rules.hpp"

inline constexpr std::string_view DefaultOutputName = "VARNO.DAT";
inline constexpr std::string_view DefaultDefaultsName = "VARNO.DFT";

struct StudyState {
  // The five settings as texts.
  Text StimulusCountText;
  Text MaxPilesText;
  Text MinPilesText;
  Text RankedAnswer;
  Text OutputName;

  // Answers and lines of the dialogs.
  Text DefaultsName;
  Text UseDefaultsAnswer;
  Text SaveDefaultsAnswer;
  Text AnswerText;
  Text MoreDataAnswer;
  Text ScratchText;

  // The numeric settings.
  std::uint8_t StimulusCount = 0;  // 5 to 225
  std::uint8_t MaxPiles = 0;       // 2 to PileCap
  std::uint8_t MinPiles = 0;       // 2 to MaxPiles
  std::uint8_t PileCap = 0;        // the smaller of StimulusCount and 25

  // The current subject.
  Text SubjectId;
  Text PileCountText;
  std::uint8_t PileCount = 0;  // MinPiles to MaxPiles

  // PileOf[s]: the pile of stimulus s as IntToText of its number, or MissingMark.
  std::array<PileText, MaxStimuli + 1> PileOf{};
  // RankTable[k][p]: the pile ranked k-th most similar to pile p, or MissingMark.
  std::array<std::array<PileText, MaxPileCount + 1>, MaxPileCount + 1> RankTable{};
  // Proximity[i][j]: the current subject's code for stimuli i and j.
  std::array<std::array<std::uint8_t, MaxStimuli + 1>, MaxStimuli + 1> Proximity{};
};
