// The session's side of the record: each finished game appended where the
// command line said, the tally in the window title, one warning at most, and
// the default place, refused where another user could reach it.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/posix/state_place.h"
#include "services/clock_random/pace.h"
#include "services/record/record.h"
#include "services/record/record_reader.h"
#include "tests/support/fresh_run.h"
#include "tests/support/temporary_directory.h"

namespace {

using record::Direction;

void write_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class RecordSession : public ::testing::Test {
 protected:
  void SetUp() override { record::reset_session(); }
  void TearDown() override {
    record::reset_session();
    clock_random::set_pace(0);
  }

  // One game: up or down chosen, the walk ending at `end`.
  static void finish(Direction chosen, int end, int64_t steps) {
    record::walk_started();
    record::FinishedGame game;
    game.chosen = chosen;
    game.end = end;
    game.won = (chosen == Direction::up) == (end == 200);
    game.steps = steps;
    record::game_finished(game);
  }

  platform::headless::HeadlessBackend& backend_ = test_support::fresh_run();
  test_support::TemporaryDirectory temporary_{"record_session"};
  std::string directory_ = temporary_.path();
};

TEST_F(RecordSession, EachFinishedGameIsOneLineAndTheTitleCarriesTheTally) {
  const std::string path = directory_ + "/games.csv";
  record::keep_in(path);
  clock_random::set_pace(7000);
  EXPECT_EQ(backend_.title(), "");  // the title stays until a game is finished
  finish(Direction::down, -200, 4000);
  EXPECT_EQ(backend_.title(), "Mind-Nudge - 1 of 1 won");
  finish(Direction::down, 200, 402);
  finish(Direction::up, 200, 1200);
  EXPECT_EQ(backend_.title(), "Mind-Nudge - 2 of 3 won");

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
  record::keep_in("/dev/full");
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
  record::keep_in_default_file();
  record::keep_nowhere();
  finish(Direction::up, 200, 200);
  unsetenv("XDG_STATE_HOME");
  EXPECT_FALSE(std::filesystem::exists(state_home));
  EXPECT_EQ(backend_.title(), "Mind-Nudge - 2 of 2 won");
}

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
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(state_home);
    std::filesystem::create_directories(place);
    chmod(state_home.c_str(), 0700);
    chmod(place.c_str(), 0700);
    write_file(target, "root's own\n");
    if (!c.prepare()) continue;  // chown needs the superuser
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
    EXPECT_FALSE(std::filesystem::is_regular_file(std::filesystem::symlink_status(record)));
  }
}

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
    EXPECT_EQ(place.error.empty(), !place.path.empty());
  }
}

}  // namespace
