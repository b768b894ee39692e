#include "services/record/record.h"

#include <algorithm>
#include <cstdio>

#include "platform/files.h"
#include "platform/platform.h"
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
};

Session session;

LocalTime local_time_now() {
  return platform::local_date_time();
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

// The finished game's line, in the declared session while it lasts.
GameLine game_line(const FinishedGame& game) {
  const uint64_t walk_nanoseconds = platform::steady_nanoseconds() - session.walk_start;
  GameLine line;
  line.time = local_time_now();
  line.chosen = game.chosen;
  line.end = game.end;
  line.won = game.won;
  line.steps = game.steps;
  line.walk_milliseconds = static_cast<int64_t>(walk_nanoseconds / 1'000'000);
  line.pace = clock_random::pace();
  line.source = game.source;
  SessionTally& tally = session.tally;
  if (!session.session_id.empty() && tally.session_played < tally.session_length) {
    ++tally.session_played;
    line.session_id = session.session_id;
    line.session_length = tally.session_length;
    line.session_game = tally.session_played;
  }
  // Only a paced walk of the generator can be replayed.
  line.replayable =
      game.replayable && game.source == RandomSource::clock_generator && line.pace != 0;
  if (line.replayable) {
    line.start_tick = game.start_tick;
    line.start_phase = game.start_phase;
    line.seed_low = game.seed_low;
    line.rereads = game.rereads;
  }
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

void declare_session(int games) {
  SessionDeclaration declaration;
  declaration.time = local_time_now();
  declaration.session_id = new_session_id(declaration.time);
  declaration.session_length = std::clamp(games, 1, longest_session);
  declaration.pace = clock_random::pace();
  declaration.source = walk_source();
  session.session_id = declaration.session_id;
  session.tally.session_length = declaration.session_length;
  session.tally.session_played = 0;
  append(format_line(declaration));
}

void walk_started() {
  session.walk_start = platform::steady_nanoseconds();
}

void game_finished(const FinishedGame& game) {
  ++session.tally.games;
  if (game.won) ++session.tally.wins;
  const GameLine line = game_line(game);
  platform::set_title(title_text(session.tally));
  append(format_line(line));
}

RandomSource walk_source() {
  return clock_random::random_source() == clock_random::RandomSource::kernel
             ? RandomSource::kernel
             : RandomSource::clock_generator;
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

void reset_session() {
  session = Session{};
}

}  // namespace record
