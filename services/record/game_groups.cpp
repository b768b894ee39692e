/*
 * Sorts a record's games by pace and random source, and within each kind into practice and
 * sessions. Sessions are gathered from the declarations first, then from the games that name them,
 * and are judged against their declared length once every game is placed. Kinds stand in the order
 * in which the games first show them, followed by those that have declarations alone.
 */
#include "services/record/game_groups.h"

#include <map>

#include "services/record/chance_words.h"

namespace record {
namespace {

struct Session {
  GameKind kind;
  SessionGames games;
};

GameKind kind_of(const GameLine& game) {
  return {game.pace, game.source};
}

size_t kind_index(std::vector<KindGames>& kinds, const GameKind& kind) {
  for (size_t i = 0; i < kinds.size(); ++i)
    if (kinds[i].kind == kind) return i;
  kinds.push_back({kind, {}, {}});
  return kinds.size() - 1;
}

SessionState state_of(const SessionGames& session) {
  const auto played = static_cast<int64_t>(session.games.size());
  if (played == session.declared) return SessionState::completed;
  return played < session.declared ? SessionState::abandoned : SessionState::overfull;
}

}  // namespace

std::string kind_name(const GameKind& kind) {
  std::string name = kind.pace == 0
                         ? "Unpaced games"
                         : "Games at " + counted(kind.pace, "step", "steps") + " a second";
  if (kind.source == RandomSource::kernel) name += " from the kernel's random bytes";
  return name;
}

std::vector<KindGames> group_games(const RecordRead& read) {
  std::vector<Session> sessions;
  // Holds positions rather than pointers, because the vector may move its sessions as it grows.
  std::map<std::string, size_t> session_at;
  for (const SessionDeclaration& declaration : read.sessions) {
    // The first declaration of an id counts; a repeated one is passed over.
    if (session_at.contains(declaration.session_id)) continue;
    session_at[declaration.session_id] = sessions.size();
    sessions.push_back({{declaration.pace, declaration.source},
                        {declaration.session_id, declaration.session_length, {}, {}}});
  }
  std::vector<KindGames> kinds;
  for (const GameLine& game : read.games) {
    const Outcome outcome{game.chosen, game.won};
    if (game.session_id.empty()) {
      kinds[kind_index(kinds, kind_of(game))].practice.push_back(outcome);
      continue;
    }
    auto [found, added] = session_at.try_emplace(game.session_id, sessions.size());
    // A session without a declaration takes its kind and length from its first game.
    if (added) sessions.push_back({kind_of(game), {game.session_id, game.session_length, {}, {}}});
    Session& session = sessions[found->second];
    // Called only to give the kind its place in the order; the session itself is added below.
    kind_index(kinds, session.kind);
    session.games.games.push_back(outcome);
  }
  for (Session& session : sessions) {
    // Needs the full count: of 20 declared games, 20 played is completed, 19 abandoned and 21
    // overfull.
    session.games.state = state_of(session.games);
    kinds[kind_index(kinds, session.kind)].sessions.push_back(std::move(session.games));
  }
  return kinds;
}

std::vector<Outcome> session_games(const KindGames& kind, SessionState state) {
  std::vector<Outcome> games;
  for (const SessionGames& session : kind.sessions)
    if (session.state == state)
      games.insert(games.end(), session.games.begin(), session.games.end());
  return games;
}

}  // namespace record
