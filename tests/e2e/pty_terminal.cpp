#include "pty_terminal.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace {

std::string Utf8(std::uint32_t codePoint) {
  std::string text;
  if (codePoint < 0x80) {
    text += static_cast<char>(codePoint);
  } else if (codePoint < 0x800) {
    text += static_cast<char>(0xC0 | (codePoint >> 6));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    text += static_cast<char>(0xE0 | (codePoint >> 12));
    text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  } else {
    text += static_cast<char>(0xF0 | (codePoint >> 18));
    text += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
    text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
    text += static_cast<char>(0x80 | (codePoint & 0x3F));
  }
  return text;
}

int ColourIndex(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour)) return -1;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -2;  // a colour given as RGB, which the program never sends
}

std::vector<std::string> Environment(const LaunchOptions& options) {
  std::map<std::string, std::optional<std::string>> variables;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    const auto equals = text.find('=');
    if (equals != std::string_view::npos) variables[std::string(text.substr(0, equals))] = std::string(text.substr(equals + 1));
  }
  variables["TERM"] = "xterm-256color";
  variables["LC_ALL"] = "C.UTF-8";
  for (const char* unset : {"NO_COLOR", "LINES", "COLUMNS"}) variables[unset] = std::nullopt;
  for (const auto& [name, value] : options.environment) variables[name] = value;
  std::vector<std::string> entries;
  for (const auto& [name, value] : variables) {
    if (value) entries.push_back(name + "=" + *value);
  }
  return entries;
}

}  // namespace

PtyTerminal::PtyTerminal(LaunchOptions options) : rows_(options.rows), columns_(options.columns) {
  if (options.directory.empty()) {
    ownDirectory_.emplace();
    directory_ = ownDirectory_->Path();
  } else {
    directory_ = options.directory;
  }
  // Everything the child needs is built before the fork.
  std::vector<std::string> environment = Environment(options);
  std::vector<char*> environmentPointers;
  for (auto& entry : environment) environmentPointers.push_back(entry.data());
  environmentPointers.push_back(nullptr);
  std::string program = options.program.empty() ? std::string(VARNO_PROGRAM) : options.program;
  std::vector<std::string> arguments = options.arguments;
  arguments.insert(arguments.begin(), program);
  std::vector<char*> argumentPointers;
  for (auto& argument : arguments) argumentPointers.push_back(argument.data());
  argumentPointers.push_back(nullptr);

  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  child_ = forkpty(&master_, nullptr, nullptr, &size);
  if (child_ < 0) throw std::runtime_error("forkpty failed");
  if (child_ == 0) {
    rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);  // the crash tests leave no core files behind
    if (chdir(directory_.c_str()) != 0) _exit(126);
    execve(program.c_str(), argumentPointers.data(), environmentPointers.data());
    _exit(127);
  }
  terminal_ = vterm_new(rows_, columns_);
  vterm_set_utf8(terminal_, 1);
  screen_ = vterm_obtain_screen(terminal_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_reset(screen_, 1);
}

PtyTerminal::~PtyTerminal() {
  if (!ending_ && child_ > 0) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (terminal_ != nullptr) vterm_free(terminal_);
}

void PtyTerminal::Send(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return;  // the program has gone
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void PtyTerminal::Pump(std::chrono::milliseconds timeout) {
  if (!ending_) {
    int status = 0;
    if (waitpid(child_, &status, WNOHANG) == child_) {
      ending_ = WIFEXITED(status) ? Ending{true, WEXITSTATUS(status), 0} : Ending{false, -1, WTERMSIG(status)};
    }
  }
  pollfd wait{master_, POLLIN, 0};
  if (poll(&wait, 1, static_cast<int>(timeout.count())) <= 0 || (wait.revents & POLLIN) == 0) {
    // Nothing to read; once the program has ended and closed its side, nothing will come.
    if ((wait.revents & (POLLHUP | POLLERR)) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return;
  }
  std::array<char, 65536> bytes;
  const ssize_t count = read(master_, bytes.data(), bytes.size());
  if (count <= 0) return;
  output_.append(bytes.data(), static_cast<std::size_t>(count));
  vterm_input_write(terminal_, bytes.data(), static_cast<std::size_t>(count));
  // Answers to the program's queries (cursor position and the like) go back to it.
  std::array<char, 4096> answer;
  while (std::size_t length = vterm_output_read(terminal_, answer.data(), answer.size())) {
    Send(std::string_view(answer.data(), length));
  }
}

bool PtyTerminal::WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (condition()) return true;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return false;
    Pump(std::min(left, std::chrono::milliseconds(50)));
  }
}

