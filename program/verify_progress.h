#pragma once
// How far a long --verify has come, on standard error when that is a
// terminal: once the replays have run for a second, "mind-nudge: checked
// 1,234 of 10,000 games" rewritten in place at most a few times a second,
// and cleared when they are over.

#include <cstdint>

namespace program {

// The replays of `games` games begin.
void begin_progress(int64_t games);
// `done` of them are replayed.
void show_progress(int64_t done);
// The replays are over: the line, if shown, is cleared.
void end_progress();

}  // namespace program
