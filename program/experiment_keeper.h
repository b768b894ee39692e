#pragma once
// The run's declared session played in the shared experiment
// (--experiment=URL): the session is declared to the server too, and each
// of its games asks the server for its seed at its answer; the server commits
// the game before it answers, and the game shows the seed's walk, its line in
// the local record as well. A game the server cannot be asked for is played
// as practice, said on standard error and in the window's title; a game whose
// answer came too late takes its place in the session before the next.

#include <string>

namespace program {

// Declares the run's session of `games` (just declared to the record) at the
// server of `url`, and makes the game's declared games ask it. On the
// program thread, before the game starts.
void play_in_experiment(const std::string& url, int games);

}  // namespace program
