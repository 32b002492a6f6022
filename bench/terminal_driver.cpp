// Runs the real program as a user would meet it and reports, against yardsticks
// measured in the same run, what reaches the terminal and how long it takes:
//   - one typed character: the bytes sent to the terminal, and that the echo is shown
//     before the program waits for the next key;
//   - start-up: the time from exec to the complete banner, against a bare ncurses
//     program that draws one screen and waits for a key;
//   - the save of a 225-stimulus ranked subject: the bytes sent to the terminal, and
//     its time against the same save with keys on standard input and nothing shown;
//   - a long study on keys from standard input: subjects per second, the peak resident
//     memory, and the data set compared byte for byte with the one study_keys.py
//     computes on its own.
// Every figure is a count or a ratio within this run. The program exits with 1 when a
// target is missed.
#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "pty_terminal.hpp"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr std::string_view MoreDataQuestion = "Do you wish to enter more data (Y/N)?";
constexpr const char* DataSetName = "STUDY.DAT";
constexpr std::chrono::seconds Patience{60};

double Milliseconds(Clock::duration duration) { return std::chrono::duration<double, std::milli>(duration).count(); }

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// --- Where a process waits, from /proc -----------------------------------------------

// The system call the process is blocked in and its first argument; call -1 while it runs.
struct Blocked {
  long call = -1;
  unsigned long first = 0;
};

Blocked BlockedIn(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/syscall");
  std::string call;
  std::string first;
  file >> call >> first;
  if (!file || call == "running") return {};
  return {std::stol(call), std::stoul(first, nullptr, 16)};
}

// How many times the process has gone to sleep: it grows each time it blocks.
long Sleeps(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  }
  return -1;
}

// The largest resident memory of varno in the process so far, in KiB; 0 before the
// exec (the memory is still this driver's) and once it has ended.
long HighWaterMark(pid_t pid) {
  std::ifstream file("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(file, line)) {
    if (line.rfind("Name:", 0) == 0 && line.find("varno") == std::string::npos) return 0;
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(line.find(':') + 1));
  }
  return 0;
}

// The program reads its keys from the terminal with ppoll, or from standard input with read.
bool WaitsOnTerminal(pid_t pid) { return BlockedIn(pid).call == SYS_ppoll; }
bool WaitsOnStandardInput(pid_t pid) {
  const Blocked blocked = BlockedIn(pid);
  return blocked.call == SYS_read && blocked.first == 0;
}

// --- The program in a pseudo-terminal --------------------------------------------------

// Reads everything the program has written so far.
void Drain(PtyTerminal& terminal) {
  for (;;) {
    const std::size_t before = terminal.Output().size();
    terminal.WaitUntil([] { return false; }, 2ms);  // one read, waiting at most 1 ms
    if (terminal.Output().size() == before) return;
  }
}

// Waits until the program, which slept `sleepsBefore` times when keys were sent, has
// woken, used every key and waits for the next one; then reads all it wrote.
void Settle(PtyTerminal& terminal, long sleepsBefore) {
  const auto deadline = Clock::now() + Patience;
  const pid_t pid = terminal.Pid();
  while (!(Sleeps(pid) > sleepsBefore && WaitsOnTerminal(pid))) {
    if (Clock::now() > deadline) throw std::runtime_error("the program did not come back to its keys:" + terminal.Dump());
    terminal.WaitUntil([] { return false; }, 2ms);  // one read, waiting at most 1 ms
  }
  Drain(terminal);
}

void Type(PtyTerminal& terminal, std::string_view keys) {
  const long sleeps = Sleeps(terminal.Pid());
  terminal.Send(keys);
  Settle(terminal, sleeps);
}

// Types whole lines, a few hundred bytes at a time, so the terminal's input never fills.
void TypeLines(PtyTerminal& terminal, std::string_view keys) {
  constexpr std::size_t Chunk = 512;
  while (!keys.empty()) {
    std::size_t end = keys.size() <= Chunk ? keys.size() : keys.rfind('\r', Chunk - 1) + 1;
    if (end == 0 || end > keys.size()) end = std::min(keys.size(), Chunk);
    Type(terminal, keys.substr(0, end));
    keys.remove_prefix(end);
  }
}

// --- The program on keys from standard input, nothing shown ------------------------------

