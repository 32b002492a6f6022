// The journal that makes an append crash-safe. Before a block goes to a file, a small
// journal beside it (the file's name and ".journal") records what the file was and
// what is about to be added: the file's length, where the new bytes start (before
// trailing end-of-file padding, which they replace), the bytes they replace, and the
// new bytes' length and checksum. It is on stable storage before the file is touched
// and removed once the file is. A journal still there later tells how to finish the
// append (the new bytes are all there: keep them) or undo it (put the file back as the
// journal describes it).
//
// Layout, text lines ended by LF: "varno append journal", "length N", "append-at N",
// "block N", "checksum X", "restore HEX", "header HEX", "sum X"; numbers in decimal,
// X sixteen hexadecimal digits, HEX two hexadecimal digits a byte. The last line is the
// checksum of every byte before it, so a journal cut short by a crash is never taken
// for a whole one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct AppendRecord {
  long long length = 0;     // the file's length before the append
  long long appendAt = 0;   // where the new bytes start; at most `length`
  long long blockLength = 0;
  std::uint64_t checksum = 0;  // of the new bytes
  std::string restored;     // the bytes from appendAt to length that the new bytes replace
  std::string header;       // the new block's first line, to name it to the user
};

// What a file at the journal's name holds.
enum class JournalKind : std::uint8_t {
  Absent,   // no file there
  Whole,    // a journal written to its end
  Torn,     // the start of a journal (empty, or cut short before its last line)
  Foreign,  // something else: never read as a journal, never removed
};

// The journal's name for the file `path`.
std::string JournalName(std::string_view path);

// A checksum of `bytes` that tells a torn or stale block from the one written.
std::uint64_t BlockChecksum(std::string_view bytes);

// The journal's bytes for `record`.
std::string JournalText(const AppendRecord& record);

// Reads the journal text `text` into `record` when it is whole.
JournalKind ParseJournal(std::string_view text, AppendRecord& record);
