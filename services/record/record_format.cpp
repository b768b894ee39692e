#include "services/record/record_format.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace record {
namespace {

constexpr size_t version_1_columns = 8;
constexpr size_t version_2_columns = 17;
constexpr size_t version_3_columns = 19;
constexpr int end_value = 200;
constexpr std::string_view up_text = "up";
constexpr std::string_view down_text = "down";
constexpr std::string_view win_text = "win";
constexpr std::string_view lose_text = "lose";
constexpr std::string_view game_text = "game";
constexpr std::string_view session_text = "session";
constexpr std::string_view clock_text = "clock";
constexpr std::string_view kernel_text = "kernel";
constexpr std::string_view seed_text = "seed";

// A line's columns, split at its commas: as many as a line of any version
// has, and one more that stands for any number beyond (never a line's).
class Columns {
 public:
  explicit Columns(std::string_view text) {
    size_t start = 0;
    for (size_t at = next_comma(text, 0); at < text.size(); at = next_comma(text, at + 1)) {
      columns_[count_++] = text.substr(start, at - start);
      if (count_ == columns_.size()) return;
      start = at + 1;
    }
    columns_[count_++] = text.substr(start);
  }
  size_t size() const { return count_; }
  std::string_view operator[](size_t column) const { return columns_[column]; }

 private:
  // The first comma at or after `from`, or the text's size: eight bytes at
  // a time, since a record's reader splits every line.
  static size_t next_comma(std::string_view text, size_t from) {
    constexpr uint64_t ones = 0x0101010101010101ULL, highs = 0x8080808080808080ULL;
    constexpr uint64_t commas = ones * ',';
    for (; from + 8 <= text.size(); from += 8) {
      uint64_t word = 0;
      std::memcpy(&word, text.data() + from, 8);
      const uint64_t x = word ^ commas;
      // A byte of x is 0 exactly where a comma is; the lowest such byte
      // sets its high bit here first (the bytes are little-endian in order).
      const uint64_t found = (x - ones) & ~x & highs;
      if (found != 0) return from + static_cast<size_t>(__builtin_ctzll(found) / 8);
    }
    for (; from < text.size(); ++from)
      if (text[from] == ',') return from;
    return text.size();
  }

