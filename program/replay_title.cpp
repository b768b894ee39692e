/*
 * Puts a recorded game's number, choice and local time into one line of text, with the time cut to
 * the minute.
 */
#include "program/replay_title.h"

#include <cstdio>

#include "services/record/chance_words.h"

namespace program {

std::string replay_title(int64_t number, const record::GameLine& line) {
  char when[40];
  const record::LocalTime& t = line.time;
  std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d", t.year, t.month, t.day, t.hour,
                t.minute);
  // A direction other than down reads as up.
  const char* chosen = line.chosen == record::Direction::down ? "down" : "up";
  return "Mind-Nudge - replay of game " + record::grouped(number) + ", chose " + chosen + ", " +
         when;
}

}  // namespace program
