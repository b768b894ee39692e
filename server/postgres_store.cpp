/*
 * Keeps the games in PostgreSQL over two kinds of connection: one writer that carries the batches,
 * and the inherited pool for reads and declarations. A batch begins a transaction, looks up games
 * and sessions by whole arrays of keys, locks the head row, then writes everything in one
 * statement and commits, or is abandoned. Statements are prepared at their first use on each
 * connection and found again by their text. Failures become StoreConflict when another transaction
 * got in the way and StoreUnavailable otherwise, and a broken writer is replaced when the next
 * batch begins.
 */
#include "server/postgres_store.h"

#include <libpq-fe.h>

#include <unordered_map>

#include "server/migrations.h"
#include "server/pooled_store.h"
#include "server/statements.h"

namespace server {
namespace {

// Borrows the result it reads from: a row is valid only during the each_row call it is passed to,
// as run() clears the result afterwards. Callbacks must copy what they keep.
class PostgresRow : public ResultRow {
 public:
  PostgresRow(const PGresult* result, int row) : result_(result), row_(row) {}
  bool is_null(int column) const override { return PQgetisnull(result_, row_, column) != 0; }
  std::string text(int column) const override {
    return std::string(PQgetvalue(result_, row_, column),
                       static_cast<size_t>(PQgetlength(result_, row_, column)));
  }
  // libpq gives an empty string for NULL, which strtoll reads as 0; a caller that must tell the
  // two apart asks is_null first.
  int64_t integer(int column) const override {
    return std::strtoll(PQgetvalue(result_, row_, column), nullptr, 10);
  }

 private:
  const PGresult* result_;
  int row_;
};

// libpq ends its messages with a newline, which would break up the exception's text.
std::string trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// One connection and the statements prepared on it, used by one thread at a
// time. Once it breaks (the database restarted) it is dropped and made again.
class PostgresConnection : public SqlConnection {
 public:
  explicit PostgresConnection(const std::string& url) {
    // The URL's own settings come after these defaults and win. Each
    // statement is planned for its values: a plan made once for any array of
    // keys would scan the whole log for a batch's few games once it is large.
    const char* keywords[] = {"connect_timeout", "application_name", "options", "dbname", nullptr};
    const char* values[] = {"5", "mind-nudge-server", "-c plan_cache_mode=force_custom_plan",
                            url.c_str(), nullptr};
    // The final 1 lets libpq expand `dbname` as a full connection URI. For a setting given twice
    // the later one counts, so the URL has to stay last in the arrays.
    connection_ = PQconnectdbParams(keywords, values, 1);
    if (PQstatus(connection_) != CONNECTION_OK) {
      // The message belongs to the connection and is copied before PQfinish frees it. The
      // connection is closed here because a constructor that throws gets no destructor call;
      // PQfinish accepts null.
      const std::string reason = connection_ ? PQerrorMessage(connection_) : "out of memory";
      PQfinish(connection_);
      throw StoreUnavailable("cannot connect to PostgreSQL: " + trimmed(reason));
    }
    // Notices ("relation ... already exists, skipping") are no failures, and
    // the server's output is its own.
    PQsetNoticeProcessor(
        connection_, [](void*, const char*) {}, nullptr);
  }
  ~PostgresConnection() override { PQfinish(connection_); }
  PostgresConnection(const PostgresConnection&) = delete;
  PostgresConnection& operator=(const PostgresConnection&) = delete;

  // PQstatus reports what libpq last noticed and does not ask the server, so an idle connection
  // can look whole until its next statement fails.
  bool broken() const override { return PQstatus(connection_) != CONNECTION_OK; }
  // "database on host:port", never the password.
  std::string where() const {
    return std::string(PQdb(connection_)) + " on " + PQhost(connection_) + ":" +
           PQport(connection_);
  }