class PipedProgram {
 public:
  // Runs varno in `directory` with standard input from `inputFile`, or from a pipe
  // that Send writes to when it is empty.
  PipedProgram(const std::string& directory, const std::string& inputFile = {}) {
    int pipeEnds[2] = {-1, -1};
    if (inputFile.empty() && pipe(pipeEnds) != 0) throw std::runtime_error("pipe failed");
    pid_ = fork();
    if (pid_ < 0) throw std::runtime_error("fork failed");
    if (pid_ == 0) {
      const int input = inputFile.empty() ? pipeEnds[0] : open(inputFile.c_str(), O_RDONLY);
      const int nothing = open("/dev/null", O_WRONLY);
      if (input < 0 || nothing < 0 || chdir(directory.c_str()) != 0) _exit(126);
      dup2(input, 0);
      dup2(nothing, 1);
      dup2(nothing, 2);
      if (!inputFile.empty() || pipeEnds[1] >= 0) close(pipeEnds[1]);
      execl(VARNO_PROGRAM, VARNO_PROGRAM, static_cast<char*>(nullptr));
      _exit(127);
    }
    if (inputFile.empty()) {
      close(pipeEnds[0]);
      input_ = pipeEnds[1];
    }
  }
  ~PipedProgram() {
    if (input_ >= 0) close(input_);
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }
  PipedProgram(const PipedProgram&) = delete;
  PipedProgram& operator=(const PipedProgram&) = delete;

  pid_t Pid() const { return pid_; }

  void Send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t written = write(input_, bytes.data(), bytes.size());
      if (written <= 0) throw std::runtime_error("the program stopped reading its keys");
      bytes.remove_prefix(static_cast<std::size_t>(written));
    }
  }

  // Sends keys and waits until the program has used them all and waits for more. It
  // polls finely, for this wait is what the save's time is taken from.
  void Type(std::string_view keys) {
    const long sleeps = Sleeps(pid_);
    Send(keys);
    const auto deadline = Clock::now() + Patience;
    while (!(Sleeps(pid_) > sleeps && WaitsOnStandardInput(pid_))) {
      if (Clock::now() > deadline) throw std::runtime_error("the program did not come back to its keys");
      std::this_thread::sleep_for(20us);
    }
  }

  // Waits for the end; the exit code (-1 when killed) and the peak resident memory in
  // KiB. The peak is the program's own high-water mark, read while it runs: the one the
  // kernel reports at the end also counts this driver's memory, which the child had
  // between fork and exec.
  std::pair<int, long> Wait() {
    if (input_ >= 0) close(input_);
    input_ = -1;
    int status = 0;
    long peak = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      peak = std::max(peak, HighWaterMark(pid_));
      std::this_thread::sleep_for(2ms);
    }
    ended_ = true;
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, peak};
  }

 private:
  pid_t pid_ = -1;
  int input_ = -1;
  bool ended_ = false;
};

// --- The keys of a study --------------------------------------------------------------

struct Study {
  std::string keys;
  std::vector<std::size_t> saves;  // the offset of each save's Enter in keys
  std::string expected;            // the data set those keys must leave
};

Study MakeStudy(const std::string& directory, int subjects, int piles, int seed) {
  const std::string keys = directory + "/study.keys";
  const std::string saves = directory + "/study.saves";
  const std::string expected = directory + "/study.expected";
  std::ostringstream command;
  command << PYTHON_PROGRAM << " " << STUDY_KEYS_SCRIPT << " --subjects " << subjects << " --piles " << piles
          << " --seed " << seed << " --output-name " << DataSetName << " " << keys << " " << saves << " "
          << expected;
  if (std::system(command.str().c_str()) != 0) throw std::runtime_error("study_keys.py failed");
  Study study{ReadWholeFile(keys), {}, ReadWholeFile(expected)};
  std::istringstream offsets(ReadWholeFile(saves));
  for (std::size_t offset; offsets >> offset;) study.saves.push_back(offset);
  return study;
}

// --- Figures --------------------------------------------------------------------------

struct Figure {
  std::string name;
  double value;
  std::string unit;
  double limit;  // the target: at most this; NaN when the figure is only reported
};

std::vector<Figure> figures;
std::vector<std::string> failures;

void Report(const std::string& name, double value, const std::string& unit, double limit = std::nan("")) {
  figures.push_back({name, value, unit, limit});
}

void Require(bool holds, const std::string& what) {
  if (!holds) failures.push_back(what);
}

