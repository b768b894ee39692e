#include "services/record/record_format.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <optional>
#include <vector>

namespace record {
namespace {

constexpr int column_count = 8;
constexpr int end_value = 200;
constexpr std::string_view up_text = "up";
constexpr std::string_view down_text = "down";
constexpr std::string_view win_text = "win";
constexpr std::string_view lose_text = "lose";

std::vector<std::string_view> split_columns(std::string_view text) {
  std::vector<std::string_view> columns;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    columns.push_back(text.substr(start, comma - start));
    if (comma == std::string_view::npos) return columns;
    start = comma + 1;
  }
}

// A whole number written only with digits (and a leading '-' when allowed).
std::optional<int64_t> whole_number(std::string_view text, bool may_be_negative = false) {
  if (text.empty() || (text[0] == '-' && !may_be_negative)) return {};
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return {};
  return value;
}

// A field of exactly `digits` digits.
std::optional<int> fixed_digits(std::string_view text, size_t digits) {
  if (text.size() != digits) return {};
  const std::optional<int64_t> value = whole_number(text);
  if (!value) return {};
  return static_cast<int>(*value);
}

// "YYYY-MM-DD HH:MM:SS", a real date and time.
std::optional<LocalTime> parse_time(std::string_view text) {
  if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != ' ' || text[13] != ':' ||
      text[16] != ':')
    return {};
  const auto year = fixed_digits(text.substr(0, 4), 4);
  const auto month = fixed_digits(text.substr(5, 2), 2);
  const auto day = fixed_digits(text.substr(8, 2), 2);
  const auto hour = fixed_digits(text.substr(11, 2), 2);
  const auto minute = fixed_digits(text.substr(14, 2), 2);
  const auto second = fixed_digits(text.substr(17, 2), 2);
  if (!year || !month || !day || !hour || !minute || !second) return {};
  const std::chrono::year_month_day date{std::chrono::year(*year),
                                         std::chrono::month(static_cast<unsigned>(*month)),
                                         std::chrono::day(static_cast<unsigned>(*day))};
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 60) return {};
  return LocalTime{*year, *month, *day, *hour, *minute, *second};
}

// Seconds with up to three decimals, as milliseconds.
std::optional<int64_t> parse_seconds(std::string_view text) {
  const size_t point = text.find('.');
  const std::optional<int64_t> whole = whole_number(text.substr(0, point));
  if (!whole || *whole > INT64_MAX / 1000 - 1) return {};
  int64_t milliseconds = *whole * 1000;
  if (point == std::string_view::npos) return milliseconds;
  const std::string_view fraction = text.substr(point + 1);
  if (fraction.empty() || fraction.size() > 3) return {};
  const std::optional<int64_t> decimals = whole_number(fraction);
  if (!decimals) return {};
  int64_t scale = 1;
  for (size_t i = fraction.size(); i < 3; ++i) scale *= 10;
  return milliseconds + *decimals * scale;
}

std::optional<GameLine> parse_game(const std::vector<std::string_view>& columns) {
  if (columns.size() != column_count) return {};
  GameLine game;
  const std::optional<LocalTime> time = parse_time(columns[1]);
  if (!time) return {};
  game.time = *time;
  if (columns[2] != up_text && columns[2] != down_text) return {};
  game.chosen = columns[2] == up_text ? Direction::up : Direction::down;
  const std::optional<int64_t> end = whole_number(columns[3], true);
  if (!end || (*end != end_value && *end != -end_value)) return {};
  game.end = static_cast<int>(*end);
  if (columns[4] != win_text && columns[4] != lose_text) return {};
  game.won = columns[4] == win_text;
  // The verdict follows from the choice and the end.
  if (game.won != ((game.chosen == Direction::up) == (game.end == end_value))) return {};
  // A walk reaches an end in no fewer than 200 steps, and in an even number.
  const std::optional<int64_t> steps = whole_number(columns[5]);
  if (!steps || *steps < end_value || *steps % 2 != 0) return {};
  game.steps = *steps;
  const std::optional<int64_t> milliseconds = parse_seconds(columns[6]);
  if (!milliseconds) return {};
  game.walk_milliseconds = *milliseconds;
  const std::optional<int64_t> pace = whole_number(columns[7]);
  if (!pace || *pace > INT32_MAX) return {};
  game.pace = static_cast<int>(*pace);
  return game;
}

bool is_blank(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

}  // namespace

std::string format_line(const GameLine& game) {
  const LocalTime& t = game.time;
  char text[160];
  std::snprintf(
      text, sizeof text, "%d,%04d-%02d-%02d %02d:%02d:%02d,%s,%d,%s,%lld,%lld.%03lld,%d\n",
      format_version, t.year, t.month, t.day, t.hour, t.minute, t.second,
      game.chosen == Direction::up ? "up" : "down", game.end, game.won ? "win" : "lose",
      static_cast<long long>(game.steps), static_cast<long long>(game.walk_milliseconds / 1000),
      static_cast<long long>(game.walk_milliseconds % 1000), game.pace);
  return text;
}

ParsedLine parse_line(std::string_view text) {
  if (text.ends_with('\r')) text.remove_suffix(1);
  if (is_blank(text)) return {LineKind::blank, {}, {}};
  if (text.starts_with("version,")) return {LineKind::header, {}, {}};
  const std::vector<std::string_view> columns = split_columns(text);
  const std::optional<int64_t> version = whole_number(columns[0]);
  if (!version || *version < format_version) return {LineKind::damaged, {}, {}};
  if (*version > format_version) return {LineKind::newer, {}, {}};
  const std::optional<GameLine> game = parse_game(columns);
  if (!game) return {LineKind::damaged, {}, {}};
  return {LineKind::game, *game, {}};
}

}  // namespace record
