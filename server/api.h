#pragma once
// The experiment's interface (protocol.h): a session declared, a game played.

#include <string_view>

#include "server/http_types.h"
#include "server/server_context.h"

namespace server {

// POST /api/sessions: declares a session of the player's.
void declare_session(ServerContext& context, const Request& request, std::string_view address,
                     const Respond& respond);
// POST /api/games: draws the game's walk from the kernel's random bytes,
// works out its end, commits it, and only then answers with its seed.
void play_game(ServerContext& context, const Request& request, std::string_view address,
               Respond respond);
// GET /api/experiment: what a page or client needs to know that this is the
// shared experiment.
Response experiment_answer();

}  // namespace server
