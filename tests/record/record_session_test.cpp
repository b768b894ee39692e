// The run's side of the record: each finished game appended where the
// command line said, a declared session, the tally and the session's progress
// in the window title, one warning at most, and the default place, refused
// where another user could reach it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>

#include "platform/posix/state_place.h"
#include "services/clock_random/pace.h"
#include "services/clock_random/random_source.h"
#include "services/record/record.h"
#include "services/record/record_reader.h"
#include "tests/support/fresh_run.h"
#include "tests/support/temporary_directory.h"

namespace {

using record::Direction;

// Replaces whatever the file held. The temporary stream closes at the end of the statement, so the
// text is on disk when the function returns.
void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The record's session, the pace and the random source are set through free functions and outlive
// a single test. The fixture resets them around each one, gives it a fresh headless backend whose
// title can be read, and a temporary directory for its files.
class RecordSession : public ::testing::Test {
 protected:
  void SetUp() override { record::reset_session(); }
  void TearDown() override {
    record::reset_session();
    clock_random::set_pace(0);
    clock_random::set_random_source(clock_random::RandomSource::generator);
  }

  // Leaves pace and time unset. The pace on the written line comes from the setting in force when
  // game_finished is called, which is why tests change it with set_pace and not here.
  static record::GameLine finished(Direction chosen, int end, int64_t steps) {
    record::GameLine game;
    game.chosen = chosen;
    game.end = end;
    game.won = (chosen == Direction::up) == (end == 200);
    game.steps = steps;
    game.source = record::walk_source();
    return game;
  }

  // One game: up or down chosen, the walk ending at `end`.
  static void finish(Direction chosen, int end, int64_t steps) {
    // Comes first so that walk_source, called inside finished(), is asked once the walk has begun.
    record::walk_started();
    record::game_finished(finished(chosen, end, steps));
  }

  // One game of the declared session, as the game plays it: its line begun
  // and kept at the answer (here with a made-up end), then its verdict.
  static void finish_declared(Direction chosen, int end, int64_t steps) {
    std::optional<record::GameLine> line = record::declared_game_line(chosen);
    // ASSERT leaves this helper but not the test that called it, so a missing line shows up again
    // in the title and game counts checked afterwards.
    ASSERT_TRUE(line.has_value());
    line->end = end;
    line->won = (chosen == Direction::up) == (end == 200);
    line->steps = steps;
    // Marks the seed with the step count so that a test can tell whose line it reads back: 600
    // steps leave 600 % 256 = 88 in the first byte.
    line->seed.bytes[0] = static_cast<uint8_t>(steps);
    // The line is written before the session's progress moves on, and both come before the verdict
    // is counted.
    record::keep_line(record::format_line(*line));
    record::declared_game_kept(*line);
    // Counts the verdict and updates the title. It must not append the game a second time: the
    // session test below plays two declared games and one practice game and expects three lines.
    finish(chosen, end, steps);
  }

