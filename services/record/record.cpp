#include "services/record/record.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "platform/files.h"
#include "platform/platform.h"
#include "services/clock_random/clock_random.h"
#include "services/clock_random/pace.h"
#include "services/clock_random/random_source.h"
#include "services/record/record_file.h"
#include "services/record/record_place.h"

namespace record {
namespace {

enum class Keeping : uint8_t { off, default_file, named_file };

struct Session {
  Keeping keeping = Keeping::off;
  std::string named_path;
  SessionTally tally;
  std::string session_id;   // the declared session's; empty when none was declared
  uint64_t walk_start = 0;  // steady nanoseconds; the walk is timed holds included
  bool warned = false;
  // The declared game whose walk is being shown, its line already kept.
  std::optional<GameLine> declared_game;
  std::string title_note;  // after the tally in the title; empty for none
};

Session session;

// The window's title now: the tally once a game is finished, and the note.
void show_title() {
  std::string title = session.tally.games == 0 ? "Mind-Nudge" : title_text(session.tally);
  if (!session.title_note.empty()) title += " - " + session.title_note;
  platform::set_title(title);
}

LocalTime local_time_now() {
  return platform::local_date_time();
}

// A paced game's line: the date from the system, the time of day from the
// clock the walk reads (the same on a real machine; a test's or a
// simulation's runs on its own), so that the walk's start tick and its
// line's time agree, and a session's answers come after the walks before.
LocalTime paced_time_now() {
  LocalTime now = platform::local_date_time();
  const platform::TimeOfDay clock = platform::time_of_day();
  now.hour = clock.hours;
  now.minute = clock.minutes;
  now.second = clock.seconds;
  return now;
}

void warn_once(const std::string& path, const std::string& reason) {
  if (session.warned) return;
  session.warned = true;
  std::fprintf(stderr,
               "mind-nudge: warning: the game could not be recorded in %s (%s); play goes on, "
               "and this warning is not repeated\n",
               path.empty() ? "the default place" : path.c_str(), reason.c_str());
}

// Adds `text` to the record's file at `path`; returns why not, or an empty
// text. Only a file the user named is followed through a link.
std::string append_to(const std::string& path, const std::string& text) {
  const Links links = session.keeping == Keeping::default_file ? Links::refused : Links::followed;
  return append_line(path, text, links);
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
  if (std::string error = unsafe_directories(place.path); !error.empty()) {
    warn_once(place.path, error);
    return {};
  }
  return place.path;
}

void append(const std::string& text) {
  if (session.keeping == Keeping::off) return;
  const std::string path = record_file();
  if (path.empty()) return;
  if (std::string error = append_to(path, text); !error.empty()) warn_once(path, error);
}

// An id that no other declaration shares, in this record or in another
// machine's merged with it: the local time to the second, the process and 32
// random bits.
std::string new_session_id(const LocalTime& t) {
  uint8_t bits[4] = {};
  if (!platform::random_bytes(bits, sizeof bits)) {
    const uint64_t now = platform::steady_nanoseconds();
    for (size_t i = 0; i < sizeof bits; ++i) bits[i] = static_cast<uint8_t>(now >> (8 * i));
  }
  char id[64];
  std::snprintf(id, sizeof id, "%04d%02d%02dT%02d%02d%02d-%ld-%02x%02x%02x%02x", t.year, t.month,
                t.day, t.hour, t.minute, t.second, platform::process_id(), bits[0], bits[1],
                bits[2], bits[3]);
  return id;
}

// The finished game's line: undeclared play.
GameLine game_line(const GameLine& game) {
  const uint64_t walk_nanoseconds = platform::steady_nanoseconds() - session.walk_start;
  GameLine line = game;
  line.pace = clock_random::pace();
  line.time = line.pace != 0 ? paced_time_now() : local_time_now();
  line.walk_milliseconds = static_cast<int64_t>(walk_nanoseconds / 1'000'000);
  // Only a paced walk of the generator can be replayed.
  if (!(game.clock.replayable && game.source == RandomSource::generator && line.pace != 0))
    line.clock = {};
  return line;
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

bool declare_session(int games) {
  SessionTally& tally = session.tally;
  if (!session.session_id.empty() && tally.session_played < tally.session_length) return false;
  SessionDeclaration declaration;
  declaration.time = local_time_now();
  declaration.session_id = new_session_id(declaration.time);
  declaration.session_length = std::clamp(games, 1, longest_session);
  declaration.pace = clock_random::pace();
  declaration.source = RandomSource::seeded;
  session.session_id = declaration.session_id;
  tally.session_length = declaration.session_length;
  tally.session_played = 0;
  append(format_line(declaration));
  return true;
}

std::optional<GameLine> declared_game_line(Direction chosen) {
  const SessionTally& tally = session.tally;
  if (session.session_id.empty() || tally.session_played >= tally.session_length) return {};
  GameLine line;
  line.pace = clock_random::pace();
  line.time = line.pace != 0 ? paced_time_now() : local_time_now();
  line.chosen = chosen;
  line.source = RandomSource::seeded;
  line.session_id = session.session_id;
  line.session_length = tally.session_length;
  line.session_game = tally.session_played + 1;
  line.clock.seed_low = static_cast<int>(clock_random::random_state().seed & 0xFF);
  return line;
}

void keep_line(const std::string& text) {
  append(text);
}

void declared_game_kept(const GameLine& line) {
  ++session.tally.session_played;
  session.declared_game = line;
}

void unshown_declared_game_kept() {
  ++session.tally.session_played;
}

void walk_started() {
  session.walk_start = platform::steady_nanoseconds();
}

void game_finished(const GameLine& game) {
  ++session.tally.games;
  if (game.won) ++session.tally.wins;
  show_title();
  if (const std::optional<GameLine> declared = std::exchange(session.declared_game, {})) {
    if (declared->end != game.end || declared->steps != game.steps)
      std::fputs("mind-nudge: warning: the walk shown did not end as its line says\n", stderr);
    return;
  }
  append(format_line(game_line(game)));
}

RandomSource walk_source() {
  return clock_random::seeded_walk_active() ? RandomSource::seeded : clock_random::random_source();
}

const SessionTally& session_tally() {
  return session.tally;
}

std::string title_text(const SessionTally& tally) {
  const std::string title =
      "Mind-Nudge - " + std::to_string(tally.wins) + " of " + std::to_string(tally.games) + " won";
  if (tally.session_length == 0) return title;
  const std::string length = std::to_string(tally.session_length);
  if (tally.session_played < tally.session_length)
    return title + " - session: " + std::to_string(tally.session_played) + " of " + length +
           " played";
  return title + " - session of " + length + " complete, practice from now";
}

void set_title_note(std::string note) {
  if (note == session.title_note) return;
  session.title_note = std::move(note);
  show_title();
}

void reset_session() {
  session = Session{};
}

}  // namespace record
