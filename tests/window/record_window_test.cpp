// The record in a real window: one whole game adds exactly one line, flushed
// before the replay question, and the window's title carries the tally, as
// does its icon name, which task lists show; a declared session's line comes
// before the first game.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>

#include "game/walk_outcome.h"
#include "services/record/record_format.h"
#include "services/record/record_tally.h"
#include "services/record/summary.h"
#include "tests/support/temporary_directory.h"
#include "tests/window/game_screens.h"
#include "tests/window/program_run.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

using test_support::file_text;

const std::string header = std::string(record::header_line) + "\n";

// The window's title and both its icon names are `name`.
bool named(WindowSession& session, const std::string& name) {
  XDisplay& x = session.x();
  return session.title() == name && x.text_property(session.window(), "WM_ICON_NAME") == name &&
         x.text_property(session.window(), "_NET_WM_ICON_NAME") == name;
}

// What the window is called now, for failure messages.
std::string names(WindowSession& session) {
  XDisplay& x = session.x();
  return session.title().value_or("(no title)") + " | " +
         x.text_property(session.window(), "WM_ICON_NAME").value_or("(no WM_ICON_NAME)") + " | " +
         x.text_property(session.window(), "_NET_WM_ICON_NAME").value_or("(no _NET_WM_ICON_NAME)");
}

