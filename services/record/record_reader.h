#pragma once
// Reading a whole record file back: its games in order, and the lines that
// could not be taken as games.

#include <string>
#include <string_view>
#include <vector>

#include "services/record/record_format.h"

namespace record {

enum class ReadStatus : uint8_t {
  read,        // the file was read (it may hold no games)
  missing,     // there is no file at the path
  unreadable,  // the file is there but cannot be read; `error` says why
};

struct RecordRead {
  ReadStatus status = ReadStatus::read;
  std::string error;
  std::vector<GameLine> games;
  std::vector<SessionDeclaration> sessions;  // in the order declared
  int damaged_lines = 0;                     // lines that are not games, headers or blank
  int newer_lines = 0;                       // games in a later format than this program reads
};

RecordRead read_record(const std::string& path);

// The same from a record's whole text (a record kept in the machine's own
// store, or a file that came as text): always `read`.
RecordRead read_record_text(std::string_view text);

}  // namespace record
