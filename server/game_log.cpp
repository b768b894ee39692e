/*
 * Writes a game's row as a line of text, chains its hash to the row before, and reads such a line
 * back. The hash and the CSV line share row_content, so a change to its fields or their order
 * changes the hashes of the rows. Reading checks the form and range of the fields but does not
 * work out the hash, which needs the previous row's.
 */
#include "server/game_log.h"

#include <charconv>
#include <vector>

#include "server/sha256.h"
#include "services/record/record_format.h"

namespace server {
namespace {

bool all_hex(std::string_view text) {
  for (const char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool is_hex_of_length(std::string_view text, size_t length) {
  return text.size() == length && all_hex(text);
}

// A whole number of decimal digits (a leading '-' where `negative_allowed`),
// without leading zeros, that fits in an int64_t.
std::optional<int64_t> whole_number(std::string_view text, bool negative_allowed = false) {
  std::string_view digits = text;
  if (negative_allowed && !digits.empty() && digits[0] == '-') digits.remove_prefix(1);
  if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) return std::nullopt;
  // A '-' is caught here unless it was allowed and taken off above.
  for (const char c : digits)
    if (c < '0' || c > '9') return std::nullopt;
  int64_t value = 0;
  // Reads `text`, sign included, so "-200" gives -200; a number too large for int64_t is reported
  // as an error.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// "2027-01-02T20:33:13.123Z"
bool is_utc_time(std::string_view text) {
  static constexpr std::string_view form = "dddd-dd-ddTdd:dd:dd.dddZ";
  if (text.size() != form.size()) return false;
  for (size_t i = 0; i < form.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    // A 'd' in the form stands for one digit, and other characters must match exactly. This tests
    // the shape, not whether the date exists.
    if (form[i] == 'd' ? !digit : text[i] != form[i]) return false;
  }
  return true;
}

bool is_generator_name(std::string_view text) {
  if (text.empty() || text.size() > 32) return false;
  for (const char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  return true;
}

std::vector<std::string_view> split_commas(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (;;) {
    const size_t comma = line.find(',', start);
    // Empty fields are kept, so "a,,b" gives three and an empty line gives one; the count of 13
    // relies on this. The views point into `line`.
    fields.push_back(line.substr(start, comma == std::string_view::npos ? comma : comma - start));
    if (comma == std::string_view::npos) return fields;
    start = comma + 1;
  }
}

}  // namespace

std::string_view choice_text(Choice choice) {
  return choice == Choice::up ? "up" : "down";
}

std::string_view verdict_text(bool won) {
  return won ? "win" : "lose";
}

std::string row_content(const GameRow& row) {
  std::string text = std::to_string(row.number);
  const auto add = [&text](std::string_view field) {
    text += ',';
    text += field;
  };
  add(row.time);
  add(row.player);
  add(choice_text(row.choice));
  add(row.seed);
  add(row.generator);
  add(std::to_string(row.end));
  add(std::to_string(row.steps));
  add(verdict_text(row.won));
  add(row.session);
  // Blank fields still get their commas, so a row has 12 fields here with or without a session,
  // and the hash makes the thirteenth.
  add(row.session.empty() ? "" : std::to_string(row.session_length));
  add(row.session.empty() ? "" : std::to_string(row.place));
  return text;
}

std::string chain_hash(std::string_view previous, const GameRow& row) {
  std::string hashed(previous);
  // The previous hash and the row are joined by a newline, so changing a row changes its own hash
  // and, through it, those that follow.
  hashed += '\n';
  hashed += row_content(row);
  return sha256_hex(hashed);
}

std::string csv_line(const GameRow& row) {
  return row_content(row) + "," + row.hash + "\n";
}

std::optional<GameRow> parse_csv_line(std::string_view line) {
  const std::vector<std::string_view> f = split_commas(line);
  if (f.size() != 13) return std::nullopt;
  GameRow row;
  const std::optional<int64_t> number = whole_number(f[0]);
  const std::optional<int64_t> end = whole_number(f[6], true);
  const std::optional<int64_t> steps = whole_number(f[7]);
  // A walk ends 200 up or down, and one that moves a single step at a time needs at least 200
  // steps to get there.
  if (!number || *number < 1 || !end || (*end != 200 && *end != -200) || !steps || *steps < 200)
    return std::nullopt;
  if (!is_utc_time(f[1]) || !is_hex_of_length(f[2], 32) || !is_hex_of_length(f[4], 64) ||
      !is_generator_name(f[5]) || !is_hex_of_length(f[12], 64))
    return std::nullopt;
  if (f[3] != "up" && f[3] != "down") return std::nullopt;
  if (f[8] != "win" && f[8] != "lose") return std::nullopt;
  row.number = *number;
  row.time = f[1];
  row.player = f[2];
  row.choice = f[3] == "up" ? Choice::up : Choice::down;
  row.seed = f[4];
  row.generator = f[5];
  row.end = static_cast<int>(*end);
  row.steps = *steps;
  row.won = f[8] == "win";
  row.hash = f[12];
  // The three session fields are either all blank or all filled.
  if (f[9].empty()) {
    if (!f[10].empty() || !f[11].empty()) return std::nullopt;
    return row;
  }
  const std::optional<int64_t> length = whole_number(f[10]);
  // Place and length are bounded as int64_t here, before they are narrowed to int.
  const std::optional<int64_t> place = whole_number(f[11]);
  if (!is_hex_of_length(f[9], 32) || !length || !place || *place < 1 || *place > *length ||
      *length > record::longest_session)
    return std::nullopt;
  row.session = f[9];
  row.session_length = static_cast<int>(*length);
  row.place = static_cast<int>(*place);
  return row;
}

std::string player_hash(std::string_view player_id) {
  // The fixed prefix makes this differ from a plain SHA-256 of the id. Changing it, or the cut to
  // 32 digits, would part players from the sessions stored under their old hash.
  std::string hashed = "mind-nudge player ";
  hashed += player_id;
  return sha256_hex(hashed).substr(0, 32);
}

}  // namespace server
