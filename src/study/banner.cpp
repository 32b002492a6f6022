#include "study/banner.hpp"

#include <array>
#include <string_view>

#include "console/prompts.hpp"

namespace {

// Six rows of block letters spelling VARNO, drawn from column 13.
constexpr std::array<std::string_view, 6> Logo = {
    "##     ##    ###    ########  ##    ##  ######  ",
    "##     ##   ## ##   ##     ## ###   ## ##    ## ",
    " ##   ##   ##   ##  ##     ## ####  ## ##    ## ",
    "  ## ##   ######### ########  ## ## ## ##    ## ",
    "   ###    ##     ## ##   ##   ##  #### ##    ## ",
    "    #     ##     ## ##    ##  ##    ##  ######  ",
};

constexpr std::array<std::string_view, 7> Attribution = {
    "A transcription tool for free-sorting (pile-sort) studies",
    "Every answer is checked while it is typed;",
    "each subject's proximity matrix is appended",
    "to a plain-text data set for multidimensional scaling.",
    "Ranked and unranked studies, 5 to 225 stimuli,",
    "2 to 25 piles per subject.",
    "Built by the varno developers",
};

}  // namespace

void ShowBanner(Context& context) {
  Console& console = context.console;
  for (std::size_t line = 0; line < Logo.size(); ++line) {
    console.WriteAt(13, static_cast<std::uint8_t>(3 + line), Logo[line]);
  }
  console.WriteCentered(11, "Welcome to VARNO, Version 2.0");
  console.WriteCentered(12, Attribution[0]);
  for (std::size_t line = 1; line < Attribution.size(); ++line) {
    console.WriteCentered(static_cast<std::uint8_t>(13 + line), Attribution[line]);
  }
  console.WriteAt(5, 23, PressEnterToContinue);
}
