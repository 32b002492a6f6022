#include "console/textfile.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "support/harness.hpp"
#include "support/scratch_directory.hpp"
#include "support/lowered_limit.hpp"

namespace {

std::vector<std::string> ReadLines(const std::string& path, int count) {
  TextFile file;
  OpenForReading(file, path);
  std::vector<std::string> lines;
  for (int index = 0; index < count; ++index) lines.push_back(ReadFileLine(file).String());
  CloseFile(file);
  return lines;
}

TEST(ReadFileLine, SplitsLinesByTheLineEndRules) {
  struct Case {
    std::string content;
    std::vector<std::string> lines;  // as many reads as listed
  };
  const std::string longLine(300, 'x');
  const std::string acrossBuffers(127, 'y');
  const std::vector<Case> cases = {
      {"ab\r\ncd\r\n", {"ab", "cd", "", ""}},
      {"ab\ncd\n", {"ab\ncd\n", ""}},              // a lone LF is text
      {"ab\rcd", {"ab", "cd", ""}},                 // a lone CR ends a line
      {"ab\r\r\ncd", {"ab", "", "cd"}},             // only one LF after a CR is passed over
      {"a\r\n\nb\r\n", {"a", "\nb", ""}},
      {"ab\x1a" "cd\r\n", {"ab", "", "", ""}},      // byte 26 ends the file for good
      {"\x1a" "ab", {"", ""}},
      {"", {"", "", ""}},
      {"ab", {"ab", "", ""}},
      {longLine + "\r\nnext\r\n", {std::string(255, 'x'), "next", ""}},
      {acrossBuffers + "\r\nz", {acrossBuffers, "z", ""}},  // CR and LF in different buffers
  };
  ScratchDirectory directory;
  for (const Case& test : cases) {
    directory.Write("in.txt", test.content);
    EXPECT_EQ(ReadLines(directory.Path("in.txt"), static_cast<int>(test.lines.size())), test.lines)
        << "content: " << testing::PrintToString(test.content);
  }
}

TEST(TextFileWriting, WritesFieldsNumbersAndLineEndsExactly) {
  ScratchDirectory directory;
  directory.Write("out.txt", "old content that must go");
  TextFile file;
  CreateForWriting(file, directory.Path("out.txt"));
  WriteField(file, "ab", 5);
  WriteField(file, "abc", 2);
  WriteField(file, "", 3);
  WriteField(file, "z", -4);
  EndLine(file);
  WriteNumber(file, -12, 0);
  WriteNumber(file, 7, 3);
  WriteNumber(file, 1234567890, 0);
  WriteNumber(file, 0, -1);
  EndLine(file);
  CloseFile(file);
  EXPECT_EQ(directory.Read("out.txt"), "   ababc   z\r\n-12  712345678900\r\n");
}

TEST(TextFileWriting, OutputLargerThanTheBlockArrivesWholeAndInOrder) {
  ScratchDirectory directory;
  std::string expected;
  TextFile file;
  CreateForWriting(file, directory.Path("big.txt"));
  for (int row = 0; row < 5000; ++row) {
    std::string line = std::to_string(row) + std::string(static_cast<std::size_t>(row % 97), 'q');
    WriteField(file, line);
    EndLine(file);
    expected += line + "\r\n";
  }
  CloseFile(file);
  ASSERT_GT(expected.size(), 200000u);
  EXPECT_EQ(directory.Read("big.txt"), expected);
}

TEST(TextFileWriting, TheEmptyNameWritesOntoTheConsole) {
  Harness harness;
  TextFile file(harness.console);
  OpenForAppending(file, "");
  WriteField(file, "12 3");
  EndLine(file);
  WriteNumber(file, 45);
  EXPECT_EQ(harness.Row(1), "12 3");
  EXPECT_EQ(harness.Row(2), "45");  // nothing is held back
  CloseFile(file);
}

TEST(OpenForAppending, CutsAtTheFirstByte26WithinTheLast128Bytes) {
  struct Case {
    const char* what;
    std::string content;
    std::string expected;  // after appending "X"
  };
  const std::string a200(200, 'a');
  const std::vector<Case> cases = {
      {"mark at the end", "abc\r\n\x1a", "abc\r\nX"},
      {"mark with text behind it", "abc\x1a" "junk", "abcX"},
      {"the first of two marks", "ab\x1a" "c\x1a" "d", "abX"},
      {"mark as the first of the last 128 bytes", std::string(72, 'a') + "\x1a" + std::string(127, 'b'),
       std::string(72, 'a') + "X"},
      {"mark just before the last 128 bytes", std::string(71, 'a') + "\x1a" + std::string(128, 'b'),
       std::string(71, 'a') + "\x1a" + std::string(128, 'b') + "X"},
      {"mark far before the end", "a\x1a" + a200, "a\x1a" + a200 + "X"},
      {"no mark", "abc", "abcX"},
      {"empty file", "", "X"},
  };
  ScratchDirectory directory;
  for (const Case& test : cases) {
    directory.Write("data.txt", test.content);
    TextFile file;
    OpenForAppending(file, directory.Path("data.txt"));
    WriteField(file, "X");
    CloseFile(file);
    EXPECT_EQ(directory.Read("data.txt"), test.expected) << test.what;
  }
}

TEST(OpenForAppending, TellsWhetherTheFileEndsInsideALine) {
  struct Case {
    std::string content;
    bool insideLine;
  };
  const std::vector<Case> cases = {
      {"", false},         {"12 3\r\n", false}, {"12 3", true},
      {"12 3\r", true},    {"12 3\r\n\x1a", false}, {"12 3\x1a\r\n", true},
      {std::string(300, 'a') + "\n\x1a" + std::string(20, 'b'), false},
  };
  ScratchDirectory directory;
  for (const Case& test : cases) {
    directory.Write("data.txt", test.content);
    TextFile file;
    OpenForAppending(file, directory.Path("data.txt"));
    EXPECT_EQ(EndsInsideLine(file), test.insideLine) << testing::PrintToString(test.content);
    CloseFile(file);
  }
}

TEST(OpenForAppending, HoldsAnExclusiveLockUntilTheFileAndItsGuardAreGone) {
  ScratchDirectory directory;
  directory.Write("data.txt", "");
  const std::string path = directory.Path("data.txt");
  int other = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  ASSERT_GE(other, 0);
  {
    TextFile file;
    OpenForAppending(file, path);
    AppendGuard guard(file);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0);
    CloseFile(file);
    EXPECT_NE(::flock(other, LOCK_EX | LOCK_NB), 0) << "the guard keeps the lock after the close";
    guard.Commit();
  }
  EXPECT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  ::close(other);
}