  platform::headless::HeadlessBackend& backend_ = test_support::fresh_run();
  test_support::TemporaryDirectory temporary_{"record_session"};
  // Depends on temporary_ being declared above it, since members are initialised in the order of
  // declaration.
  std::string directory_ = temporary_.path();
};

TEST_F(RecordSession, EachFinishedGameIsOneLineAndTheTitleCarriesTheTally) {
  const std::string path = directory_ + "/games.csv";
  record::keep_in(path);
  clock_random::set_pace(7000);
  EXPECT_EQ(backend_.title(), "");  // the title stays until a game is finished
  finish(Direction::down, -200, 4000);
  EXPECT_EQ(backend_.title(), "Mind-Nudge - 1 of 1 won");
  // Down ending at 200 is a loss, so with the two wins around it the title must say 2 of 3.
  finish(Direction::down, 200, 402);
  finish(Direction::up, 200, 1200);
  EXPECT_EQ(backend_.title(), "Mind-Nudge - 2 of 3 won");

  // The pace of 7000 was given to set_pace only, so finding it on the line shows that the writer
  // took it from the setting.
  const record::RecordRead read = record::read_record(path);
  ASSERT_EQ(read.games.size(), 3u);
  EXPECT_EQ(read.games[0].chosen, Direction::down);
  EXPECT_EQ(read.games[0].end, -200);
  EXPECT_TRUE(read.games[0].won);
  EXPECT_EQ(read.games[0].steps, 4000);
  EXPECT_EQ(read.games[0].pace, 7000);
  EXPECT_FALSE(read.games[1].won);
  EXPECT_EQ(read.games[2].chosen, Direction::up);
  EXPECT_TRUE(read.games[2].won);
}

TEST_F(RecordSession, ARecordThatCannotBeWrittenWarnsOnceAndTheTallyGoesOn) {
  // /dev/full exists but is a device, so it is turned down as not being a regular file before any
  // write could report a full disk.
  record::keep_in("/dev/full");
  // The capture spans all three games; comparing its whole text with one message proves both that
  // the warning came and that it came once.
  testing::internal::CaptureStderr();
  finish(Direction::up, 200, 200);
  finish(Direction::up, -200, 200);
  finish(Direction::up, 200, 200);
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_EQ(warnings,
            "mind-nudge: warning: the game could not be recorded in /dev/full (not a regular "
            "file); play goes on, and this warning is not repeated\n");
  EXPECT_EQ(backend_.title(), "Mind-Nudge - 2 of 3 won");
}

TEST_F(RecordSession, NoRecordTouchesNoFile) {
  const std::string state_home = directory_ + "/state";
  setenv("XDG_STATE_HOME", state_home.c_str(), 1);
  finish(Direction::up, 200, 200);  // keeping nowhere is the start-up state
  // Choosing the default place and then giving it up must leave no trace: the directory is not
  // made when the place is chosen, and the last choice counts. The variable points into the
  // temporary directory, so a mistake would show there and not in the user's own state.
  record::keep_in_default_file();
  record::keep_nowhere();
  finish(Direction::up, 200, 200);
  unsetenv("XDG_STATE_HOME");
  EXPECT_FALSE(std::filesystem::exists(state_home));
  EXPECT_EQ(backend_.title(), "Mind-Nudge - 2 of 2 won");
}

// Neither directory exists beforehand, so both levels are created by the first finished game and
// must have mode 0700. The record appears only through that game.
TEST_F(RecordSession, TheDefaultPlaceIsMadeForItsOwnerOnly) {
  const std::string state_home = directory_ + "/state";
  setenv("XDG_STATE_HOME", state_home.c_str(), 1);
  record::keep_in_default_file();
  finish(Direction::down, -200, 200);
  unsetenv("XDG_STATE_HOME");
  for (const std::string& made : {state_home, state_home + "/mind-nudge"}) {
    struct stat status {};
    ASSERT_EQ(stat(made.c_str(), &status), 0) << made;
    EXPECT_EQ(status.st_mode & 0777, 0700u) << made;
  }
  EXPECT_EQ(record::read_record(state_home + "/mind-nudge/record.csv").games.size(), 1u);
}

// The default place another user could reach: its directory theirs, or open
// to them, or the record a link to another file. Each is refused with the one
// warning, and the game is counted.
TEST_F(RecordSession, TheDefaultPlaceIsRefusedWhereOthersCouldReachIt) {
  const std::string state_home = directory_ + "/state";
  const std::string place = state_home + "/mind-nudge";
  const std::string record = place + "/record.csv";
  const std::string target = directory_ + "/target.csv";
  // Resolved with canonical because the warning names the real directory, and the temporary
  // directory's own path may run through a link.
  const std::string open_place = std::filesystem::canonical(directory_).string() + "/open";
  // The reason is the text expected in the warning's parentheses. The prepare step starts from a
  // sound place with both directories at 0700 and spoils one thing.
  struct Case {
    const char* name;
    std::function<bool()> prepare;  // false where this user cannot set it up
    std::string reason;
  };
  const uid_t another_user = geteuid() + 4242;
  const Case cases[] = {
      {"another user's directory",
       [&] { return chown(place.c_str(), another_user, getegid()) == 0; },
       place + " belongs to another user"},
      {"a directory all may write", [&] { return chmod(place.c_str(), 0777) == 0; },
       place + " can be written by other users"},
      {"a directory its group may write", [&] { return chmod(place.c_str(), 0770) == 0; },
       place + " can be written by other users"},
      {"a directory above open to all", [&] { return chmod(state_home.c_str(), 0777) == 0; },
       state_home + " can be written by other users"},
      {"a link in the record's place",
       [&] {
         std::filesystem::create_symlink(target, record);
         return true;
       },
       "it is a symbolic link"},
      // The state directory, the user's own, reached through a link: the
      // directory that really holds it lets anyone rename it away. The link
      // is relative, as links made by hand usually are.
      {"a link to a directory inside one open to all",
       [&] {
         // The loop has already made a real directory here, and a link cannot be created over it.
         // The new link resolves to open/mine beside it. That directory and the one inside it are
         // set to 0700, which leaves the 0777 parent as the sole reason to refuse.
         std::filesystem::remove_all(state_home);
         std::filesystem::create_directories(open_place + "/mine/mind-nudge");
         std::filesystem::create_symlink("open/mine", state_home);  // relative
         return chmod(open_place.c_str(), 0777) == 0 &&
                chmod((open_place + "/mine").c_str(), 0700) == 0 &&
                chmod((open_place + "/mine/mind-nudge").c_str(), 0700) == 0;
       },
       open_place + " can be written by other users"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the modes, owner or link left by the case before. Where state_home is itself a link,
    // remove_all deletes the link and not what it points to.
    std::filesystem::remove_all(state_home);
    std::filesystem::create_directories(place);
    // Set explicitly because the modes create_directories gives depend on the umask, and a
    // group-writable default would cause a refusal before the case did.
    chmod(state_home.c_str(), 0700);
    chmod(place.c_str(), 0700);
    write_file(target, "root's own\n");
    if (!c.prepare()) continue;  // chown needs the superuser
    // Makes the single warning due again and sets the tally back to zero, so each case can expect
    // one message and 2 of 2.
    record::reset_session();
    setenv("XDG_STATE_HOME", state_home.c_str(), 1);
    record::keep_in_default_file();
    testing::internal::CaptureStderr();
    finish(Direction::up, 200, 200);
    finish(Direction::up, 200, 200);
    const std::string warnings = testing::internal::GetCapturedStderr();
    unsetenv("XDG_STATE_HOME");
    EXPECT_EQ(warnings, "mind-nudge: warning: the game could not be recorded in " + record + " (" +
                            c.reason + "); play goes on, and this warning is not repeated\n");
    EXPECT_EQ(backend_.title(), "Mind-Nudge - 2 of 2 won");
    EXPECT_EQ(test_support::file_text(target), "root's own\n");
    // symlink_status does not follow a link in the last place, so the link case is seen as a link.
    // In the other cases this shows that no record was created.
    EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(record)));
  }
}

