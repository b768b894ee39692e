/*
 * Keeps the games in an SQLite file through several connections: one writer for batches, one for
 * checkpoints, and more made on request for the pooled store. A batch goes from begin_batch
 * through the lookups and the head to write_batch, which commits, or to abandon_batch. All its
 * steps run on the writer, inside one transaction. Each commit reports the length of the
 * write-ahead log to the checkpointer, whose thread copies the log back. The two threads share
 * only two flags under a mutex.
 */
#include "server/sqlite_store.h"

#include <sqlite3.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "platform/files.h"
#include "server/migrations.h"
#include "server/pooled_store.h"
#include "server/statements.h"

namespace server {
namespace {

// A view of the row its statement stands on. The next step changes what it shows, so a callback
// copies out what it wants to keep.
class SqliteRow : public ResultRow {
 public:
  explicit SqliteRow(sqlite3_stmt* statement) : statement_(statement) {}
  bool is_null(int column) const override {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
  }
  std::string text(int column) const override {
    // The text is fetched before its length, since fetching may convert the value and so change
    // its size. NULL reads as an empty string; is_null tells the two apart.
    const unsigned char* text = sqlite3_column_text(statement_, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<size_t>(sqlite3_column_bytes(statement_, column)))
                : std::string();
  }
  int64_t integer(int column) const override { return sqlite3_column_int64(statement_, column); }