TEST(AppendGuard, CutsTheFileBackUnlessCommitted) {
  ScratchDirectory directory;
  const std::string before = "1 2\r\n0101\r\n";
  const std::string block(100000, 'c');  // larger than the block, so part of it reaches the file
  for (bool commit : {false, true}) {
    directory.Write("data.txt", before);
    {
      TextFile file;
      OpenForAppending(file, directory.Path("data.txt"));
      AppendGuard guard(file);
      WriteField(file, block);
      if (commit) {
        CloseFile(file);
        guard.Commit();
      }
    }
    EXPECT_EQ(directory.Read("data.txt"), commit ? before + block : before) << "commit " << commit;
  }
}

TEST(FileExists, IsTrueOnlyForAFileThatOpensForReadingAndWriting) {
  ScratchDirectory directory;
  directory.Write("there.txt", "x");
  struct Case {
    std::string name;
    bool exists;
  };
  const std::vector<Case> cases = {
      {directory.Path("there.txt"), true},
      {directory.Path("absent.txt"), false},
      {directory.Path("missing/there.txt"), false},
      {directory.Path(""), false},  // the directory itself
      {"", true},
  };
  for (const Case& test : cases) EXPECT_EQ(FileExists(test.name), test.exists) << test.name;
  EXPECT_FALSE(directory.Exists("absent.txt"));
}

TEST(RuntimeErrorStop, WritesTheNumberInThreeDigitsAndExitsWithIt) {
  struct Case {
    std::uint16_t number;
    int exitCode;
    const char* digits;
  };
  for (const Case& test : {Case{2, 2, "002"}, Case{101, 101, "101"}, Case{300, 44, "044"}}) {
    ProgramExit stop = ExitOf([&] { RuntimeErrorStop(test.number); });
    EXPECT_EQ(stop.code, test.exitCode);
    EXPECT_FALSE(stop.toStandardError);
    EXPECT_TRUE(std::regex_match(stop.message,
                                 std::regex(std::string("Runtime error ") + test.digits + " at [0-9A-F]{4}:[0-9A-F]{4}\\.")))
        << stop.message;
  }
}

TEST(RuntimeErrorStop, NamesEachCheckingPlaceByItsOwnFixedLocation) {
  auto failAt = [](int site) {
    return ExitOf([site] {
      TextFile file;
      if (site == 0) OpenForReading(file, "/nonexistent-varno/a");
      if (site == 1) OpenForReading(file, "/nonexistent-varno/a");
    }).message;
  };
  EXPECT_NE(failAt(0), failAt(1));
  EXPECT_EQ(failAt(0), failAt(0));
}