// The checks on the default place do not apply to a path the user names. The link and a directory
// open to all are both accepted, and the target, which did not exist before, is created through
// the link.
TEST_F(RecordSession, ANamedRecordIsTakenAsGivenThroughALink) {
  const std::string target = directory_ + "/target.csv";
  const std::string link = directory_ + "/link.csv";
  std::filesystem::create_symlink(target, link);
  chmod(directory_.c_str(), 0777);
  record::keep_in(link);
  finish(Direction::up, 200, 200);
  EXPECT_EQ(record::read_record(target).games.size(), 1u);
}

TEST(RecordPlace, FromTheEnvironment) {
  struct Case {
    const char* state_home;
    const char* home;
    const char* path;
  };
  // An XDG_STATE_HOME that is unset, empty or relative falls back to .local/state under the home
  // directory. With no usable home either, the path is empty.
  const Case cases[] = {
      {"/s", "/h", "/s/mind-nudge/record.csv"},
      {nullptr, "/home/ann", "/home/ann/.local/state/mind-nudge/record.csv"},
      {"", "/home/ann", "/home/ann/.local/state/mind-nudge/record.csv"},
      {"relative/state", "/home/ann", "/home/ann/.local/state/mind-nudge/record.csv"},
      {nullptr, nullptr, ""},
      {nullptr, "", ""},
  };
  for (const Case& c : cases) {
    const platform::PlaceFound place =
        platform::posix::state_file_in(c.state_home, c.home, "record.csv");
    EXPECT_EQ(place.path, c.path);
    // Exactly one of path and error is filled, so a caller can test either.
    EXPECT_EQ(place.error.empty(), !place.path.empty());
  }
}

