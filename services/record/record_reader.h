#pragma once
// Reading a record back, line by line in one pass (read_record_lines), or
// whole: its games in order, and the lines that could not be taken as games.

#include <cstdint>
#include <functional>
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

// Each line of a record with its number, from 1; a line longer than
// longest_line is damaged.
using LineTaker = std::function<void(int64_t number, const ParsedLine& line)>;

// Reads the file at `path`, handing each line to `take`; why it could not
// in `error`.
ReadStatus read_record_lines(const std::string& path, const LineTaker& take, std::string& error);
// The same from a record's whole text.
void read_text_lines(std::string_view text, const LineTaker& take);

struct RecordRead {
  ReadStatus status = ReadStatus::read;
  std::string error;
  std::vector<GameLine> games;
  std::vector<int64_t> game_line_numbers;    // each game's line in the file, from 1
  std::vector<SessionDeclaration> sessions;  // in the order declared
  std::vector<int64_t> session_line_numbers;
  int damaged_lines = 0;  // lines that are not games, headers or blank
  std::vector<int64_t> damaged_line_numbers;
  int newer_lines = 0;  // games in a later format than this program reads
};

RecordRead read_record(const std::string& path);

// The same from a record's whole text (a record kept in the machine's own
// store, or a file that came as text): always `read`.
RecordRead read_record_text(std::string_view text);

}  // namespace record