// --- The measurements -----------------------------------------------------------------

// Start-up: exec to the complete banner, against exec to a bare ncurses program's
// complete screen; the medians of runs taken in turn.
void MeasureStartUp() {
  constexpr int Runs = 21;
  auto timeToScreen = [](const std::string& program, std::string_view first, int firstRow, std::string_view last,
                         int lastRow) {
    LaunchOptions options;
    options.program = program;
    const auto start = Clock::now();
    PtyTerminal terminal(options);
    const bool shown = terminal.WaitUntil([&] {
      return terminal.Row(firstRow).find(first) != std::string::npos &&
             terminal.Row(lastRow).find(last) != std::string::npos;
    });
    const auto elapsed = Clock::now() - start;
    if (!shown) throw std::runtime_error(program + " did not show its first screen:" + terminal.Dump());
    return Milliseconds(elapsed);
  };
  std::vector<double> varno;
  std::vector<double> bare;
  for (int run = 0; run < Runs; ++run) {
    varno.push_back(timeToScreen(VARNO_PROGRAM, "Welcome to VARNO, Version 2.0", 11, "Press <enter> to continue.", 23));
    bare.push_back(timeToScreen(BARE_CURSES_PROGRAM, "Ready: a screen drawn", 11, "Press any key to end.", 23));
  }
  Report("start-up: exec to the complete banner (median)", Median(varno), "ms");
  Report("start-up: bare ncurses program, exec to its screen (median)", Median(bare), "ms");
  Report("start-up: banner / bare ncurses screen", Median(varno) / Median(bare), "x", 1.5);
}

// Types the study's first keys one at a time: each printable one must be echoed at the
// cursor before the program waits for the next, in few bytes. Returns the largest count.
std::size_t TypeOneByOne(PtyTerminal& terminal, std::string_view keys) {
  std::size_t most = 0;
  for (char key : keys) {
    const auto [column, row] = terminal.Cursor();
    const std::size_t before = terminal.Output().size();
    Type(terminal, std::string_view(&key, 1));
    if (key < 32) continue;
    most = std::max(most, terminal.Output().size() - before);
    Require(terminal.Cell(column, row).text == std::string(1, key),
            std::string("the echo of '") + key + "' was not on the screen when the next key was awaited");
  }
  return most;
}

// The save of a 225-stimulus ranked subject with 25 piles, in the terminal and with
// nothing shown: the bytes it sends to the terminal and its time in both. The first
// keys, up to the first subject's pile count, are typed one at a time.
void MeasureSave() {
  constexpr int Subjects = 9;
  // The data sets live on a RAM file system when there is one: the wait for the disk
  // in the save's fsync varies far more on a shared machine than the display costs.
  if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
  ScratchDirectory scratch;
  const Study study = MakeStudy(scratch.Path(), Subjects, 25, 7);
  const std::string_view keys = study.keys;
  const std::size_t firstId = keys.find("S001\r");
  const std::size_t oneByOneEnd = keys.find('\r', firstId + 5) + 1;

  ScratchDirectory terminalDirectory;
  LaunchOptions options;
  options.directory = terminalDirectory.Path();
  PtyTerminal terminal(options);
  Settle(terminal, -1);
  const std::size_t mostPerKey = TypeOneByOne(terminal, keys.substr(0, oneByOneEnd));
  std::vector<double> shown;
  std::size_t mostPerSave = 0;
  std::size_t position = oneByOneEnd;
  for (std::size_t save : study.saves) {
    TypeLines(terminal, keys.substr(position, save - position));
    const std::size_t before = terminal.Output().size();
    const long sleeps = Sleeps(terminal.Pid());
    const auto start = Clock::now();
    terminal.Send("\r");
    const bool asked = terminal.WaitUntil(
        [&] { return terminal.Row(8).find(MoreDataQuestion) != std::string::npos; }, Patience);
    shown.push_back(Milliseconds(Clock::now() - start));
    if (!asked) throw std::runtime_error("no question for more data after the save:" + terminal.Dump());
    Settle(terminal, sleeps);
    mostPerSave = std::max(mostPerSave, terminal.Output().size() - before);
    position = save + 1;
  }
  terminal.Send(keys.substr(position));
  const std::optional<Ending> terminalEnding = terminal.WaitForExit(Patience);
  Require(terminalEnding && terminalEnding->exited && terminalEnding->code == 0,
          "the program in the terminal did not end with exit code 0");
  Require(ReadWholeFile(terminalDirectory.Path(DataSetName)) == study.expected,
          "the data set written in the terminal differs from the computed one");

  ScratchDirectory pipedDirectory;
  PipedProgram piped(pipedDirectory.Path());
  std::vector<double> hidden;
  position = 0;
  for (std::size_t save : study.saves) {
    piped.Type(keys.substr(position, save - position));
    const auto start = Clock::now();
    piped.Type("\r");
    hidden.push_back(Milliseconds(Clock::now() - start));
    position = save + 1;
  }
  piped.Send(keys.substr(position));
  Require(piped.Wait().first == 0, "the program on standard input did not end with exit code 0");
  Require(ReadWholeFile(pipedDirectory.Path(DataSetName)) == study.expected,
          "the data set written from standard input differs from the computed one");

  Report("one typed character: most bytes sent to the terminal", static_cast<double>(mostPerKey), "bytes", 32);
  Report("save of 225 ranked stimuli: most bytes sent to the terminal", static_cast<double>(mostPerSave), "bytes",
         16384);
  Report("save in the terminal, key to the question for more data (median)", Median(shown), "ms");
  Report("save with nothing shown, key to the wait for the next key (median)", Median(hidden), "ms");
  Report("save: terminal / nothing shown", Median(shown) / Median(hidden), "x", 1.5);
}