TEST(RecordWindow, OneGameAddsOneLineAndTheTitleItsTally) {
  const test_support::TemporaryDirectory temporary("record_window");
  const std::string state_home = temporary.path();
  const std::string record = state_home + "/mind-nudge/record.csv";
  ProgramSetup setup;
  setup.environment = {"XDG_STATE_HOME=" + state_home};
  {
    WindowSession session(setup);
    EXPECT_TRUE(named(session, "Mind-Nudge")) << names(session);
    ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
    EXPECT_FALSE(std::filesystem::exists(record));
    session.type("d\n");
    std::optional<ModePicture> field;
    ASSERT_NO_FATAL_FAILURE(wait_for_replay_question(session, field));
    EXPECT_TRUE(shows_finished_field(*field, Direction::down)) << session.screen_text(mode_12);
    const bool won = row_text(*field, 14).starts_with("You Win!");

    // The line is on the disk while the question waits.
    const std::string text = file_text(record);
    ASSERT_TRUE(text.starts_with(header)) << text;
    const std::string line = text.substr(header.size());
    EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << text;
    EXPECT_NE(line.find(won ? ",game,down,-200,win," : ",game,down,200,lose,"), std::string::npos)
        << line;

    const std::string tally = won ? "Mind-Nudge - 1 of 1 won" : "Mind-Nudge - 0 of 1 won";
    EXPECT_TRUE(wait_until(5000ms, [&] { return named(session, tally); })) << names(session);
    // The exit code is the whole-game tests' concern (an X error at the end,
    // seen before the record existed, sometimes makes it 1).
    session.type("q\n");
    EXPECT_TRUE(session.wait_exit(5000ms).has_value());
    EXPECT_EQ(file_text(record), text);  // quitting adds nothing
  }
  struct stat status {};
  ASSERT_EQ(stat((state_home + "/mind-nudge").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

// A session given up after its first game: the declaration was written
// before that game, and the game carries its place.
TEST(RecordWindow, ADeclaredSessionIsInTheRecordAndTheTitle) {
  const test_support::TemporaryDirectory temporary("record_window");
  const std::string record = temporary.path() + "/games.csv";
  ProgramSetup setup;
  setup.arguments = {"--unpaced", "--session=2", "--record=" + record};
  WindowSession session(setup);
  ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
  const std::string declared = file_text(record);
  ASSERT_TRUE(declared.starts_with(header)) << declared;
  EXPECT_NE(declared.find(",session,,,,,,0,seed,"), std::string::npos) << declared;
  EXPECT_TRUE(declared.ends_with(",2,,,,,,,chacha20-24\n")) << declared;

  session.type("u\n");
  ASSERT_TRUE(session.wait_for_picture(mode_12, 60000ms, shows_replay_question))
      << session.screen_text(mode_12);
  EXPECT_TRUE(wait_until(5000ms, [&] {
    return session.title().value_or("").ends_with(" won - session: 1 of 2 played");
  })) << session.title().value_or("(no title)");
  session.type("q\n");
  EXPECT_TRUE(session.wait_exit(5000ms).has_value());
  const std::string text = file_text(record);
  ASSERT_TRUE(text.starts_with(declared)) << text;
  const std::string game = text.substr(declared.size());
  const record::ParsedLine declaration =
      record::parse_line(declared.substr(header.size(), declared.size() - header.size() - 1));
  ASSERT_EQ(declaration.kind, record::LineKind::session) << declared;
  const record::ParsedLine played = record::parse_line(game.substr(0, game.find('\n')));
  ASSERT_EQ(played.kind, record::LineKind::game) << game;
  EXPECT_EQ(played.game.chosen, record::Direction::up);
  EXPECT_EQ(played.game.session_id, declaration.declaration.session_id);
  EXPECT_EQ(played.game.session_length, 2);
  EXPECT_EQ(played.game.session_game, 1);
}

// A declared game is kept at its answer: Ctrl+Break, a closed window or a
// kill while its line moves leave it in the record as its seed ends it, and
// the summary counts it in the result.
TEST(RecordWindow, ADeclaredGameStoppedDuringItsWalkIsCounted) {
  struct Case {
    const char* what;
    void (*stop)(WindowSession& session);
  };
  const Case cases[] = {
      {"Ctrl+Break",
       [](WindowSession& session) {
         session.press(XK_Pause, {XK_Control_L});
         EXPECT_TRUE(session.answer_key_wait(10000ms).has_value());
       }},
      {"the window closed",
       [](WindowSession& session) {
         session.request_close();
         EXPECT_TRUE(session.wait_exit(10000ms).has_value());
       }},
      {"a kill",
       [](WindowSession& session) {
         session.program().send_signal(SIGKILL);
         EXPECT_TRUE(session.wait_exit(10000ms).has_value());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const test_support::TemporaryDirectory temporary("record_window");
    const std::string record = temporary.path() + "/games.csv";
    ProgramSetup setup;
    // Some 40,000 steps at 200 a second: the walk is sure to be under way.
    setup.arguments = {"--pace=200", "--session=3", "--record=" + record};
    WindowSession session(setup);
    ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
    session.type("d\n");
    ASSERT_TRUE(session.wait_for_picture(mode_12, 20000ms, [](const ModePicture& picture) {
      return row_text(picture, 13).starts_with("Currently more: ");
    })) << session.screen_text(mode_12);
    c.stop(session);

    const record::RecordRead read = record::read_record(record);
    ASSERT_EQ(read.games.size(), 1u) << file_text(record);
    const record::GameLine& game = read.games[0];
    EXPECT_EQ(game.chosen, record::Direction::down);
    EXPECT_EQ(game.session_game, 1);
    EXPECT_EQ(game.source, record::RandomSource::seeded);
    const game::WalkOutcome outcome = game::seeded_walk_outcome(game.seed);
    EXPECT_EQ(game.end, outcome.end);
    EXPECT_EQ(game.steps, outcome.steps);
    const std::string summary = record::summary_text(record::tally_record(record), record);
    EXPECT_NE(summary.find(std::string("In your declared sessions you won ") +
                           (game.won ? "1" : "0") + " of 1;"),
              std::string::npos)
        << summary;
    EXPECT_NE(summary.find("with 2 games unplayed"), std::string::npos) << summary;
  }
}

// Where no display opens, no game can be played: no session is declared.
TEST(RecordWindow, NoSessionIsDeclaredWhereNoGameCanBePlayed) {
  const test_support::TemporaryDirectory temporary("record_window");
  const std::string record = temporary.path() + "/games.csv";
  ProgramSetup setup = with_streams(Stream::null_device, Stream::pipe);
  setup.arguments = {"--unpaced", "--session=3", "--record=" + record};
  ProgramRun program(setup);
  EXPECT_EQ(program.wait_exit(10000ms), 1);
  EXPECT_FALSE(std::filesystem::exists(record)) << file_text(record);
}

}  // namespace
}  // namespace window_test
