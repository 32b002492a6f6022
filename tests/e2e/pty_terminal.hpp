// Runs the real program in a pseudo-terminal read by a real terminal emulator
// (libvterm), so a test can type keys and look at what a user would see: texts, colours,
// blink, the cursor, the exit code, and what stays on the terminal after the end.
// Rows and columns count from 1, like the program's own positions.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/scratch_directory.hpp"

struct VTerm;
struct VTermScreen;

struct LaunchOptions {
  int columns = 80;
  int rows = 25;
  std::vector<std::string> arguments;
  // Where the program runs; empty: a fresh temporary directory of the session's own.
  std::string directory;
  // Set (a value) or unset (nullopt) on top of this process's environment and the
  // defaults: TERM=xterm-256color, LC_ALL=C.UTF-8, and no NO_COLOR, LINES or COLUMNS.
  std::map<std::string, std::optional<std::string>> environment;
  // The program to run; empty: varno itself.
  std::string program;
};

struct CellLook {
  std::string text;     // the character in UTF-8; a blank for an empty cell
  int foreground = -1;  // colour index, -1 for the terminal's default
  int background = -1;
  bool bold = false;
  bool blink = false;
  bool reverse = false;
};

struct Ending {
  bool exited = false;  // ended with an exit code (not killed by a signal)
  int code = -1;        // the exit code when exited
  int signal = 0;       // the signal that killed it otherwise
};

class PtyTerminal {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr std::chrono::milliseconds DefaultTimeout{10000};

  explicit PtyTerminal(LaunchOptions options = {});
  ~PtyTerminal();  // kills the program if it still runs
  PtyTerminal(const PtyTerminal&) = delete;
  PtyTerminal& operator=(const PtyTerminal&) = delete;

  // Types bytes as a keyboard would ("\r" is Enter, "\x7f" Backspace, "\x03" Ctrl-C).
  void Send(std::string_view bytes);
  // Reads the program's output until `condition` holds; false when it did not in time.
  bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = DefaultTimeout);
  // Waits until `text` shows on `row`, or anywhere when row is 0.
  bool WaitForText(std::string_view text, int row = 0, std::chrono::milliseconds timeout = DefaultTimeout);

  // A row's text in UTF-8 without trailing blanks.
  std::string Row(int row);
  // Every row, numbered, for failure messages.
  std::string Dump();
  bool Shows(std::string_view text);
  CellLook Cell(int column, int row);
  // The cursor as (column, row).
  std::pair<int, int> Cursor();

  // Gives the terminal a new size; the program hears of it by SIGWINCH.
  void Resize(int columns, int rows);
  void Signal(int number);
  // Waits for the program to end, reading all it wrote; nullopt when it did not.
  std::optional<Ending> WaitForExit(std::chrono::milliseconds timeout = DefaultTimeout);
  // The terminal modes of the pseudo-terminal now (echo, canonical input and the rest).
  termios Modes() const;
  // Every byte the program wrote so far.
  const std::string& Output() const { return output_; }
  const std::string& Directory() const { return directory_; }
  pid_t Pid() const { return child_; }

 private:
  // Reads what the program wrote within `timeout` and feeds it to the emulator.
  void Pump(std::chrono::milliseconds timeout);

  std::optional<ScratchDirectory> ownDirectory_;
  std::string directory_;
  int master_ = -1;
  pid_t child_ = -1;
  std::optional<Ending> ending_;
  VTerm* terminal_ = nullptr;
  VTermScreen* screen_ = nullptr;
  int rows_;
  int columns_;
  std::string output_;
};

// One step of a scripted session: wait for `awaited` on `row` (0: anywhere), then type `keys`.
struct Step {
  std::string awaited;
  int row;
  std::string keys;
};

// Runs the steps in order; fails with the screen when an awaited text never shows.
::testing::AssertionResult TypeSteps(PtyTerminal& terminal, const std::vector<Step>& steps);

// The settings of a study typed on the own-settings screen.
struct OwnSettings {
  int stimuli;
  int maxPiles;
  int minPiles;
  bool ranked;
  std::string dataSet = {};  // typed as the data set's name; empty: Enter for VARNO.DAT
};

// From the banner to the question for the first subject's id: N to the question for
// default settings, `settings` typed, N to saving them. The last step only waits for
// that question; a session that stops or asks something before it drops that step.
std::vector<Step> OwnSettingsSteps(const OwnSettings& settings);