TEST_F(RecordSession, ADeclaredSessionIsRecordedBeforeItsFirstGameThenPracticeFollows) {
  const std::string path = directory_ + "/games.csv";
  record::keep_in(path);
  clock_random::set_pace(9000);
  // Fixes the random part of the id: the four bytes appear at its end as the hex digits 9c1f07a2.
  backend_.set_random_bytes({0x9c, 0x1f, 0x07, 0xa2});
  record::declare_session(2);
  EXPECT_EQ(backend_.title(), "");  // the title stays until a game is finished
  const record::RecordRead declared = record::read_record(path);
  ASSERT_EQ(declared.sessions.size(), 1u);
  EXPECT_TRUE(declared.games.empty());
  const record::SessionDeclaration& declaration = declared.sessions[0];
  // The local time to the second, the process id and the four random bytes.
  const std::string& id = declaration.session_id;
  const std::string digits = "0123456789";
  // Checks the shape without knowing the clock: eight digits, a T at position 8, six digits, then
  // a hyphen at position 15, as in 20261224T093000-.
  EXPECT_EQ(id.find_first_not_of(digits), 8u) << id;
  EXPECT_EQ(id.substr(8, 1), "T") << id;
  EXPECT_EQ(id.find_first_not_of(digits, 9), 15u) << id;
  EXPECT_EQ(id.substr(15), "-" + std::to_string(getpid()) + "-9c1f07a2");
  EXPECT_EQ(declaration.session_length, 2);
  EXPECT_EQ(declaration.pace, 9000);

  // A declared session is seeded whatever source is set. Here it is the generator; the next test
  // sets the kernel and finds the same.
  EXPECT_EQ(declaration.source, record::RandomSource::seeded);
  // Another session waits until this one is over.
  EXPECT_FALSE(record::declare_session(3));

  finish_declared(Direction::up, 200, 400);
  EXPECT_EQ(backend_.title(), "Mind-Nudge - 1 of 1 won - session: 1 of 2 played");
  finish_declared(Direction::up, -200, 600);
  EXPECT_EQ(backend_.title(), "Mind-Nudge - 1 of 2 won - session of 2 complete, practice from now");
  // With both games played the session hands out no more lines, so the next game goes through
  // finish() and is recorded as practice while the tally runs on.
  EXPECT_FALSE(record::declared_game_line(Direction::up).has_value());
  finish(Direction::down, -200, 800);
  EXPECT_EQ(backend_.title(), "Mind-Nudge - 2 of 3 won - session of 2 complete, practice from now");

  const record::RecordRead read = record::read_record(path);
  EXPECT_EQ(read.damaged_lines, 0);
  ASSERT_EQ(read.sessions.size(), 1u);
  ASSERT_EQ(read.games.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(read.games[i].session_id, declaration.session_id);
    EXPECT_EQ(read.games[i].session_length, 2);
    EXPECT_EQ(read.games[i].session_game, i + 1);
    EXPECT_EQ(read.games[i].source, record::RandomSource::seeded);
    EXPECT_EQ(read.games[i].pace, 9000);
  }
  EXPECT_EQ(read.games[1].steps, 600);
  EXPECT_EQ(read.games[1].seed.bytes[0], 600 % 256);
  EXPECT_EQ(read.games[2].session_id, "");  // practice
  EXPECT_EQ(read.games[2].session_game, 0);
  EXPECT_EQ(read.games[2].steps, 800);
}

