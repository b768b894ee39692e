// --verify on records of paced games played on the headless backend: every
// game follows, an edited outcome is flagged on its own, unverifiable and
// impossible lines are told apart; and --replay's choice of a game and its
// window's title.

#include "program/verify_command.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/platform.h"
#include "program/replay_command.h"
#include "program/replay_title.h"
#include "services/clock_random/pace.h"
#include "services/record/record.h"
#include "tests/program/long_walk_line.h"
#include "tests/support/fresh_run.h"
#include "tests/support/temporary_directory.h"

namespace {

constexpr int games_played = 12;

// Plays `games` paced games into `record_file`, choosing down and up in turn.
// In the first walk that runs 1,000 steps the player holds the game for half a
// second, so that its clock is read afresh.
void play_games(int games, const std::string& record_file) {
  // The backend, the pace and the record's destination are all set before the program starts
  // below, because the games run to their end inside that one call.
  platform::headless::HeadlessBackend& backend = test_support::fresh_run();
  backend.run_clock_from(uint64_t{45'678} * 1'000'000);
  clock_random::set_pace(clock_random::default_pace);
  record::reset_session();
  record::keep_in(record_file);
  // Counts the answers typed so far. Even counts answer the choice of direction, odd counts the
  // question after a game, so 12 games take 24 answers, numbered 0 to 23.
  int answers = 0;
  bool held = false;
  backend.set_wait_observer([&] {
    if (!held && clock_random::pace_run().steps > 1000) {
      // Set once and not cleared between games, so only one walk is paused and only one line of
      // the record should carry a re-read.
      held = true;
      backend.press({platform::KeyKind::pause, false, false, false});
      backend.press_at(backend.ticks() + 10, {});
    }
    // Types nothing while keys are still waiting. Otherwise the counter would run ahead of the
    // questions and a direction could be typed where the program asks about another game.
    if (!platform::key_queue().empty()) return;
    const bool choice = answers % 2 == 0;
    // With 12 games, answer 21 gives 21 / 2 + 1 = 11 and plays on, while answer 23 gives 12 and
    // quits.
    const bool last = answers / 2 + 1 >= games;
    backend.type_text(choice ? (answers % 4 == 0 ? "d\r" : "u\r") : (last ? "q\r" : "p\r"));
    ++answers;
  });
  platform::headless::run([] { lifecycle::program_start(game::module()); });
  // Pace and record destination outlive this function, so both are put back for whatever test runs
  // next.
  clock_random::set_pace(0);
  record::keep_nowhere();
}

// The newline that ends the text adds no empty last line, so the size is the number of lines
// written.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::vector<std::string> columns_of(const std::string& line) {
  std::vector<std::string> columns;
  std::istringstream in(line);
  for (std::string column; std::getline(in, column, ',');) columns.push_back(column);
  // getline gives no field after a final comma, so the empty last column is added here. "a,b,"
  // splits into three columns, not two; without this, a line ending in an empty column would come
  // out one short and be joined without its last comma.
  if (line.ends_with(',')) columns.emplace_back();
  return columns;
}

// Undoes columns_of for a line that is not empty, empty columns included, so an edited line
// differs from the original only in the columns that were changed.
std::string joined(const std::vector<std::string>& columns) {
  std::string line;
  for (size_t i = 0; i < columns.size(); ++i) line += (i ? "," : "") + columns[i];
  return line;
}

void write_file(const std::string& path, const std::vector<std::string>& lines) {
  // Truncating lets tests reuse a file name. The stream closes when the function returns, so the
  // checker then reads a complete file.
  std::ofstream out(path, std::ios::trunc);
  for (const std::string& line : lines) out << line << '\n';
}

struct Verified {
  // Neither of the exit codes the tests expect, 0 and 1, so a result that was not filled in cannot
  // pass for one.
  int code = -1;
  std::string out;
};

Verified verify(const std::string& record_file) {
  program::CommandLine command_line;
  command_line.action = program::CommandAction::verify;
  command_line.record = program::RecordChoice::named_file;
  command_line.record_file = record_file;
  testing::internal::CaptureStdout();
  // Runs the check within the test's own process. The code is kept first, since the captured text
  // is complete only after the call has returned and its output is flushed.
  const int code = program::verify_record(command_line);
  std::fflush(stdout);
  return {code, testing::internal::GetCapturedStdout()};
}

// Column numbers of a game's line (docs/record-format.md).
enum Column {
  // Numbered from 0 as indexes into what columns_of returns, so the end of the walk is the fifth
  // field of the line.
  chosen = 3,
  end = 4,
  verdict = 5,
  steps = 6,
  walk_seconds = 7,
  start_phase = 14,
  rereads = 16
};

class Verify : public testing::Test {
 protected:
  // Runs once before the fixture's tests. The results are static because googletest builds a new
  // fixture object for each test, and playing the games again for each would be slow.
  static void SetUpTestSuite() {
    directory = new test_support::TemporaryDirectory("verify_command");
    record_file = directory->path() + "/record.csv";
    play_games(games_played, record_file);
    lines = lines_of(test_support::file_text(record_file));
    // Starts at 1 to pass over the header, which makes the index the game's number as well.
    for (size_t i = 1; i < lines.size(); ++i)
      if (!columns_of(lines[i])[rereads].empty()) held_game = static_cast<int>(i);
  }
  static void TearDownTestSuite() { delete directory; }

  // The record with game `game` (from 1) changed by `edit`, in a file of its own.
  std::string edited(int game, void (*edit)(std::vector<std::string>&)) {
    // Works on a copy, because the other tests read the shared lines and need them as they were
    // played.
    std::vector<std::string> changed = lines;
    std::vector<std::string> columns = columns_of(changed.at(static_cast<size_t>(game)));
    edit(columns);
    changed[static_cast<size_t>(game)] = joined(columns);
    // Every call writes to the same path, so a returned file must be checked before the next edit
    // is made.
    const std::string path = directory->path() + "/edited.csv";
    write_file(path, changed);
    return path;
  }

  static test_support::TemporaryDirectory* directory;
  static std::string record_file;
  static std::vector<std::string> lines;  // the header, then a line a game
  static int held_game;                   // the game with a re-read, from 1
};
test_support::TemporaryDirectory* Verify::directory = nullptr;
std::string Verify::record_file;
std::vector<std::string> Verify::lines;
// Stays 0 when no line has a re-read. As 0 is the header's index, it cannot be mistaken for a
// game.
int Verify::held_game = 0;

TEST_F(Verify, EveryPlayedGameFollows) {
  ASSERT_EQ(lines.size(), static_cast<size_t>(games_played) + 1);
  int reread = 0;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string> columns = columns_of(lines[i]);
    ASSERT_EQ(columns.size(), 19u) << lines[i];
    EXPECT_FALSE(columns[start_phase].empty()) << lines[i];
    // Adds 1 for each line whose re-read column is filled.
    reread += !columns[rereads].empty();
  }
  EXPECT_EQ(reread, 1);  // the held game
  const Verified verified = verify(record_file);
  EXPECT_EQ(verified.code, 0);
  EXPECT_EQ(verified.out,
            "12 games checked, all follow; 0 unverifiable.\n"
            "The line is what its walk gives; this does not show that the game was played.\n");
}

// One outcome changed by hand: exactly that game is listed, and the exit code
// is 1.
TEST_F(Verify, AnEditedOutcomeIsFlaggedAlone) {
  struct Case {
    const char* what;
    int game;
    void (*edit)(std::vector<std::string>&);
    const char* replay;  // how the listed line ends
  };
  // With 0 the last case would edit the header instead of a game.
  ASSERT_NE(held_game, 0);
  const Case cases[] = {
      {"end and verdict turned round", 5,
       [](std::vector<std::string>& c) {
         // End and verdict are turned together, so the line still agrees with itself and only
         // replaying its walk can show the change.
         c[end] = c[end] == "200" ? "-200" : "200";
         c[verdict] = c[verdict] == "win" ? "lose" : "win";
       },
       nullptr},
      {"two steps more", 7,
       [](std::vector<std::string>& c) { c[steps] = std::to_string(std::stoll(c[steps]) + 2); },
       nullptr},
      {"the held game without its re-read", held_game,
       [](std::vector<std::string>& c) { c[rereads] = ""; }, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Verified verified = verify(edited(c.game, c.edit));
    EXPECT_EQ(verified.code, 1);
    const std::vector<std::string> out = lines_of(verified.out);
    // The three lines are the game listed, the summary and the closing remark on what a check
    // shows.
    ASSERT_EQ(out.size(), 3u) << verified.out;
    // The game's line in the file, after the header: its number plus one.
    EXPECT_TRUE(out[0].starts_with("line " + std::to_string(c.game + 1) + ": game " +
                                   std::to_string(c.game) + " ("))
        << out[0];
    if (c.replay != nullptr) {
      EXPECT_TRUE(out[0].ends_with(c.replay)) << out[0];
    }
    EXPECT_EQ(out[1], "12 games checked, 1 does not follow; 0 unverifiable.");
  }
}

// What else a record can show: every failing line named by its number, and
// never "all follow" beside a failure.
TEST_F(Verify, EditsThatLeaveATraceAreNamed) {
  struct Case {
    const char* what;
    std::vector<std::string> (*edit)(std::vector<std::string> lines);
    const char* listed;   // the line listed
    const char* summary;  // the summary after it
  };
  const Case cases[] = {
      {"a phase no tick holds",
       [](std::vector<std::string> lines) {
         std::vector<std::string> c = columns_of(lines[9]);
         c[start_phase] = std::to_string(9000LL * 65'536);
         lines[9] = joined(c);
         return lines;
       },
       "line 10: damaged: not as this program writes its lines",
       "11 games checked, 11 follow; 0 unverifiable; 1 damaged line."},
      {"a game copied",
       [](std::vector<std::string> lines) {
         lines.push_back(lines[3]);
         return lines;
       },
       "line 14: the same game's line as line 4",
       "13 games checked, 13 follow; 0 unverifiable; 1 line repeating another."},
      {"a game's time moved by an hour",
       [](std::vector<std::string> lines) {
         std::vector<std::string> c = columns_of(lines[4]);
         // In a time such as "2026-12-24 14:41:02" character 12 is the last digit of the hour, so
         // 14 becomes 15. A 9 goes to 0 to keep it a single digit.
         c[1][12] = static_cast<char>(c[1][12] == '9' ? '0' : c[1][12] + 1);
         lines[4] = joined(c);
         return lines;
       },
       "line 5: its walk started at ",
       "12 games checked, 12 follow; 0 unverifiable; 1 start unlike its line's time."},
      {"a walk quicker than its steps",
       [](std::vector<std::string> lines) {
         std::vector<std::string> c = columns_of(lines[6]);
         // Only the duration changes. The summary counts the line both as not following and as an
         // unlike start, yet it is listed once.
         c[walk_seconds] = "0.001";
         lines[6] = joined(c);
         return lines;
       },
       "line 7: its ",
       "12 games checked, 1 does not follow; 0 unverifiable; 1 start unlike its line's time."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = directory->path() + "/traced.csv";
    write_file(path, c.edit(lines));
    const Verified verified = verify(path);
    // Each of these traces fails the check, even where every game counted still follows.
    EXPECT_EQ(verified.code, 1);
    const std::vector<std::string> out = lines_of(verified.out);
    ASSERT_EQ(out.size(), 3u) << verified.out;
    EXPECT_TRUE(out[0].starts_with(c.listed)) << out[0];
    EXPECT_EQ(out[1], c.summary);
    EXPECT_EQ(verified.out.find("all follow"), std::string::npos);
  }
}

// A declared session's games, checked from their seeds; a game taken out of
// the session, or one whose outcome was turned round, is named.
TEST(VerifySession, SeededGamesCheckedFromTheirSeeds) {
  const test_support::TemporaryDirectory directory("verify_session");
  const std::string record_file = directory.path() + "/record.csv";
  platform::headless::HeadlessBackend& backend = test_support::fresh_run();
  std::vector<uint8_t> bytes;
  // Fixed bytes in place of random ones, so that each run draws the same. The values wrap at 256:
  // i = 9 gives 264, stored as 8.
  for (int i = 0; i < 509; ++i) bytes.push_back(static_cast<uint8_t>(i * 29 + 3));
  backend.set_random_bytes(bytes);
  backend.run_clock_from(uint64_t{36'000} * 1'000'000);
  clock_random::set_pace(clock_random::default_pace);
  record::reset_session();
  record::keep_in(record_file);
  // All the keys are typed ahead: up, again, down, again, up, quit. That makes three games.
  backend.type_text("u\rp\rd\rp\ru\rq\r");
  platform::headless::run([] {
    // Declares four games although three are played. The check below still passes, so stopping a
    // session early is not an error.
    record::declare_session(4);
    lifecycle::program_start(game::module());
  });
  clock_random::set_pace(0);
  record::keep_nowhere();
  const std::vector<std::string> played = lines_of(test_support::file_text(record_file));
  ASSERT_EQ(played.size(), 5u);  // the header, the declaration and three games
  Verified verified = verify(record_file);
  EXPECT_EQ(verified.code, 0) << verified.out;
  EXPECT_EQ(verified.out,
            "3 games checked, all follow; 0 unverifiable.\n"
            "The line is what its walk gives; this does not show that the game was played.\n");

  std::vector<std::string> without_second = played;
  without_second.erase(without_second.begin() + 3);
  write_file(record_file, without_second);
  verified = verify(record_file);
  EXPECT_EQ(verified.code, 1);
  EXPECT_TRUE(verified.out.starts_with("line 4: game 3 of session ")) << verified.out;
  EXPECT_NE(verified.out.find(" follows its game 1: a game between is missing\n"),
            std::string::npos)
      << verified.out;

  std::vector<std::string> turned = played;
  std::vector<std::string> c = columns_of(turned[2]);
  c[verdict] = c[verdict] == "win" ? "lose" : "win";
  c[end] = c[end] == "200" ? "-200" : "200";
  turned[2] = joined(c);
  write_file(record_file, turned);
  verified = verify(record_file);
  EXPECT_EQ(verified.code, 1);
  EXPECT_TRUE(verified.out.starts_with("line 3: game 1 (")) << verified.out;
  EXPECT_NE(verified.out.find("; its seed's walk ends "), std::string::npos) << verified.out;
  EXPECT_NE(verified.out.find("3 games checked, 1 does not follow; 0 unverifiable.\n"),
            std::string::npos)
      << verified.out;
}

// Unpaced games, version 1 lines and the kernel's games are counted apart; a
// damaged line makes the check fail, since it may hide an edited game.
TEST_F(Verify, UnverifiableAndDamagedLines) {
  std::vector<std::string> mixed = lines;
  mixed.push_back("1,2026-12-22 18:27:55,down,-200,win,40312,4.031,10000");
  // A pace of 0 marks an unpaced game; the next line is paced but names the kernel as its source.
  mixed.push_back("2,2026-12-24 09:41:02,game,up,200,win,2302,0.014,0,clock,,,,,,,");
  mixed.push_back("2,2026-12-24 09:41:02,game,up,200,win,2302,0.3,9000,kernel,,,,,,,");
  write_file(directory->path() + "/mixed.csv", mixed);
  Verified verified = verify(directory->path() + "/mixed.csv");
  // Unverifiable lines alone do not fail the check.
  EXPECT_EQ(verified.code, 0);
  EXPECT_EQ(verified.out,
            "12 games checked, all follow; 3 unverifiable.\n"
            "The line is what its walk gives; this does not show that the game was played.\n");

  mixed.push_back("2,2026-12-24 09:41:02,game,up,200,lose,2302");
  write_file(directory->path() + "/mixed.csv", mixed);
  verified = verify(directory->path() + "/mixed.csv");
  EXPECT_EQ(verified.code, 1);
  EXPECT_EQ(verified.out,
            "line 17: damaged: not as this program writes its lines\n"
            "12 games checked, 12 follow; 3 unverifiable; 1 damaged line.\n"
            "The line is what its walk gives; this does not show that the game was played.\n");

  testing::internal::CaptureStderr();
  EXPECT_EQ(verify(directory->path() + "/missing.csv").code, 1);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("there is no record at"),
            std::string::npos);
}

// A line no real walk could have made is flagged without replaying it: a
// walk takes no more steps than its pace allows in its time, and reads its
// clock afresh only after a tenth of a second. Replayed, each of these lines
// would run for its 50 million steps.
TEST_F(Verify, ALineBeyondAWalksReachIsFlaggedUnreplayed) {
  struct Case {
    const char* walk_seconds;
    bool names_game;     // the listing names the game and its time after the line's number
    const char* listed;  // what --verify says of the line
    const char* summary;
    const char* flagged;  // why --replay refuses it
  };
  // The first line has too little time for its steps. The second has time enough for them, 60 s
  // against about 50, but 1,000 fresh readings a tenth of a second apart need about 100 s.
  const Case cases[] = {
      {"1.000", false,
       "its 50,050,000 steps at 1,000,000 a second take 50.047 s at least, but its line says "
       "1.000 s",
       "13 games checked, 1 does not follow; 0 unverifiable; 1 start unlike its line's time.",
       "no walk of 1.000 s at 1,000,000 steps a second takes 50,050,000 steps"},
      {"60.000", true,
       "recorded up, end 200, win in 50,050,000 steps; no walk of 60.000 s reads its clock "
       "afresh 1,000 times",
       "13 games checked, 1 does not follow; 0 unverifiable.",
       "no walk of 60.000 s reads its clock afresh 1,000 times"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.walk_seconds);
    std::vector<std::string> handmade = lines;
    handmade.push_back(program_test::long_walk_line(c.walk_seconds));
    write_file(directory->path() + "/handmade.csv", handmade);
    const Verified verified = verify(directory->path() + "/handmade.csv");
    EXPECT_EQ(verified.code, 1);
    const std::vector<std::string> out = lines_of(verified.out);
    ASSERT_EQ(out.size(), 3u) << verified.out;
    const std::string game = "game 13 (" + program_test::long_walk_time(c.walk_seconds) + "): ";
    EXPECT_EQ(out[0], "line 14: " + (c.names_game ? game : "") + c.listed);
    EXPECT_EQ(out[1], c.summary);

    program::CommandLine command_line;
    command_line.record = program::RecordChoice::named_file;
    command_line.record_file = directory->path() + "/handmade.csv";
    command_line.replay_game = 13;
    testing::internal::CaptureStderr();
    // Replay must refuse the same line for the same reason, giving no game and printing one
    // message.
    EXPECT_FALSE(program::game_to_replay(command_line).has_value());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "mind-nudge: game 13 cannot be replayed: " + std::string(c.flagged) + "\n");
  }
}

TEST_F(Verify, TheGameToReplay) {
  std::vector<std::string> mixed = lines;
  mixed.push_back("2,2026-12-24 09:41:02,game,up,200,win,2302,0.014,0,clock,,,,,,,");
  write_file(directory->path() + "/replay.csv", mixed);
  program::CommandLine command_line;
  command_line.record = program::RecordChoice::named_file;
  command_line.record_file = directory->path() + "/replay.csv";
  struct Case {
    int64_t game;
    const char* refusal;  // nullptr: the game is given
  };
  // Covers the first and last playable games, one that exists but was unpaced, the first number
  // past the end, and a large one that shows the digit grouping.
  const Case cases[] = {
      {1, nullptr},
      {12, nullptr},
      {13, "mind-nudge: game 13 cannot be replayed: it was played unpaced\n"},
      {14, "mind-nudge: there is no game 14: the record holds 13 games\n"},
      {1'000'000, "mind-nudge: there is no game 1,000,000: the record holds 13 games\n"},
  };
  for (const Case& c : cases) {
    command_line.replay_game = c.game;
    testing::internal::CaptureStderr();
    const std::optional<record::GameLine> line = program::game_to_replay(command_line);
    const std::string error = testing::internal::GetCapturedStderr();
    EXPECT_EQ(line.has_value(), c.refusal == nullptr) << c.game;
    // A game that is given must leave standard error empty.
    EXPECT_EQ(error, c.refusal ? c.refusal : "") << c.game;
  }
}

TEST(ReplayTitle, NamesTheGameItsChoiceAndItsTime) {
  record::GameLine line;
  line.time = {2026, 12, 24, 19, 30, 5};
  line.chosen = record::Direction::up;
  EXPECT_EQ(program::replay_title(12, line),
            "Mind-Nudge - replay of game 12, chose up, 2026-12-24 19:30");
  // The seconds are dropped, not rounded: 03:04:59 stays 03:04. Single digits are padded with a
  // zero.
  line.time = {2027, 1, 2, 3, 4, 59};
  line.chosen = record::Direction::down;
  EXPECT_EQ(program::replay_title(12'345, line),
            "Mind-Nudge - replay of game 12,345, chose down, 2027-01-02 03:04");
}

}  // namespace