  using SqlConnection::run;
  // Sends every value as text and reads the results as text. The whole result is received and
  // checked before the first each_row call, so a statement that fails has delivered no rows.
  void run(std::string_view sql, std::span<const SqlValue> values,
           const EachRow& each_row) override {
    const std::string& name = prepared(sql);
    // Sized once and never grown, because `pointers` points into these strings and a reallocation
    // would move them.
    std::vector<std::string> texts(values.size());
    std::vector<const char*> pointers(values.size(), nullptr);
    for (size_t i = 0; i < values.size(); ++i) {
      if (const int64_t* number = std::get_if<int64_t>(&values[i]))
        texts[i] = std::to_string(*number);
      else if (const std::string_view* text = std::get_if<std::string_view>(&values[i]))
        texts[i] = *text;
      else
        continue;
      // Skipped for a value that is neither a number nor text: its pointer stays null, which libpq
      // sends as SQL NULL.
      pointers[i] = texts[i].c_str();
    }
    PGresult* result = PQexecPrepared(connection_, name.c_str(), static_cast<int>(pointers.size()),
                                      pointers.data(), nullptr, nullptr, 0);
    check(result);
    // An empty each_row, as write_batch passes, means that the rows are not wanted.
    if (each_row)
      for (int row = 0; row < PQntuples(result); ++row) each_row(PostgresRow(result, row));
    PQclear(result);
  }

 private:
  // Throws, clearing `result`, unless it holds a success.
  void check(PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return;
    std::string reason = trimmed(result ? PQresultErrorMessage(result) : "");
    // Without a result, or with one that has no message, the connection holds the reason.
    if (reason.empty()) reason = trimmed(PQerrorMessage(connection_));
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    // A unique key's violation, a serialization failure, a deadlock: another
    // batch got there first.
    const bool conflict =
        state && (std::string_view(state) == "23505" || std::string_view(state) == "40001" ||
                  std::string_view(state) == "40P01");
    // `state` points into the result, so the conflict is decided and the reason copied before
    // this.
    PQclear(result);
    if (conflict) throw StoreConflict("PostgreSQL: " + reason);
    throw StoreUnavailable("PostgreSQL: " + reason);
  }
  // The statement's name on this connection, "s1" for the first, "s2" for the next. Preparing
  // waits for the first use because PostgreSQL checks a statement against the tables that exist: a
  // migration's INSERT can be prepared only after its CREATE TABLE has run.
  const std::string& prepared(std::string_view sql) {
    const std::string key(sql);
    const auto found = names_.find(key);
    if (found != names_.end()) return found->second;
    std::string name = "s" + std::to_string(names_.size() + 1);
    PGresult* result = PQprepare(connection_, name.c_str(), key.c_str(), 0, nullptr);
    check(result);
    PQclear(result);
    // Noted only after success, so a statement that failed to prepare is tried afresh next time.
    // The reference returned outlives later insertions, as an unordered_map does not move its
    // elements.
    return names_.emplace(key, std::move(name)).first->second;
  }

  PGconn* connection_ = nullptr;
  std::unordered_map<std::string, std::string> names_;
};

// A column of values as a PostgreSQL array's text, each quoted: {"a","b",NULL}.
class ArrayText {
 public:
  // Quotes and backslashes are escaped, so commas, braces or the word NULL inside a value stay
  // plain text. A length above 1 means that something follows the opening brace and a comma is
  // due: "a", a null and 7 give {"a",NULL,"7"}.
  void add(std::string_view value) {
    text_ += text_.size() > 1 ? ",\"" : "\"";
    for (const char c : value) {
      if (c == '"' || c == '\\') text_ += '\\';
      text_ += c;
    }
    text_ += '"';
  }
  // Quoted like text; the statement's cast, such as $1::bigint[], turns it back into a number.
  void add(int64_t value) { add(std::string_view(std::to_string(value))); }
  void add_null() { text_ += text_.size() > 1 ? ",NULL" : "NULL"; }
  std::string text() const { return text_ + "}"; }