TEST_F(RecordSession, AnAbandonedSessionKeepsItsDeclarationAndTheGamesPlayed) {
  const std::string path = directory_ + "/games.csv";
  record::keep_in(path);
  clock_random::set_random_source(clock_random::RandomSource::kernel);
  record::declare_session(10);
  finish_declared(Direction::down, -200, 200);
  EXPECT_EQ(backend_.title(), "Mind-Nudge - 1 of 1 won - session: 1 of 10 played");
  // Returns to the start-up state, in which nothing is kept, so the path has to be given again
  // below. The file stays and the second session is appended to it.
  record::reset_session();  // the program ends here

  // The next run declares another session, with an id of its own.
  backend_.set_random_bytes({1, 2, 3, 4});
  record::keep_in(path);
  record::declare_session(3);
  const record::RecordRead read = record::read_record(path);
  ASSERT_EQ(read.sessions.size(), 2u);
  EXPECT_EQ(read.sessions[0].session_length, 10);
  EXPECT_EQ(read.sessions[0].source, record::RandomSource::seeded);
  EXPECT_EQ(read.sessions[1].session_length, 3);
  EXPECT_NE(read.sessions[0].session_id, read.sessions[1].session_id);
  ASSERT_EQ(read.games.size(), 1u);
  EXPECT_EQ(read.games[0].session_id, read.sessions[0].session_id);
  EXPECT_EQ(read.games[0].session_game, 1);
  EXPECT_EQ(read.games[0].source, record::RandomSource::seeded);
}

// The replay's data reach the line only for a paced walk of the generator.
TEST_F(RecordSession, EveryFieldOfAFinishedGameReachesItsLine) {
  const std::string path = directory_ + "/games.csv";
  record::keep_in(path);
  record::GameLine game = finished(Direction::down, 200, 5000);
  game.clock.replayable = true;
  game.clock.start.tick = 1'234'567;
  game.clock.start.phase = 89;
  game.clock.seed_low = 0xC3;
  game.clock.rereads = {{100, {1'234'600, 7}}, {4000, {1'234'700, 0}}};
  clock_random::set_pace(9000);
  record::game_finished(game);
  // The same game is finished three times. First it is paced and drawn from the generator, then
  // the pace is taken away, then the pace is restored and the source changed, so each later line
  // has one reason to lose its replay data.
  clock_random::set_pace(0);
  record::game_finished(game);
  clock_random::set_pace(9000);
  game.source = record::RandomSource::kernel;
  record::game_finished(game);

  const record::RecordRead read = record::read_record(path);
  ASSERT_EQ(read.games.size(), 3u);
  const record::GameLine& line = read.games[0];
  EXPECT_EQ(line.chosen, Direction::down);
  EXPECT_EQ(line.end, 200);
  EXPECT_FALSE(line.won);
  EXPECT_EQ(line.steps, 5000);
  EXPECT_EQ(line.pace, 9000);
  EXPECT_EQ(line.source, record::RandomSource::generator);
  EXPECT_TRUE(line.clock.replayable);
  EXPECT_EQ(line.clock.start.tick, 1'234'567);
  EXPECT_EQ(line.clock.start.phase, 89);
  EXPECT_EQ(line.clock.seed_low, 0xC3);
  ASSERT_EQ(line.clock.rereads.size(), 2u);
  EXPECT_EQ(line.clock.rereads[1].step, 4000);
  EXPECT_EQ(line.clock.rereads[1].read.tick, 1'234'700);
  EXPECT_FALSE(read.games[1].clock.replayable);  // unpaced
  EXPECT_EQ(read.games[1].pace, 0);
  EXPECT_FALSE(read.games[2].clock.replayable);  // the kernel's draws
  EXPECT_EQ(read.games[2].source, record::RandomSource::kernel);
}

TEST(RecordTitle, TallyAndSession) {
  struct Case {
    record::SessionTally tally;
    const char* title;
  };
  // The four numbers are games played, games won, session length and session games played. Length
  // 0 means no session. Once played reaches the length the session reads as complete, while the
  // tally may go on past it, as with 12 games after a session of 10.
  const Case cases[] = {
      {{0, 0, 0, 0}, "Mind-Nudge - 0 of 0 won"},
      {{5, 3, 0, 0}, "Mind-Nudge - 3 of 5 won"},
      {{3, 2, 10, 3}, "Mind-Nudge - 2 of 3 won - session: 3 of 10 played"},
      {{1, 0, 1, 1}, "Mind-Nudge - 0 of 1 won - session of 1 complete, practice from now"},
      {{12, 7, 10, 10}, "Mind-Nudge - 7 of 12 won - session of 10 complete, practice from now"},
  };
  for (const Case& c : cases) EXPECT_EQ(record::title_text(c.tally), c.title);
}

}  // namespace