  std::array<std::string_view, version_3_columns + 1> columns_;
  size_t count_ = 0;
};

// A whole number written only with digits (and a leading '-' when allowed).
// Digit by digit: a record's reader reads a dozen numbers a line.
[[gnu::always_inline]] inline std::optional<int64_t> whole_number(std::string_view text,
                                                                  bool may_be_negative = false) {
  const bool negative = !text.empty() && text[0] == '-';
  if (negative && !may_be_negative) return {};
  const std::string_view digits = text.substr(negative ? 1 : 0);
  if (digits.empty()) return {};
  // Counted below zero, whose range holds INT64_MIN too; 18 digits never
  // overflow.
  int64_t value = 0;
  const bool may_overflow = digits.size() > 18;
  for (const char c : digits) {
    if (c < '0' || c > '9') return {};
    if (!may_overflow) {
      value = value * 10 - (c - '0');
    } else if (__builtin_mul_overflow(value, 10, &value) ||
               __builtin_sub_overflow(value, c - '0', &value)) {
      return {};
    }
  }
  if (negative) return value;
  if (value == INT64_MIN) return {};
  return -value;
}

// A whole number from `lowest` to `highest`.
std::optional<int> bounded_number(std::string_view text, int lowest, int highest) {
  const std::optional<int64_t> value = whole_number(text, lowest < 0);
  if (!value || *value < lowest || *value > highest) return {};
  return static_cast<int>(*value);
}

// A field of exactly `digits` digits.
std::optional<int> fixed_digits(std::string_view text, size_t digits) {
  // Leading zeros are needed to fill the width: for two digits "07" gives 7, while "7" is refused.
  if (text.size() != digits) return {};
  const std::optional<int64_t> value = whole_number(text);
  if (!value) return {};
  return static_cast<int>(*value);
}

// "YYYY-MM-DD HH:MM:SS", a real date and time.
std::optional<LocalTime> parse_time(std::string_view text) {
  // The length is tested first, so that the fixed positions after it exist.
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
  // ok() refuses days the calendar lacks, such as 30 February. Second 60 is let through for a leap
  // second.
  if (!date.ok() || *hour > 23 || *minute > 59 || *second > 60) return {};
  return LocalTime{*year, *month, *day, *hour, *minute, *second};
}

// Seconds with up to three decimals, as milliseconds.
std::optional<int64_t> parse_seconds(std::string_view text) {
  const size_t point = text.find('.');
  const std::optional<int64_t> whole = whole_number(text.substr(0, point));
  // The limit leaves room for the multiplication by 1000 and for up to 999 milliseconds added
  // below, so neither can overflow.
  if (!whole || *whole > INT64_MAX / 1000 - 1) return {};
  int64_t milliseconds = *whole * 1000;
  if (point == std::string_view::npos) return milliseconds;
  const std::string_view fraction = text.substr(point + 1);
  if (fraction.empty() || fraction.size() > 3) return {};
  const std::optional<int64_t> decimals = whole_number(fraction);
  if (!decimals) return {};
  int64_t scale = 1;
  // The scale makes up for missing decimals: "12.5" has one digit, so the scale is 100 and the
  // result 12,500; "12.05" has two, so 5 counts ten times and gives 12,050.
  for (size_t i = fraction.size(); i < 3; ++i) scale *= 10;
  return milliseconds + *decimals * scale;
}

// The columns of a game's outcome from `first` on: chosen, end, verdict, steps,
// walk_seconds and pace, the same in every version.
bool parse_outcome(const Columns& columns, size_t first, GameLine& game) {
  const std::string_view chosen = columns[first];
  if (chosen != up_text && chosen != down_text) return false;
  game.chosen = chosen == up_text ? Direction::up : Direction::down;
  const std::optional<int64_t> end = whole_number(columns[first + 1], true);
  if (!end || (*end != end_value && *end != -end_value)) return false;
  game.end = static_cast<int>(*end);
  const std::string_view verdict = columns[first + 2];
  if (verdict != win_text && verdict != lose_text) return false;
  game.won = verdict == win_text;
  // The verdict follows from the choice and the end.
  if (game.won != ((game.chosen == Direction::up) == (game.end == end_value))) return false;
  // A walk reaches an end in no fewer than 200 steps, and in an even number.
  const std::optional<int64_t> steps = whole_number(columns[first + 3]);
  if (!steps || *steps < end_value || *steps % 2 != 0) return false;
  game.steps = *steps;
  const std::optional<int64_t> milliseconds = parse_seconds(columns[first + 4]);
  if (!milliseconds) return false;
  game.walk_milliseconds = *milliseconds;
  const std::optional<int> pace = bounded_number(columns[first + 5], 0, INT32_MAX);
  if (!pace) return false;
  game.pace = *pace;
  return true;
}

std::optional<GameLine> parse_version_1(const Columns& columns) {
  if (columns.size() != version_1_columns) return {};
  GameLine game;
  const std::optional<LocalTime> time = parse_time(columns[1]);
  if (!time || !parse_outcome(columns, 2, game)) return {};
  game.time = *time;
  return game;
}

std::optional<RandomSource> parse_source(std::string_view text, int version) {
  if (text == clock_text) return RandomSource::generator;
  if (text == kernel_text) return RandomSource::kernel;
  if (text == seed_text && version >= 3) return RandomSource::seeded;
  return {};
}

// The characters of a session id: letters, digits and '-'.
constexpr std::array<bool, 256> id_characters = [] {
  std::array<bool, 256> allowed{};
  for (int c = 0; c < 256; ++c)
    allowed[static_cast<size_t>(c)] =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
  return allowed;
}();

bool is_session_id(std::string_view text) {
  if (text.empty() || text.size() > longest_session_id) return false;
  for (const char c : text)
    if (!id_characters[static_cast<unsigned char>(c)]) return false;
  return true;
}

// "step:tick:phase" items joined by ';', at most most_rereads; whether they
// could come from the walk is the replay data's check.
std::optional<std::vector<ClockReread>> parse_rereads(std::string_view text) {
  std::vector<ClockReread> rereads;
  if (text.empty()) return rereads;
  size_t start = 0;
  for (;;) {
    const size_t semicolon = text.find(';', start);
    const std::string_view item = text.substr(start, semicolon - start);
    const size_t first_colon = item.find(':');
    const size_t second_colon = item.find(':', first_colon + 1);
    if (first_colon == std::string_view::npos || second_colon == std::string_view::npos ||
        rereads.size() == most_rereads)
      return {};
    const std::optional<int64_t> step = whole_number(item.substr(0, first_colon));
    const std::optional<int64_t> tick =
        whole_number(item.substr(first_colon + 1, second_colon - first_colon - 1));
    const std::optional<int64_t> phase = whole_number(item.substr(second_colon + 1));
    if (!step || !tick || !phase) return {};
    rereads.push_back({*step, {*tick, *phase}});
    if (semicolon == std::string_view::npos) return rereads;
    start = semicolon + 1;
  }
}

// The session columns (id, length, place) of a game: all empty for
// undeclared play, or an id with the place within the declared length.
bool parse_session_of_game(const Columns& columns, GameLine& game) {
  if (columns[10].empty()) return columns[11].empty() && columns[12].empty();
  if (!is_session_id(columns[10])) return false;
  const std::optional<int> length = bounded_number(columns[11], 1, longest_session);
  if (!length) return false;
  const std::optional<int> place = bounded_number(columns[12], 1, *length);
  if (!place) return false;
  game.session_id = std::string(columns[10]);
  game.session_length = *length;
  game.session_game = *place;
  return true;
}

// The replay columns of a game of the generator or the kernel: all empty for
// a game that cannot be replayed; only a paced game of the generator can be,
// with data that a walk of its steps at its pace could have read.
bool parse_replay(const Columns& columns, GameLine& game) {
  if (columns[13].empty()) return columns[14].empty() && columns[15].empty() && columns[16].empty();
  if (game.source != RandomSource::generator || game.pace == 0) return false;
  const std::optional<int64_t> tick = whole_number(columns[13]);
  const std::optional<int64_t> phase = whole_number(columns[14]);
  const std::optional<int> seed_low = bounded_number(columns[15], 0, 255);
  if (!tick || !phase || !seed_low) return false;
  std::optional<std::vector<ClockReread>> rereads = parse_rereads(columns[16]);
  if (!rereads) return false;
  game.clock = {true, {*tick, *phase}, *seed_low, std::move(*rereads)};
  return clock_random::replay_data_fit(game.clock, game.pace, game.steps);
}

// A seeded game's columns: the generator's byte, the seed and its generator;
// no tick, phase or re-reads (its walk is its seed's). Every other game leaves
// the seed's columns empty.
bool parse_seeded(const Columns& columns, GameLine& game) {
  if (game.source != RandomSource::seeded)
    return columns.size() < version_3_columns || (columns[17].empty() && columns[18].empty());
  if (!columns[13].empty() || !columns[14].empty() || !columns[16].empty()) return false;
  const std::optional<int> seed_low = bounded_number(columns[15], 0, 255);
  const std::optional<clock_random::WalkSeed> seed = clock_random::parse_seed(columns[17]);
  if (!seed_low || !seed || columns[18] != clock_random::seeded_generator_name) return false;
  game.clock.seed_low = *seed_low;
  game.seed = *seed;
  return true;
}

std::optional<GameLine> parse_game(const Columns& columns, int version) {
  GameLine game;
  const std::optional<RandomSource> source = parse_source(columns[9], version);
  if (!source || !parse_outcome(columns, 3, game)) return {};
  game.source = *source;
  if (!parse_session_of_game(columns, game) || !parse_seeded(columns, game)) return {};
  if (game.source != RandomSource::seeded && !parse_replay(columns, game)) return {};
  return game;
}

// A declaration leaves the columns of a game's outcome, its place and its
// replay empty; a seeded session's names its games' generator.
std::optional<SessionDeclaration> parse_declaration(const Columns& columns, int version) {
  for (const size_t empty : {3, 4, 5, 6, 7, 12, 13, 14, 15, 16})
    if (!columns[empty].empty()) return {};
  SessionDeclaration declaration;
  const std::optional<int> pace = bounded_number(columns[8], 0, INT32_MAX);
  const std::optional<RandomSource> source = parse_source(columns[9], version);
  if (version >= 3 &&
      (!columns[17].empty() ||
       columns[18] != (source == RandomSource::seeded ? clock_random::seeded_generator_name
                                                      : std::string_view())))
    return {};
  const std::optional<int> length = bounded_number(columns[11], 1, longest_session);
  if (!pace || !source || !is_session_id(columns[10]) || !length) return {};
  declaration.pace = *pace;
  declaration.source = *source;
  declaration.session_id = std::string(columns[10]);
  declaration.session_length = *length;
  return declaration;
}

// A line of version 2 or 3: the same columns, version 3 with the seed's two after them.
ParsedLine parse_columns(const Columns& columns, int version) {
  ParsedLine parsed;
  if (columns.size() != (version == 2 ? version_2_columns : version_3_columns)) return parsed;
  const std::optional<LocalTime> time = parse_time(columns[1]);
  if (!time) return parsed;
  if (columns[2] == game_text) {
    if (std::optional<GameLine> game = parse_game(columns, version)) {
      parsed.kind = LineKind::game;
      parsed.game = std::move(*game);
      parsed.game.time = *time;
    }
  } else if (columns[2] == session_text) {
    if (std::optional<SessionDeclaration> declaration = parse_declaration(columns, version)) {
      parsed.kind = LineKind::session;
      parsed.declaration = std::move(*declaration);
      parsed.declaration.time = *time;
    }
  }
  return parsed;
}

const char* source_text(RandomSource source) {
  switch (source) {
    case RandomSource::kernel:
      return kernel_text.data();
    case RandomSource::seeded:
      return seed_text.data();
    case RandomSource::generator:
      break;
  }
  return clock_text.data();
}

bool is_blank(std::string_view text) {
  return text.find_first_not_of(" \t") == std::string_view::npos;
}

// Whether the game's replay data follow the rules that parse_replay checks.
bool replay_fits(const GameLine& game) {
  return game.clock.replayable && game.source == RandomSource::generator && game.pace > 0 &&
         game.clock.rereads.size() <= most_rereads &&
         clock_random::replay_data_fit(game.clock, game.pace, game.steps);
}

// The replay's four columns and the seed's two, each with its comma before it.
std::string walk_columns(const GameLine& game) {
  if (game.source == RandomSource::seeded)
    return ",,," + std::to_string(game.clock.seed_low) + ",," + clock_random::seed_text(game.seed) +
           ',' + std::string(clock_random::seeded_generator_name);
  if (!replay_fits(game)) return ",,,,,,";
  const clock_random::WalkClockData& clock = game.clock;
  std::string text = ',' + std::to_string(clock.start.tick) + ',' +
                     std::to_string(clock.start.phase) + ',' + std::to_string(clock.seed_low) + ',';
  for (size_t i = 0; i < clock.rereads.size(); ++i) {
    const ClockReread& reread = clock.rereads[i];
    if (i != 0) text += ';';
    text += std::to_string(reread.step) + ':' + std::to_string(reread.read.tick) + ':' +
            std::to_string(reread.read.phase);
  }
  return text + ",,";
}

}  // namespace

