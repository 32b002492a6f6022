#include "console/screen_presenter.hpp"

#include <algorithm>
#include <sstream>

namespace {

constexpr std::string_view EnlargeRequest = "Please make the terminal at least 80 columns by 25 rows.";

}  // namespace

std::vector<std::string> EnlargeRequestLines(int width) {
  std::vector<std::string> wrapped;
  if (width <= 0) return wrapped;
  const auto limit = static_cast<std::size_t>(width);
  std::istringstream words{std::string(EnlargeRequest)};
  std::string word;
  while (words >> word) {
    word = word.substr(0, limit);
    if (!wrapped.empty() && wrapped.back().size() + 1 + word.size() <= limit) {
      wrapped.back() += ' ' + word;
    } else {
      wrapped.push_back(word);
    }
  }
  return wrapped;
}

void ScreenPresenter::ShowEnlargeRequest() {
  backend_.Erase();
  const std::vector<std::string> request = EnlargeRequestLines(size_.columns);
  const int shown = std::min(static_cast<int>(request.size()), size_.rows);
  const int top = (size_.rows - shown) / 2;
  for (int line = 0; line < shown; ++line) {
    const std::string& text = request[static_cast<std::size_t>(line)];
    backend_.PutText((size_.columns - static_cast<int>(text.size())) / 2 + 1, top + line + 1, text);
  }
  backend_.MoveCursor({1, 1});
}

void ScreenPresenter::Present(const Screen& screen) {
  if (const std::optional<TerminalSize> size = backend_.NewSize()) {
    size_ = *size;
    tooSmall_ = TooSmallForScreen(size_);
    backend_.Erase();
    redrawAll_ = true;
  }
  if (screen.BellCount() != bellsRung_) {
    bellsRung_ = screen.BellCount();
    backend_.Beep();
  }
  if (tooSmall_) {
    ShowEnlargeRequest();
  } else {
    for (int row = 1; row <= Screen::Rows; ++row) {
      auto& shownRow = shown_[static_cast<std::size_t>(row - 1)];
      for (int column = 1; column <= Screen::Columns; ++column) {
        const Cell& cell = screen.At(column, row);
        Cell& shown = shownRow[static_cast<std::size_t>(column - 1)];
        if (!redrawAll_ && cell == shown) continue;
        backend_.PutCell(PositionOf(column, row), cell);
        shown = cell;
      }
    }
    redrawAll_ = false;
    backend_.MoveCursor(screen.Cursor());
  }
  backend_.Flush();
}
