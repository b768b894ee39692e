#include "services/record/record.h"

#include <algorithm>
#include <cstdio>
#include <ctime>

#include "platform/platform.h"
#include "services/clock_random/pace.h"
#include "services/record/record_file.h"
#include "services/record/record_place.h"

namespace record {
namespace {

enum class Keeping : uint8_t { off, default_file, named_file, platform_store };

struct Session {
  Keeping keeping = Keeping::off;
  std::string named_path;
  SessionTally tally;
  uint64_t walk_start = 0;  // steady nanoseconds; the walk is timed holds included
  bool warned = false;
};

Session session;

LocalTime local_time_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

// What a warning calls the place where the record is kept.
constexpr const char* store_name = "the machine's record store";

void warn_once(const std::string& path, const std::string& reason) {
  if (session.warned) return;
  session.warned = true;
  std::fprintf(stderr,
               "mind-nudge: warning: the game could not be recorded in %s (%s); play goes on, "
               "and this warning is not repeated\n",
               path.empty() ? "the default place" : path.c_str(), reason.c_str());
}

// Adds `text` to the record's file at `path`, or to the store when the
// record is kept there; returns why not, or an empty text.
std::string append(const std::string& path, const std::string& text) {
  if (session.keeping == Keeping::platform_store)
    return platform::append_to_record_store(std::string(header_line) + "\n", text);
  return append_line(path, text);
}

// The file to append to, with its directories made; empty after a warning.
std::string record_file() {
  if (session.keeping == Keeping::named_file) return session.named_path;
  const PlaceFound place = default_record_file();
  if (place.path.empty()) {
    warn_once({}, place.error);
    return {};
  }
  if (std::string error = make_record_directories(place.path); !error.empty()) {
    warn_once(place.path, error);
    return {};
  }
  return place.path;
}

void append_game(const FinishedGame& game) {
  if (session.keeping == Keeping::off) return;
  const std::string path = session.keeping == Keeping::platform_store ? store_name : record_file();
  if (path.empty()) return;
  const uint64_t walk_nanoseconds = platform::steady_nanoseconds() - session.walk_start;
  GameLine line;
  line.time = local_time_now();
  line.chosen = game.chosen;
  line.end = game.end;
  line.won = game.won;
  line.steps = game.steps;
  line.walk_milliseconds = static_cast<int64_t>(walk_nanoseconds / 1'000'000);
  line.pace = clock_random::pace();
  if (std::string error = append(path, format_line(line)); !error.empty()) warn_once(path, error);
}

}  // namespace

void keep_nowhere() {
  session.keeping = Keeping::off;
}
void keep_in_default_file() {
  session.keeping = Keeping::default_file;
}
void keep_in(std::string path) {
  session.keeping = Keeping::named_file;
  session.named_path = std::move(path);
}
void keep_in_platform_store() {
  session.keeping = Keeping::platform_store;
}

void walk_started() {
  session.walk_start = platform::steady_nanoseconds();
}

void game_finished(const FinishedGame& game) {
  ++session.tally.games;
  if (game.won) ++session.tally.wins;
  platform::set_title(title_text(session.tally));
  append_game(game);
}

const SessionTally& session_tally() {
  return session.tally;
}

std::string title_text(const SessionTally& tally) {
  return "Mind-Nudge - " + std::to_string(tally.wins) + " of " + std::to_string(tally.games) +
         " won";
}

void reset_session() {
  session = Session{};
}

}  // namespace record