std::string format_line(const GameLine& game) {
  const LocalTime& t = game.time;
  char text[256];
  std::snprintf(
      text, sizeof text, "%d,%04d-%02d-%02d %02d:%02d:%02d,game,%s,%d,%s,%lld,%lld.%03lld,%d,%s,",
      format_version, t.year, t.month, t.day, t.hour, t.minute, t.second,
      direction_text(game.chosen), game.end, verdict_text(game.won),
      static_cast<long long>(game.steps), static_cast<long long>(game.walk_milliseconds / 1000),
      static_cast<long long>(game.walk_milliseconds % 1000), game.pace, source_text(game.source));
  std::string line = text;
  if (game.session_id.empty()) {
    line += ",,";
  } else {
    line += game.session_id + ',' + std::to_string(game.session_length) + ',' +
            std::to_string(game.session_game);
  }
  return line + walk_columns(game) + '\n';
}

std::string format_line(const SessionDeclaration& declaration) {
  const LocalTime& t = declaration.time;
  char text[256];
  std::snprintf(
      text, sizeof text, "%d,%04d-%02d-%02d %02d:%02d:%02d,session,,,,,,%d,%s,%s,%d,,,,,,,%s\n",
      format_version, t.year, t.month, t.day, t.hour, t.minute, t.second, declaration.pace,
      source_text(declaration.source), declaration.session_id.c_str(), declaration.session_length,
      declaration.source == RandomSource::seeded ? clock_random::seeded_generator_name.data() : "");
  return text;
}

ParsedLine parse_line(std::string_view text) {
  if (text.ends_with('\r')) text.remove_suffix(1);
  if (is_blank(text)) return {LineKind::blank, {}, {}};
  if (text.starts_with("version,")) return {LineKind::header, {}, {}};
  const Columns columns(text);
  const std::optional<int64_t> version = whole_number(columns[0]);
  if (!version || *version < 1) return {LineKind::damaged, {}, {}};
  if (*version > format_version) return {LineKind::newer, {}, {}};
  if (*version >= 2) return parse_columns(columns, static_cast<int>(*version));
  const std::optional<GameLine> game = parse_version_1(columns);
  if (!game) return {LineKind::damaged, {}, {}};
  return {LineKind::game, *game, {}};
}

const char* direction_text(Direction direction) {
  return (direction == Direction::up ? up_text : down_text).data();
}

const char* verdict_text(bool won) {
  return (won ? win_text : lose_text).data();
}

std::string time_text(const LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute, t.second);
  return text;
}

}  // namespace record
