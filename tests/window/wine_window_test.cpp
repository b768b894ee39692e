// The Windows build in a real window under Wine, on the test's own Xvfb with
// real keys, read back from its window's pixels as the Linux build is: the
// title, a whole game, Ctrl+Break and its key wait, piped answers, closing
// the window, the record, the window's settings kept by F2 and F3, and a game
// of the shared experiment asked of the real server through WinHTTP.

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "tests/support/temporary_directory.h"
#include "tests/window/experiment_server.h"
#include "tests/window/game_screens.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

using test_support::file_text;

// Wine starts slower than the Linux build: its first window takes seconds.
constexpr Milliseconds wine_start = 60000ms;

// The Windows program under Wine, with the streams and arguments given.
ProgramSetup under_wine(ProgramSetup setup = {}) {
  setup.program = MIND_NUDGE_WINE_PROGRAM;
  return setup;
}

TEST(WineWindow, ShowsTheTitlePixelForPixelThenTheInstructions) {
  WindowSession session(under_wine());
  // Only this first wait needs the long limit. Once the title shows, Wine has started, and ten
  // seconds are enough for the next screen.
  ASSERT_TRUE(session.wait_for_picture(mode_7, wine_start, shows_title))
      << session.screen_text(mode_7);
  const std::optional<Capture> captured = session.capture();
  ASSERT_TRUE(captured);
  EXPECT_EQ(captured->width, 640);
  EXPECT_EQ(captured->height, 480);
  EXPECT_TRUE(session.wait_for_picture(mode_12, 10000ms, shows_empty_choice_prompt))
      << session.screen_text(mode_12);
}

TEST(WineWindow, AWholeGameAnsweredByKeysEndsWithZero) {
  WindowSession session(under_wine());
  // The title is awaited with the long limit here, so that Wine's start-up time is spent before
  // reach_choice_prompt runs.
  ASSERT_TRUE(session.wait_for_picture(mode_7, wine_start, shows_title));
  ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
  session.type("d\n");
  std::optional<ModePicture> field;
  // Fills field with the picture that showed the question. The fatal-failure check must pass
  // before field is dereferenced.
  ASSERT_NO_FATAL_FAILURE(wait_for_replay_question(session, field));
  EXPECT_TRUE(shows_finished_field(*field, Direction::down)) << session.screen_text(mode_12);
  session.type("q\n");
  EXPECT_EQ(session.wait_exit(10000ms), 0);
}

TEST(WineWindow, CtrlBreakStopsAtTheCursorAndWaitsForAKey) {
  WindowSession session(under_wine());
  ASSERT_TRUE(session.wait_for_picture(mode_7, wine_start, shows_title));
  ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
  // XDisplay::type presses a and b, then reads the braces as one named key: Pause with Control
  // held. No Enter is sent, so the answer is still being typed when the break comes.
  session.type("ab{Ctrl+Pause}");
  EXPECT_TRUE(session.wait_for_picture(mode_12, 10000ms, [](const ModePicture& picture) {
    // The instructions wrap at 80 columns: characters 0 to 79 fill row 1 and the rest row 2. That
    // puts the prompt on row 3 and the key message on row 4.
    return shows_screen(picture, {{1, std::string(instructions.substr(0, 80))},
                                  {2, std::string(instructions.substr(80))},
                                  {3, ">ab*Break*"},
                                  {4, std::string(hit_any_key)}});
  })) << session.screen_text(mode_12);
  EXPECT_EQ(session.answer_key_wait(10000ms), 0);
}

TEST(WineWindow, PipedAnswersPlayOneGameAndTheirEndIsReported) {
  {
    // Both answers are in the pipe from the start: d picks the direction and q answers the replay
    // question. The inner block ends this session before the second one starts.
    WindowSession session(under_wine(with_streams(Stream::pipe, Stream::pipe, "d\nq\n")));
    EXPECT_EQ(session.wait_exit(wine_start), 0);
    EXPECT_EQ(session.program().output(), "");
  }
  WindowSession session(under_wine(with_streams(Stream::pipe, Stream::pipe, "")));
  EXPECT_EQ(session.wait_exit(wine_start), 1);
  EXPECT_NE(session.program().output().find("Input past end of file"), std::string::npos)
      << session.program().output();
}

// The session's declaration is a locked, flushed write before the first
// screen: the window is drawn before the program has a picture, and must
// show black, not fail.
TEST(WineWindow, ADeclaredSessionPlaysItsFirstGameFromPipedAnswers) {
  ProgramSetup setup = with_streams(Stream::pipe, Stream::pipe, "d\nq\n");
  setup.arguments = {"--session=3"};
  WindowSession session(under_wine(setup));
  EXPECT_EQ(session.wait_exit(wine_start), 0) << session.program().output();
  EXPECT_EQ(session.program().output(), "");
}

TEST(WineWindow, ClosingTheWindowEndsWithZero) {
  WindowSession session(under_wine());
  ASSERT_TRUE(session.wait_for_picture(mode_7, wine_start, shows_title));
  ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
  session.request_close();
  EXPECT_EQ(session.wait_exit(10000ms), 0);
}

