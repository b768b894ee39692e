/*
 * Lets a session's lines through or turns them away, keeping just enough of what came before to
 * tell. Both entry points hash the session's id to a key, refuse the line if the closed set has
 * that key, then find the open session or create it from this line, so a game may come before its
 * declaration. When the played count reaches the declared length, the key moves from the open map
 * to the closed set.
 */
#include "services/record/session_book.h"

namespace record {
namespace {

// A power of two, and growth doubles it, because slot_of wraps by masking with the size less one.
constexpr size_t first_slots = 16;

uint64_t mixed(uint64_t value) {
  value ^= value >> 33;
  value *= 0xff51afd7ed558ccdULL;
  value ^= value >> 33;
  value *= 0xc4ceb9fe1a85ec53ULL;
  return value ^ (value >> 33);
}

// Places count from 1 and must lie within the declared length: place 65 is bit 0 of the second
// word.
bool place_played(const OpenSession& session, int place) {
  const auto at = static_cast<size_t>(place - 1);
  return (session.places[at / 64] >> (at % 64) & 1) != 0;
}

void play_place(OpenSession& session, int place) {
  const auto at = static_cast<size_t>(place - 1);
  session.places[at / 64] |= uint64_t{1} << (at % 64);
}

OpenSession new_session(const GameKind& kind, int declared) {
  OpenSession session;
  session.kind = kind;
  session.declared = declared;
  // Rounds up to whole words: 64 games take one, 65 take two.
  session.places.assign(static_cast<size_t>(declared + 63) / 64, 0);
  return session;
}

}  // namespace

namespace {

// The slot that holds `id` in `slots`, or the empty one where it would go.
size_t slot_of(const std::vector<uint64_t>& slots, uint64_t hash, uint64_t id) {
  // The probe ends because insert leaves at least half the slots empty.
  size_t slot = static_cast<size_t>(hash) & (slots.size() - 1);
  while (slots[slot] != 0 && slots[slot] != id) slot = (slot + 1) & (slots.size() - 1);
  return slot;
}

}  // namespace

bool IdSet::contains(uint64_t id) const {
  if (tables_.empty()) return false;
  const uint64_t hash = mixed(id);
  // The top 8 bits choose the table; the low bits choose the slot in it.
  const Table& table = tables_[hash >> 56];
  return !table.slots.empty() && table.slots[slot_of(table.slots, hash, id)] == id;
}

void IdSet::insert(uint64_t id) {
  if (tables_.empty()) tables_.resize(table_count);
  const uint64_t hash = mixed(id);
  Table& table = tables_[hash >> 56];
  if (table.slots.empty()) table.slots.assign(first_slots, 0);
  // Sixteen slots take eight ids: for a ninth, 2 * 9 is over 16, so they double to 32 and the kept
  // ids are placed anew under the wider mask.
  if (2 * (table.count + 1) > table.slots.size()) {
    std::vector<uint64_t> old = std::move(table.slots);
    table.slots.assign(old.size() * 2, 0);
    for (const uint64_t kept : old)
      if (kept != 0) table.slots[slot_of(table.slots, mixed(kept), kept)] = kept;
  }
  uint64_t& slot = table.slots[slot_of(table.slots, hash, id)];
  if (slot == 0) ++table.count;
  slot = id;
}

GameKind kind_of(const GameLine& game) {
  return {game.pace, game.source};
}

uint64_t session_key(std::string_view id) {
  // FNV-1a, then mixed; 0 marks an empty slot.
  uint64_t hash = 0xcbf29ce484222325ULL;
  for (const char c : id) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
  hash = mixed(hash);
  return hash == 0 ? 1 : hash;
}

SessionFault take_declaration(SessionBook& book, const SessionDeclaration& declaration) {
  const uint64_t key = session_key(declaration.session_id);
  if (book.closed.contains(key)) return SessionFault::declared_again;
  const GameKind kind{declaration.pace, declaration.source};
  auto found = book.open.find(key);
  const bool added = found == book.open.end();
  if (added) found = book.open.emplace(key, new_session(kind, declaration.session_length)).first;
  OpenSession& session = found->second;
  // A session opened by a game may still take one matching declaration; a second is refused even
  // if identical.
  if (!added && (session.has_declaration || !(session.kind == kind) ||
                 session.declared != declaration.session_length))
    return SessionFault::declared_again;
  session.has_declaration = true;
  return SessionFault::none;
}

SessionGame take_session_game(SessionBook& book, const GameLine& game, int64_t position) {
  const uint64_t key = session_key(game.session_id);
  if (book.closed.contains(key)) return {SessionFault::place_taken};
  auto found = book.open.find(key);
  if (found == book.open.end())
    found = book.open.emplace(key, new_session(kind_of(game), game.session_length)).first;
  OpenSession& session = found->second;
  // The length is compared before the place is looked up, since the bits were sized for the
  // declared length.
  if (!(session.kind == kind_of(game)) || session.declared != game.session_length)
    return {SessionFault::unlike_session};
  if (place_played(session, game.session_game)) return {SessionFault::place_taken};
  play_place(session, game.session_game);
  ++session.played;
  session.last_position = position;
  if (session.played < session.declared) return {SessionFault::none, &session};
  // Copied first, because erasing the entry ends the life of `session`.
  const bool had_declaration = session.has_declaration;
  book.open.erase(found);
  book.closed.insert(key);
  return {SessionFault::none, nullptr, true, had_declaration};
}

}  // namespace record
