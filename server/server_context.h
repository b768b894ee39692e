#pragma once
// What a request's handling needs, one of each for the server process: the
// database, its committer, the page's files, the limits and the results'
// figures as last read.

#include <string>

#include "server/committer.h"
#include "server/rate_limit.h"
#include "server/results.h"
#include "server/site.h"
#include "server/store.h"

namespace server {

struct Limits {
  double games_per_second_a_player = 2;
  double game_burst_a_player = 10;
  double games_per_second_an_address = 20;
  double game_burst_an_address = 100;
  double requests_per_second_an_address = 100;
  double request_burst_an_address = 400;
};

struct ServerContext {
  ServerContext(Store& store, Committer& committer, Site site, const Limits& limits,
                bool behind_proxy)
      : store(store),
        committer(committer),
        site(std::move(site)),
        player_games(limits.games_per_second_a_player, limits.game_burst_a_player),
        address_games(limits.games_per_second_an_address, limits.game_burst_an_address),
        address_requests(limits.requests_per_second_an_address, limits.request_burst_an_address),
        behind_proxy(behind_proxy) {}

  Store& store;
  Committer& committer;
  const Site site;
  RateLimiter player_games;
  RateLimiter address_games;
  RateLimiter address_requests;
  ResultsCache results;
  // The client's address is the last of X-Forwarded-For when the connection
  // comes from the machine itself (a reverse proxy on it).
  const bool behind_proxy;
};

}  // namespace server