 private:
  std::string text_ = "{";
};

// The batch's statements take whole columns as arrays, so that a batch is a
// few round trips whatever its size.
constexpr std::string_view lock_head_row =
    "SELECT games, wins, up_games, up_wins, hash FROM log_head WHERE id = 1 FOR UPDATE";
// WITH ORDINALITY numbers the keys from 1 in the order sent, and `i` carries that place back,
// since a join promises no order. Keys without a game give no row. The columns before `i` are in
// the order game_row_from receives them.
constexpr std::string_view find_games_by_keys =
    "SELECT g.number, g.played_at, g.player, g.choice, g.seed, g.generator, g.walk_end, g.steps, "
    "g.verdict, g.session, g.session_length, g.place, g.hash, k.i "
    "FROM unnest($1::text[], $2::text[]) WITH ORDINALITY AS k(player, game_key, i) "
    "JOIN games g ON g.player = k.player AND g.game_key = k.game_key";
constexpr std::string_view find_sessions_by_ids =
    "SELECT s.player, s.games, s.played, k.i FROM unnest($1::text[]) WITH ORDINALITY AS k(id, i) "
    "JOIN sessions s ON s.id = k.id";
// The batch's writes, one statement: its games, each player's counts, the
// sessions' progress and the head.
constexpr std::string_view write_games =
    "WITH inserted AS (INSERT INTO games (number, played_at, player, game_key, choice, seed, "
    "generator, walk_end, steps, verdict, session, session_length, place, wins_total, hash) "
    "SELECT * FROM unnest($1::bigint[], $2::text[], $3::text[], $4::text[], $5::text[], "
    "$6::text[], $7::text[], $8::integer[], $9::bigint[], $10::text[], $11::text[], "
    "$12::integer[], $13::integer[], $14::bigint[], $15::text[])), "
    "added AS (INSERT INTO players (player, games, wins, up_games, up_wins) SELECT * FROM "
    "unnest($16::text[], $17::bigint[], $18::bigint[], $19::bigint[], $20::bigint[]) "
    "ON CONFLICT (player) DO UPDATE SET games = players.games + excluded.games, "
    "wins = players.wins + excluded.wins, up_games = players.up_games + excluded.up_games, "
    "up_wins = players.up_wins + excluded.up_wins), "
    "played AS (UPDATE sessions SET played = u.played FROM "
    "unnest($21::text[], $22::integer[]) AS u(id, played) WHERE sessions.id = u.id) "
    "UPDATE log_head SET games = $23, wins = $24, up_games = $25, up_wins = $26, hash = $27 "
    "WHERE id = 1";

class PostgresStore : public PooledStore {
 public:
  // The schema is brought up to date before the store exists, so neither the batches nor the
  // pool's connections need to check it. If connecting or migrating throws, no store is made.
  explicit PostgresStore(std::string url) : url_(std::move(url)) {
    auto writer = std::make_unique<PostgresConnection>(url_);
    description_ = "PostgreSQL " + writer->where();
    apply_migrations(*writer, Dialect::postgresql);
    writer_ = std::move(writer);
  }

