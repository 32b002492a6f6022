// Replacing a small file whole or not at all (the defaults file).
#pragma once

#include <source_location>
#include <string_view>

// Puts `content` under `name` (its first 79 bytes, as every file name is cut): the bytes
// go to a new file beside it, created afresh (never opened through a link), are flushed
// to storage, and the new file is then renamed over `name`. A failure stops the program
// through RuntimeErrorStop with its status and removes the new file, so a file already
// called `name` stays as it was. A replaced file keeps its permissions; one that may not
// be written is refused as opening it for writing would be.
void WriteFileWhole(std::string_view name, std::string_view content,
                    const std::source_location& where = std::source_location::current());
