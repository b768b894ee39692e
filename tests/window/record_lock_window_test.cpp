// The record's lock held by another program (`flock -x record.csv ...`) when
// a game ends: an end asked for while the game's line waits for the lock
// (SIGTERM, SIGHUP, the window closed) comes once the line is written, and
// the line is kept; a lock held on and on costs the line, with a warning,
// and the game goes on to its replay question.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

#include <thread>

#include "services/record/record_format.h"
#include "tests/support/temporary_directory.h"
#include "tests/window/game_screens.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

using test_support::file_text;

const std::string header = std::string(record::header_line) + "\n";

// The record's lock, held by the test as another game's append holds it.
class HeldLock {
 public:
  explicit HeldLock(const std::string& path)
      : fd_(open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600)) {
    if (fd_ < 0 || flock(fd_, LOCK_EX) != 0) throw std::runtime_error("cannot lock " + path);
  }
  ~HeldLock() { release(); }
  void release() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// The verdict is on row 14: the game has ended and its line is on its way.
bool shows_verdict(const ModePicture& picture) {
  const std::string verdict = row_text(picture, 14);
  return verdict.starts_with("You Win!") || verdict.starts_with("You Lose!");
}

// The record holds one game after its header.
testing::AssertionResult holds_one_game(const std::string& record) {
  const std::string text = file_text(record);
  if (!text.starts_with(header) || std::count(text.begin(), text.end(), '\n') != 2 ||
      text.find(",game,down,") == std::string::npos)
    return testing::AssertionFailure() << "the record holds:\n" << text;
  return testing::AssertionSuccess();
}

// A game whose record's lock the test holds, played to its walk.
struct LockedGame {
  static ProgramSetup setup(const std::string& record) {
    ProgramSetup setup;
    setup.arguments = {"--unpaced", "--record=" + record};
    setup.error = Stream::pipe;
    return setup;
  }
  explicit LockedGame(const test_support::TemporaryDirectory& temporary)
      : record(temporary.path() + "/record.csv"), lock(record), session(setup(record)) {
    reach_choice_prompt(session);
    session.type("d\n");
  }
  std::string record;
  HeldLock lock;
  WindowSession session;
};

enum class End : uint8_t { sigterm, sighup, window_closed };

struct EndCase {
  const char* name;
  End end;
};

void PrintTo(const EndCase& run, std::ostream* out) {
  *out << run.name;
}

class EndWhileLocked : public testing::TestWithParam<EndCase> {};

// The end comes while the line waits; the lock is let go well after the
// half second in which an end otherwise completes.
TEST_P(EndWhileLocked, WaitsForTheLineAndKeepsIt) {
  const test_support::TemporaryDirectory temporary("record_lock_window");
  LockedGame game(temporary);
  WindowSession& session = game.session;
  ASSERT_TRUE(session.wait_for_picture(mode_12, 60000ms, shows_verdict))
      << session.screen_text(mode_12);

  switch (GetParam().end) {
    case End::sigterm:
      session.program().send_signal(SIGTERM);
      break;
    case End::sighup:
      session.program().send_signal(SIGHUP);
      break;
    case End::window_closed:
      session.request_close();
      break;
  }
  EXPECT_FALSE(session.wait_exit(1500ms).has_value()) << "ended before its line was written";
  game.lock.release();
  EXPECT_EQ(session.wait_exit(5000ms), 0);
  EXPECT_TRUE(holds_one_game(game.record));
}

INSTANTIATE_TEST_SUITE_P(RecordLockWindow, EndWhileLocked,
                         testing::Values(EndCase{"sigterm", End::sigterm},
                                         EndCase{"sighup", End::sighup},
                                         EndCase{"window_closed", End::window_closed}),
                         [](const testing::TestParamInfo<EndCase>& info) {
                           return std::string(info.param.name);
                         });

TEST(RecordLockWindow, ALockHeldOnAndOnCostsTheLineNotTheGame) {
  const test_support::TemporaryDirectory temporary("record_lock_window");
  LockedGame game(temporary);
  WindowSession& session = game.session;
  std::optional<ModePicture> field;
  ASSERT_NO_FATAL_FAILURE(wait_for_replay_question(session, field));
  EXPECT_EQ(session.program().error_output(),
            "mind-nudge: warning: the game could not be recorded in " + game.record +
                " (another program has held it locked for more than 3 seconds); play goes on, "
                "and this warning is not repeated\n");
  session.type("q\n");
  EXPECT_EQ(session.wait_exit(5000ms), 0);
  EXPECT_EQ(file_text(game.record), "");
}

}  // namespace
}  // namespace window_test