TEST(WineWindow, OneGameAddsOneLineToTheRecord) {
  const test_support::TemporaryDirectory temporary("wine_record");
  const std::string record = temporary.path() + "/record.csv";
  ProgramSetup setup;
  // Wine's drive Z: is the Linux file system's root.
  setup.arguments = {"--unpaced", "--record=Z:" + record};
  WindowSession session(under_wine(setup));
  ASSERT_TRUE(session.wait_for_picture(mode_7, wine_start, shows_title));
  ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
  session.type("u\n");
  std::optional<ModePicture> field;
  ASSERT_NO_FATAL_FAILURE(wait_for_replay_question(session, field));
  const bool won = row_text(*field, 14).starts_with("You Win!");
  // Read while the replay question still waits, so the line has to be in the file when the game is
  // over, not only when the program exits.
  const std::string text = file_text(record);
  ASSERT_TRUE(text.starts_with("version,")) << text;
  // Cuts off the header row. One newline in what remains means exactly one complete record line.
  const std::string line = text.substr(text.find('\n') + 1);
  EXPECT_EQ(std::count(line.begin(), line.end(), '\n'), 1) << text;
  // The outcome read from the screen decides what the record must hold: after "You Win!" the line
  // needs ",up,200,win,", otherwise ",up,-200,lose,".
  EXPECT_NE(line.find(won ? ",up,200,win," : ",up,-200,lose,"), std::string::npos) << line;
  // Polled, because the title may change a little after the question appears. It must give the
  // same outcome as the field and the record.
  EXPECT_TRUE(wait_until(10000ms, [&] {
    return session.title() == (won ? "Mind-Nudge - 1 of 1 won" : "Mind-Nudge - 0 of 1 won");
  })) << session.title().value_or("(no title)");
  session.type("q\n");
  EXPECT_EQ(session.wait_exit(10000ms), 0);
  // Leaving the program must not add to the record or rewrite it.
  EXPECT_EQ(file_text(record), text);
}

TEST(WineWindow, AGameOfTheSharedExperimentIsAskedOfTheServerThroughWinHttp) {
  const test_support::TemporaryDirectory temporary("wine_experiment");
  const Server server(temporary.path());
  ASSERT_NE(server.port, 0) << server.run->output();
  const std::string record = temporary.path() + "/record.csv";
  ProgramSetup setup;
  setup.arguments = {"--unpaced", "--session=1", "--experiment=" + server.url(),
                     "--record=Z:" + record};
  WindowSession session(under_wine(setup));
  ASSERT_TRUE(session.wait_for_picture(mode_7, wine_start, shows_title));
  ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
  session.type("u\n");
  std::optional<ModePicture> field;
  ASSERT_NO_FATAL_FAILURE(wait_for_replay_question(session, field));
  const std::string log = http_get(server.port, "/games.csv");
  ASSERT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
  const std::string row = log.substr(log.find('\n') + 1);
  const std::string seed = row.substr(row.find(",up,") + 4, 64);
  EXPECT_NE(file_text(record).find("," + seed + ",chacha20-24"), std::string::npos)
      << file_text(record);
  EXPECT_TRUE(wait_until(10000ms, [&] {
    return session.title().value_or("").ends_with(" - shared experiment");
  })) << session.title().value_or("(no title)");
  session.type("q\n");
  EXPECT_EQ(session.wait_exit(10000ms), 0);
}

// The settings file in the Wine prefix's %APPDATA% (Wine sets APPDATA
// itself), removed when done so that the other tests start from none.
class WineSettingsFile {
 public:
  WineSettingsFile() { std::filesystem::remove(path_); }
  ~WineSettingsFile() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  static std::string user() {
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr ? entry->pw_name : "root";
  }
  std::string path_ = std::string(MIND_NUDGE_WINE_PREFIX) + "/drive_c/users/" + user() +
                      "/AppData/Roaming/mind-nudge/settings.ini";
};

TEST(WineWindow, F2AndF3AreSaidInTheTitleAndKept) {
  const WineSettingsFile settings;
  WindowSession session(under_wine());
  ASSERT_TRUE(session.wait_for_picture(mode_7, wine_start, shows_title));
  ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
  session.press(XK_F2);
  EXPECT_TRUE(wait_until(10000ms, [&] { return session.title() == "Mind-Nudge - bell off"; }))
      << session.title().value_or("(no title)");
  session.press(XK_F3);
  EXPECT_TRUE(wait_until(10000ms, [&] {
    return session.title() == "Mind-Nudge - whole factors on";
  })) << session.title().value_or("(no title)");
  session.request_close();
  EXPECT_EQ(session.wait_exit(10000ms), 0);
  EXPECT_EQ(file_text(settings.path()),
            "# Mind-Nudge's window, kept from one run to the next.\n"
            "window=default\nfull-screen=no\nscaling=whole-factors\nbell=off\n");
}

}  // namespace
}  // namespace window_test