bool PtyTerminal::WaitForText(std::string_view text, int row, std::chrono::milliseconds timeout) {
  return WaitUntil([&] { return row == 0 ? Shows(text) : Row(row).find(text) != std::string::npos; }, timeout);
}

std::string PtyTerminal::Row(int row) {
  std::string text;
  int rows = 0;
  int columns = 0;
  vterm_get_size(terminal_, &rows, &columns);
  if (row < 1 || row > rows) return text;
  for (int column = 0; column < columns; ++column) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, column}, &cell);
    if (cell.chars[0] == 0) {
      text += ' ';
      continue;
    }
    for (int index = 0; index < VTERM_MAX_CHARS_PER_CELL && cell.chars[index] != 0; ++index) {
      text += Utf8(cell.chars[index]);
    }
    if (cell.width > 1) column += cell.width - 1;
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string PtyTerminal::Dump() {
  int rows = 0;
  int columns = 0;
  vterm_get_size(terminal_, &rows, &columns);
  std::string text = "\n";
  for (int row = 1; row <= rows; ++row) text += (row < 10 ? " " : "") + std::to_string(row) + "|" + Row(row) + "\n";
  return text;
}

bool PtyTerminal::Shows(std::string_view text) {
  int rows = 0;
  int columns = 0;
  vterm_get_size(terminal_, &rows, &columns);
  for (int row = 1; row <= rows; ++row) {
    if (Row(row).find(text) != std::string::npos) return true;
  }
  return false;
}

CellLook PtyTerminal::Cell(int column, int row) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  CellLook look;
  look.text = cell.chars[0] == 0 ? " " : Utf8(cell.chars[0]);
  look.foreground = ColourIndex(cell.fg, true);
  look.background = ColourIndex(cell.bg, false);
  look.bold = cell.attrs.bold != 0;
  look.blink = cell.attrs.blink != 0;
  look.reverse = cell.attrs.reverse != 0;
  return look;
}

std::pair<int, int> PtyTerminal::Cursor() {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(terminal_), &position);
  return {position.col + 1, position.row + 1};
}

void PtyTerminal::Resize(int columns, int rows) {
  columns_ = columns;
  rows_ = rows;
  vterm_set_size(terminal_, rows, columns);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(master_, TIOCSWINSZ, &size);  // the kernel sends SIGWINCH to the program
}

void PtyTerminal::Signal(int number) { kill(child_, number); }

std::optional<Ending> PtyTerminal::WaitForExit(std::chrono::milliseconds timeout) {
  if (!WaitUntil([this] { return ending_.has_value(); }, timeout)) return std::nullopt;
  // Read what is left: once the program's side is closed, poll reports a hang-up.
  for (;;) {
    pollfd wait{master_, POLLIN, 0};
    if (poll(&wait, 1, 100) <= 0 || (wait.revents & POLLIN) == 0) break;
    const std::size_t before = output_.size();
    Pump(std::chrono::milliseconds(0));
    if (output_.size() == before) break;
  }
  return ending_;
}

termios PtyTerminal::Modes() const {
  termios modes{};
  tcgetattr(master_, &modes);
  return modes;
}

::testing::AssertionResult TypeSteps(PtyTerminal& terminal, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    if (!terminal.WaitForText(step.awaited, step.row)) {
      return ::testing::AssertionFailure() << "\"" << step.awaited << "\" never showed:" << terminal.Dump();
    }
    terminal.Send(step.keys);
  }
  return ::testing::AssertionSuccess();
}

std::vector<Step> OwnSettingsSteps(const OwnSettings& settings) {
  const std::string pileCap = std::to_string(std::min(settings.stimuli, 25));
  return {
      {"Welcome to VARNO, Version 2.0", 11, "\r"},
      {"Do you wish to use default settings?", 10, "N\r"},
      {"How many stimuli do you have", 1, std::to_string(settings.stimuli) + "\r"},
      {"(min. of 2; max. of " + pileCap + ")?", 4, std::to_string(settings.maxPiles) + "\r"},
      {"(min. of 2; max. of " + std::to_string(settings.maxPiles) + ")?", 7, std::to_string(settings.minPiles) + "\r"},
      {"Are the piles ranked for similarity (Y/N)?", 9, settings.ranked ? "Y\r" : "N\r"},
      {"DOS file name):  VARNO.DAT", 12, settings.dataSet + "\r"},
      {"Do you wish to save these settings as default?", 14, "N\r"},
      {"Enter subject number/id", 8, ""},
  };
}