  // Must come first in a batch: the other batch methods use writer_ without checking it, and their
  // statements belong to the transaction opened here.
  void begin_batch() override {
    if (!writer_ || writer_->broken()) {
      writer_.reset();
      writer_ = std::make_unique<PostgresConnection>(url_);
    }
    try {
      writer_->run("BEGIN");
    } catch (const StoreUnavailable&) {
      // The database restarted since the last batch: connect again, once.
      if (!writer_->broken()) throw;
      // Trying again is harmless, as a failed BEGIN leaves no work behind. The reset leaves
      // writer_ null if the new connection throws, a state that both the next begin_batch and
      // abandon_batch accept.
      writer_.reset();
      writer_ = std::make_unique<PostgresConnection>(url_);
      writer_->run("BEGIN");
    }
  }
  // Held from here to the commit: the batch's last two round trips.
  LogHead lock_head() override { return read_head(*writer_, lock_head_row); }
  std::vector<std::optional<GameRow>> find_games(std::span<const GameKey> keys) override {
    std::vector<ArrayText> columns(2);
    for (const GameKey& key : keys) {
      columns[0].add(key.player);
      columns[1].add(key.game_key);
    }
    // One slot for each key, in the callers' order; a slot left empty means that no such game is
    // stored.
    std::vector<std::optional<GameRow>> found(keys.size());
    // These strings have to be named variables: the values passed to run() only view them.
    const std::string players = columns[0].text(), game_keys = columns[1].text();
    writer_->run(find_games_by_keys, {std::string_view(players), std::string_view(game_keys)},
                 [&found](const ResultRow& row) {
                   // Column 13 is the key's place counted from 1: a row with 3 there fills
                   // found[2].
                   found[static_cast<size_t>(row.integer(13) - 1)] = game_row_from(row);
                 });
    return found;
  }
  std::vector<std::optional<StoredSession>> find_sessions(
      std::span<const std::string> sessions) override {
    ArrayText ids;
    for (const std::string& session : sessions) ids.add(session);
    std::vector<std::optional<StoredSession>> found(sessions.size());
    const std::string text = ids.text();
    writer_->run(find_sessions_by_ids, {std::string_view(text)}, [&found](const ResultRow& row) {
      // Here the place is column 3, after the player, the games declared and the games played.
      found[static_cast<size_t>(row.integer(3) - 1)] = StoredSession{
          row.text(0), static_cast<int>(row.integer(1)), static_cast<int>(row.integer(2))};
    });
    return found;
  }
  // Writes the batch and commits it; the head's lock ends with the COMMIT. Columns are filled in
  // the order of the statement's parameters: 15 for games ($1 to $15), 5 for players ($16 to $20),
  // 2 for sessions ($21 and $22), then the head's four counts and hash ($23 to $27). A change to
  // one side needs the same change to the other.
  void write_batch(const BatchWrites& writes) override {
    std::vector<ArrayText> games(15);
    for (const BatchWrites::Game& game : writes.games) {
      const GameRow& r = game.row;
      games[0].add(r.number);
      games[1].add(r.time);
      games[2].add(r.player);
      games[3].add(game.game_key);
      games[4].add(choice_text(r.choice));
      games[5].add(r.seed);
      games[6].add(r.generator);
      games[7].add(int64_t{r.end});
      games[8].add(r.steps);
      games[9].add(verdict_text(r.won));
      if (r.session.empty()) {
        // All three are NULL together, and NULL places do not clash under UNIQUE (session, place).
        for (const size_t column : {10, 11, 12}) games[column].add_null();
      } else {
        games[10].add(r.session);
        games[11].add(int64_t{r.session_length});
        games[12].add(int64_t{r.place});
      }
      games[13].add(game.wins_total);
      games[14].add(r.hash);
    }
    std::vector<ArrayText> players(5);
    // These counts are added to the stored ones: a player with 10 games stored and 3 here ends
    // with 13. Each player may appear only once, as PostgreSQL refuses to update one row twice in
    // an ON CONFLICT statement.
    for (const BatchWrites::PlayerGames& player : writes.players) {
      players[0].add(player.player);
      players[1].add(player.counts.games);
      players[2].add(player.counts.wins);
      players[3].add(player.counts.up_games);
      players[4].add(player.counts.up_wins);
    }
    std::vector<ArrayText> sessions(2);
    // Unlike the players' counts, `played` replaces the stored number, so it must be the session's
    // new total; the head's values replace theirs too.
    for (const BatchWrites::SessionPlayed& session : writes.sessions) {
      sessions[0].add(session.session);
      sessions[1].add(int64_t{session.played});
    }
    std::vector<std::string> texts;
    for (const std::vector<ArrayText>* columns : {&games, &players, &sessions})
      for (const ArrayText& column : *columns) texts.push_back(column.text());
    // The values view the strings in `texts`, which must be complete by now and live until the
    // statement has run.
    std::vector<SqlValue> values(texts.begin(), texts.end());
    const GameCounts& head = writes.head.counts;
    for (const int64_t count : {head.games, head.wins, head.up_games, head.up_wins})
      values.emplace_back(count);
    values.emplace_back(std::string_view(writes.head.hash));
    writer_->run(write_games, values, {});
    writer_->run("COMMIT");
  }
  void abandon_batch() override {
    // With the connection gone there is nothing to roll back from here: PostgreSQL ends the
    // transaction of a lost connection itself.
    if (!writer_ || writer_->broken()) return;
    try {
      writer_->run("ROLLBACK");
    } catch (const StoreUnavailable&) {
      // The transaction may still be open on this connection, so it is dropped and the next
      // begin_batch makes another.
      writer_.reset();
    }
  }
  // Taken when the store was opened, so it can be given even while writer_ is null.
  std::string description() const override { return description_; }

 protected:
  std::unique_ptr<SqlConnection> make_connection() override {
    return std::make_unique<PostgresConnection>(url_);
  }

 private:
  std::string url_;
  std::string description_;
  std::unique_ptr<PostgresConnection> writer_;  // the committer's alone
};

}  // namespace

std::unique_ptr<Store> open_postgres_store(const std::string& url) {
  return std::make_unique<PostgresStore>(url);
}

}  // namespace server