 private:
  sqlite3_stmt* statement_;
};

// One connection and its prepared statements, used by one thread at a time.
class SqliteConnection : public SqlConnection {
 public:
  explicit SqliteConnection(const std::string& path) {
    // NOMUTEX turns off SQLite's own locking of the connection, so its user must keep it to one
    // thread at a time.
    const int opened =
        sqlite3_open_v2(path.c_str(), &db_,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (opened != SQLITE_OK) {
      // A failed open usually still leaves a handle, which holds the message and must be closed.
      // The handle is null when there was no memory for it, and then the code alone gives the
      // reason.
      const std::string reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(opened);
      sqlite3_close(db_);
      throw StoreUnavailable("cannot open the SQLite database " + path + ": " + reason);
    }
    // A writer waits up to 5 s for another (a session's declaration beside a
    // batch); readers never wait in WAL mode.
    sqlite3_busy_timeout(db_, 5000);
    // The journal mode is stored in the file, but synchronous belongs to the connection and has to
    // be set on each one.
    run("PRAGMA journal_mode = WAL");
    run("PRAGMA synchronous = FULL");
  }
  ~SqliteConnection() override {
    // SQLite refuses to close a connection that still has statements, so they go first.
    for (auto& [text, statement] : prepared_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }
  SqliteConnection(const SqliteConnection&) = delete;
  SqliteConnection& operator=(const SqliteConnection&) = delete;

  using SqlConnection::run;
  void run(std::string_view sql, std::span<const SqlValue> values,
           const EachRow& each_row) override {
    sqlite3_stmt* statement = prepared(sql);
    int index = 1;
    for (const SqlValue& value : values) {
      // SQLite takes "$1" as a name and numbers parameters by first appearance. In "SET played =
      // $2 WHERE id = $1", $2 has index 1 and $1 has index 2, so binding by position would swap
      // the values.
      const std::string name = "$" + std::to_string(index++);
      const int at = sqlite3_bind_parameter_index(statement, name.c_str());
      // The statement does not mention this value.
      if (at == 0) continue;
      if (const int64_t* number = std::get_if<int64_t>(&value))
        sqlite3_bind_int64(statement, at, *number);
      else if (const std::string_view* text = std::get_if<std::string_view>(&value))
        sqlite3_bind_text(statement, at, text->data(), static_cast<int>(text->size()),
                          SQLITE_TRANSIENT);
      else
        sqlite3_bind_null(statement, at);
    }
    int stepped;
    const SqliteRow row(statement);
    while ((stepped = sqlite3_step(statement)) == SQLITE_ROW)
      if (each_row) each_row(row);
    // Done before the result is checked, so that a failed statement is also ready for its next use
    // and holds no read open.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    if (stepped != SQLITE_DONE) fail();
  }
  // An SQLite connection lives as long as its file.
  bool broken() const override { return false; }

  // SQLite leaves autocommit mode at BEGIN and returns to it at COMMIT or ROLLBACK, or when an
  // error makes it roll back by itself.
  bool in_transaction() const { return sqlite3_get_autocommit(db_) == 0; }

  // Calls `hook` after each commit with the frames in the write-ahead log;
  // SQLite then no longer checkpoints on its own.
  void on_commit(int (*hook)(void*, sqlite3*, const char*, int), void* context) {
    sqlite3_wal_hook(db_, hook, context);
  }

 private:
  // Statements are kept by their text until the connection closes, so texts should be fixed and
  // values passed as parameters. A text that fails to compile is not kept and is tried again next
  // time.
  sqlite3_stmt* prepared(std::string_view sql) {
    const std::string key(sql);
    const auto found = prepared_.find(key);
    if (found != prepared_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v3(db_, key.c_str(), static_cast<int>(key.size()),
                           SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK)
      fail();
    prepared_.emplace(key, statement);
    return statement;
  }
  [[noreturn]] void fail() {
    throw StoreUnavailable(std::string("SQLite: ") + sqlite3_errmsg(db_));
  }

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, sqlite3_stmt*> prepared_;
};

// Copies the write-ahead log back into the database on a thread and a
// connection of its own, once it holds `frames_due` frames, so that no
// commit waits for it (SQLite's own checkpoint runs inside the commit that
// fills the log, and holds every game queued behind it). A passive
// checkpoint never waits for the writer, nor the writer for it.
class Checkpointer {
 public:
  static constexpr int frames_due = 1000;

  explicit Checkpointer(const std::string& path) : connection_(path) {
    thread_ = std::thread([this] { run(); });
  }
  ~Checkpointer() {
    {
      // Set under the mutex, so the thread cannot miss it between testing the flags and going to
      // sleep. The join then keeps the connection alive until the thread is done with it.
      const std::scoped_lock lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
  }
  Checkpointer(const Checkpointer&) = delete;
  Checkpointer& operator=(const Checkpointer&) = delete;

  // The writer's hook: the log holds `frames` frames after a commit.
  static int committed(void* checkpointer, sqlite3*, const char*, int frames) {
    // This runs on the writer's thread as part of its commit, so it only raises a flag. Commits
    // that leave 1000 and then 1020 frames before the thread wakes ask for one checkpoint, not
    // two.
    if (frames >= frames_due) {
      auto* self = static_cast<Checkpointer*>(checkpointer);
      {
        const std::scoped_lock lock(self->mutex_);
        self->due_ = true;
      }
      self->wake_.notify_one();
    }
    // Another value would come back to the writer as the result of its COMMIT.
    return SQLITE_OK;
  }

 private:
  void run() {
    for (;;) {
      {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [this] { return due_ || stopping_; });
        if (stopping_) return;
        // Cleared before the checkpoint starts, so a commit that arrives meanwhile raises it again
        // and gets a further pass. The mutex is free during the checkpoint, so committed() need
        // not wait for it.
        due_ = false;
      }
      // An exception that left the thread's function would end the whole process.
      try {
        connection_.run("PRAGMA wal_checkpoint(PASSIVE)");
      } catch (const StoreUnavailable&) {
        // A full disk, say: the next commit past the mark asks again.
      }
    }
  }

  SqliteConnection connection_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool due_ = false;
  bool stopping_ = false;
  std::thread thread_;
};

class SqliteStore : public PooledStore {
 public:
  explicit SqliteStore(std::string path)
      : path_(std::move(path)), writer_(path_), checkpointer_(path_) {
    // The schema is brought up to date before the hook is set, so the checkpointer hears only of
    // later commits.
    apply_migrations(writer_, Dialect::sqlite);
    writer_.on_commit(Checkpointer::committed, &checkpointer_);
  }

  // The writer's lock is taken at the batch's beginning: a batch of SQLite
  // never races another.
  void begin_batch() override { writer_.run("BEGIN IMMEDIATE"); }
  // A plain read is enough: BEGIN IMMEDIATE already keeps other writers out.
  LogHead lock_head() override { return read_head(writer_, sql::head); }
  std::vector<std::optional<GameRow>> find_games(std::span<const GameKey> keys) override {
    std::vector<std::optional<GameRow>> found;
    for (const GameKey& key : keys) {
      // The empty place is added first, so the answer at each position belongs to the key at the
      // same position, and a game not found stays empty.
      found.emplace_back();
      writer_.run(sql::find_game, {std::string_view(key.player), std::string_view(key.game_key)},
                  [&found](const ResultRow& row) { found.back() = game_row_from(row); });
    }
    return found;
  }
  std::vector<std::optional<StoredSession>> find_sessions(
      std::span<const std::string> sessions) override {
    std::vector<std::optional<StoredSession>> found;
    for (const std::string& session : sessions) {
      found.emplace_back();
      writer_.run(sql::find_session, {std::string_view(session)}, [&found](const ResultRow& row) {
        found.back() = StoredSession{row.text(0), static_cast<int>(row.integer(1)),
                                     static_cast<int>(row.integer(2))};
      });
    }
    return found;
  }
  // Needs the transaction from begin_batch. If a statement throws, the transaction may still be
  // open, and abandon_batch has to end it.
  void write_batch(const BatchWrites& writes) override {
    for (const BatchWrites::Game& game : writes.games) {
      const GameRow& r = game.row;
      // A game outside a session stores NULL in all three session columns, which game_row_from
      // reads back as no session.
      const bool in_session = !r.session.empty();
      writer_.run(sql::insert_game,
                  {r.number, std::string_view(r.time), std::string_view(r.player),
                   std::string_view(game.game_key), choice_text(r.choice), std::string_view(r.seed),
                   std::string_view(r.generator), int64_t{r.end}, r.steps, verdict_text(r.won),
                   in_session ? SqlValue(std::string_view(r.session)) : SqlValue(nullptr),
                   in_session ? SqlValue(int64_t{r.session_length}) : SqlValue(nullptr),
                   in_session ? SqlValue(int64_t{r.place}) : SqlValue(nullptr), game.wins_total,
                   std::string_view(r.hash)});
    }
    // These counts are added to what the player has: 7 stored games and 3 here make 10. The
    // sessions and the head below are instead overwritten with their new values.
    for (const BatchWrites::PlayerGames& player : writes.players) {
      const GameCounts& c = player.counts;
      writer_.run(sql::add_player_games,
                  {std::string_view(player.player), c.games, c.wins, c.up_games, c.up_wins});
    }
    for (const BatchWrites::SessionPlayed& session : writes.sessions)
      writer_.run(sql::update_session,
                  {std::string_view(session.session), int64_t{session.played}});
    const GameCounts& head = writes.head.counts;
    writer_.run(sql::update_head, {head.games, head.wins, head.up_games, head.up_wins,
                                   std::string_view(writes.head.hash)});
    writer_.run("COMMIT");
  }
  void abandon_batch() override {
    // ROLLBACK outside a transaction is an error and would throw, and SQLite may already have
    // rolled back after a failure such as a full disk.
    if (writer_.in_transaction()) writer_.run("ROLLBACK");
  }
  std::string description() const override { return "SQLite " + path_; }

 protected:
  std::unique_ptr<SqlConnection> make_connection() override {
    return std::make_unique<SqliteConnection>(path_);
  }

 private:
  std::string path_;
  SqliteConnection writer_;  // the committer's alone
  // Declared after the writer, so it is destroyed first and its thread has ended before the writer
  // closes.
  Checkpointer checkpointer_;
};

}  // namespace

std::unique_ptr<Store> open_sqlite_store(const std::string& path) {
  // SQLite creates a missing file but not the folders above it.
  const std::string made = platform::make_directories_for(path);
  if (!made.empty()) throw StoreUnavailable("cannot make the database's folder: " + made);
  return std::make_unique<SqliteStore>(path);
}

}  // namespace server