TEST(IoStatus, EachFailureStopsWithItsNumberAndLeavesTheFileAsItWas) {
  ScratchDirectory directory;
  directory.Write("plain.txt", "kept\r\n");
  const std::string plain = directory.Path("plain.txt");
  const std::string absent = directory.Path("absent.txt");
  const std::string inMissing = directory.Path("missing/data.txt");
  const std::string self = directory.Path("");
  struct Case {
    const char* what;
    std::function<void()> action;
    int number;
  };
  const std::vector<Case> cases = {
      {"reading a missing file", [&] { TextFile f; OpenForReading(f, absent); }, 2},
      {"appending to a missing file", [&] { TextFile f; OpenForAppending(f, absent); }, 2},
      {"reading in a missing directory", [&] { TextFile f; OpenForReading(f, inMissing); }, 3},
      {"creating in a missing directory", [&] { TextFile f; CreateForWriting(f, inMissing); }, 3},
      {"appending in a missing directory", [&] { TextFile f; OpenForAppending(f, inMissing, WhenMissing::Create); }, 3},
      {"a file used as a directory", [&] { TextFile f; CreateForWriting(f, plain + "/x"); }, 3},
      {"reading a directory", [&] { TextFile f; OpenForReading(f, self); }, 5},
      {"creating over a directory", [&] { TextFile f; CreateForWriting(f, self); }, 5},
      {"appending to a directory", [&] { TextFile f; OpenForAppending(f, self, WhenMissing::Create); }, 5},
      {"a full disk", [&] { TextFile f; OpenForAppending(f, "/dev/full"); WriteField(f, "x"); }, 101},
      {"reading a file open for writing", [&] { TextFile f; OpenForAppending(f, plain); ReadFileLine(f); }, 104},
      {"writing a file open for reading", [&] { TextFile f; OpenForReading(f, plain); WriteField(f, "x"); }, 105},
      {"closing a closed file", [&] { TextFile f; CloseFile(f); }, 103},
      {"too many open files",
       [&] {
         int lowest = ::open("/dev/null", O_RDONLY | O_CLOEXEC);  // the lowest free descriptor
         ::close(lowest);
         LoweredLimit limit(RLIMIT_NOFILE, static_cast<rlim_t>(lowest));
         TextFile f;
         OpenForReading(f, plain);
       },
       4},
  };
  for (const Case& test : cases) {
    ProgramExit stop = ExitOf(test.action);
    EXPECT_EQ(stop.code, test.number) << test.what << ": " << stop.message;
    char digits[4];
    std::snprintf(digits, sizeof digits, "%03d", test.number);
    EXPECT_EQ(stop.message.rfind(std::string("Runtime error ") + digits + " at ", 0), 0u) << test.what;
    EXPECT_EQ(directory.Read("plain.txt"), "kept\r\n") << test.what;
    EXPECT_FALSE(directory.Exists("absent.txt")) << test.what;
  }
}

TEST(IoStatus, AFileThatCannotGrowStopsWith101) {
  ScratchDirectory directory;
  directory.Write("data.txt", std::string(1000, 'k'));
  auto saved = std::signal(SIGXFSZ, SIG_IGN);
  ProgramExit stop;
  {
    LoweredLimit limit(RLIMIT_FSIZE, 4096);
    stop = ExitOf([&] {
      TextFile file;
      OpenForAppending(file, directory.Path("data.txt"));
      AppendGuard guard(file);
      WriteField(file, std::string(10000, 'n'));
      CloseFile(file);
      guard.Commit();
    });
  }
  std::signal(SIGXFSZ, saved);
  EXPECT_EQ(stop.code, 101) << stop.message;
  EXPECT_EQ(directory.Read("data.txt"), std::string(1000, 'k'));
}

TEST(AppendingStatus, FindsTheSavesFailureWithoutCreatingAnything) {
  ScratchDirectory directory;
  directory.Write("there.txt", "x");
  struct Case {
    std::string name;
    std::uint16_t status;
  };
  const std::vector<Case> cases = {
      {directory.Path("there.txt"), 0},
      {directory.Path("absent.txt"), 0},
      {"", 0},
      {directory.Path("missing/data.txt"), 3},
      {directory.Path("there.txt/data.txt"), 3},
      {directory.Path(""), 5},
  };
  for (const Case& test : cases) EXPECT_EQ(AppendingStatus(test.name), test.status) << test.name;
  EXPECT_FALSE(directory.Exists("absent.txt"));
  EXPECT_EQ(directory.Read("there.txt"), "x");
}

}  // namespace