// A long study on keys from standard input: 200 ranked subjects of 225 stimuli.
void MeasureLongStudy() {
  constexpr int Subjects = 200;
  ScratchDirectory scratch;
  const Study study = MakeStudy(scratch.Path(), Subjects, 0, 1);
  ScratchDirectory run;
  const auto start = Clock::now();
  PipedProgram program(run.Path(), scratch.Path("study.keys"));
  const auto [code, peakKilobytes] = program.Wait();
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  Require(code == 0, "the long study did not end with exit code 0 (it gave " + std::to_string(code) + ")");

  // Blocks are compared one by one, so a difference names the first subject it hits.
  const std::string written = ReadWholeFile(run.Path(DataSetName));
  std::size_t matching = 0;
  std::size_t offset = 0;
  for (int subject = 0; subject < Subjects; ++subject) {
    std::size_t end = offset;
    for (int line = 0; line < 226 && end != std::string::npos; ++line) {
      end = study.expected.find("\r\n", end);
      if (end != std::string::npos) end += 2;
    }
    if (end == std::string::npos || written.compare(offset, end - offset, study.expected, offset, end - offset) != 0) {
      break;
    }
    ++matching;
    offset = end;
  }
  Require(matching == Subjects && written.size() == study.expected.size(),
          "the long study's data set matches the computed one in its first " + std::to_string(matching) +
              " blocks only (" + std::to_string(written.size()) + " bytes written, " +
              std::to_string(study.expected.size()) + " expected)");
  Report("long study: complete blocks matching the computed ones", static_cast<double>(matching), "blocks");
  Report("long study: subjects per second", Subjects / seconds, "subjects/s");
  Report("long study: peak resident memory", static_cast<double>(peakKilobytes) / 1024.0, "MiB", 8);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> parts(argv + 1, argv + argc);
  if (parts.empty()) parts = {"startup", "save", "study"};
  try {
    for (const auto& part : parts) {
      if (part == "startup") {
        MeasureStartUp();
      } else if (part == "save") {
        MeasureSave();
      } else if (part == "study") {
        MeasureLongStudy();
      } else {
        std::fprintf(stderr, "usage: terminal_driver [startup] [save] [study]\n");
        return 2;
      }
    }
  } catch (const std::exception& problem) {
    std::fprintf(stderr, "terminal_driver: %s\n", problem.what());
    return 2;
  }
  bool met = failures.empty();
  for (const Figure& figure : figures) {
    std::printf("%-70s %10.2f %-10s", figure.name.c_str(), figure.value, figure.unit.c_str());
    if (!std::isnan(figure.limit)) {
      const bool ok = figure.value <= figure.limit;
      met = met && ok;
      std::printf(" target <= %g: %s", figure.limit, ok ? "met" : "MISSED");
    }
    std::printf("\n");
  }
  for (const auto& failure : failures) std::printf("FAILED: %s\n", failure.c_str());
  return met ? 0 : 1;
}
