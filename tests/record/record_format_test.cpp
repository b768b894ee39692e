// The record's line format: what is written, what is read back (this
// version's games and declarations, and the first version's games), and which
// lines are refused.

#include "services/record/record_format.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "services/record/record_reader.h"
#include "tests/support/temporary_directory.h"

namespace {

using record::ClockReread;
using record::Direction;
using record::GameLine;
using record::LineKind;
using record::RandomSource;
using record::SessionDeclaration;

// Builds an undeclared game with a fixed time, so that expected lines can be spelled out in full.
// Source, session, clock and seed keep GameLine's defaults, which the tests below expect to print
// as "clock" followed by empty columns. The helpers that follow take such a line by value, change
// one part and return it, so calls can be nested.
GameLine game(Direction chosen, int end, int64_t steps, int64_t milliseconds, int pace) {
  GameLine line;
  line.time = {2026, 12, 22, 18, 7, 5};
  line.chosen = chosen;
  line.end = end;
  // The verdict is derived because the reader refuses a line whose verdict does not fit its choice
  // and end. Down with -200 compares false with false and wins; down with 200 compares false with
  // true and loses.
  line.won = (chosen == Direction::up) == (end == 200);
  line.steps = steps;
  line.walk_milliseconds = milliseconds;
  line.pace = pace;
  return line;
}

// The place counts from 1 up to the length. The reader refuses 0 and length + 1, and also a line
// that fills only some of these three columns.
GameLine in_session(GameLine line, const char* id, int length, int place) {
  line.session_id = id;
  line.session_length = length;
  line.session_game = place;
  return line;
}

// Marks the game replayable and attaches the reading at the walk's start, the low byte and the
// later rereads. Nothing is checked here, so the same helper builds both the lines that must
// survive a round trip and those whose replay data format_line must drop.
GameLine replayable(GameLine line, int64_t tick, int64_t phase, int seed_low,
                    std::vector<ClockReread> rereads = {}) {
  // The braces fill the clock's fields by position: replayable, start, seed_low, rereads.
  // Reordering those fields in the struct would change what is set here.
  line.clock = {true, {tick, phase}, seed_low, std::move(rereads)};
  return line;
}

// A game drawn from a seed whose bytes count up from `first`.
GameLine seeded(GameLine line, int seed_low, uint8_t first) {
  line.source = RandomSource::seeded;
  // The replayable flag is left alone, so a seeded line carries a low byte but neither tick nor
  // phase. That is the shape the reader asks for in seeded games.
  line.clock.seed_low = seed_low;
  // The cast wraps past 255, so a high first value is fine: starting at 0xf0, the 32 bytes run
  // 0xf0 to 0xff and then 0x00 to 0x0f.
  for (size_t i = 0; i < line.seed.bytes.size(); ++i)
    line.seed.bytes[i] = static_cast<uint8_t>(first + i);
  return line;
}

// Changes the source and nothing else. Replay data already on the line stay there, which lets a
// test below hand format_line a kernel game that still holds a clock reading.
GameLine of_kernel(GameLine line) {
  line.source = RandomSource::kernel;
  return line;
}

SessionDeclaration declaration(const char* id, int length, int pace, RandomSource source) {
  return {{2026, 12, 24, 9, 30, 0}, id, length, pace, source};
}

void expect_same_time(const record::LocalTime& read, const record::LocalTime& written) {
  EXPECT_EQ(read.year, written.year);
  EXPECT_EQ(read.month, written.month);
  EXPECT_EQ(read.day, written.day);
  EXPECT_EQ(read.hour, written.hour);
  EXPECT_EQ(read.minute, written.minute);
  EXPECT_EQ(read.second, written.second);
}

// Compares field by field, so a failure names the column that was lost or changed. A new field in
// GameLine has to be added here as well, or the round trip tests would pass without looking at it.
void expect_same(const GameLine& read, const GameLine& written) {
  expect_same_time(read.time, written.time);
  EXPECT_EQ(read.chosen, written.chosen);
  EXPECT_EQ(read.end, written.end);
  EXPECT_EQ(read.won, written.won);
  EXPECT_EQ(read.steps, written.steps);
  EXPECT_EQ(read.walk_milliseconds, written.walk_milliseconds);
  EXPECT_EQ(read.pace, written.pace);
  EXPECT_EQ(read.source, written.source);
  EXPECT_EQ(read.session_id, written.session_id);
  EXPECT_EQ(read.session_length, written.session_length);
  EXPECT_EQ(read.session_game, written.session_game);
  EXPECT_EQ(read.clock.replayable, written.clock.replayable);
  EXPECT_EQ(read.clock.start.tick, written.clock.start.tick);
  EXPECT_EQ(read.clock.start.phase, written.clock.start.phase);
  EXPECT_EQ(read.clock.seed_low, written.clock.seed_low);
  // Guards the indexing in the loop below. ASSERT leaves this function alone, not the calling
  // test, so after a size mismatch the rereads and the seed go uncompared while the caller carries
  // on.
  ASSERT_EQ(read.clock.rereads.size(), written.clock.rereads.size());
  for (size_t i = 0; i < read.clock.rereads.size(); ++i) {
    EXPECT_EQ(read.clock.rereads[i].step, written.clock.rereads[i].step);
    EXPECT_EQ(read.clock.rereads[i].read.tick, written.clock.rereads[i].read.tick);
    EXPECT_EQ(read.clock.rereads[i].read.phase, written.clock.rereads[i].read.phase);
  }
  // Compared for unseeded games too: their seed columns are empty, so the seed read back must
  // equal the one a fresh GameLine holds.
  EXPECT_EQ(read.seed, written.seed);
}

// The line without its line end.
std::string written_line(const std::string& line) {
  // EXPECT is used because ASSERT cannot appear in a function that returns a value. An empty line
  // fails here and still yields an empty string, since the length wraps to npos and substr accepts
  // that.
  EXPECT_TRUE(line.ends_with('\n'));
  return line.substr(0, line.size() - 1);
}

// Pins the exact text, which the round trip tests cannot do: a change made alike in writer and
// reader would pass those and still make existing records unreadable.
TEST(RecordFormat, LinesAsWritten) {
  EXPECT_EQ(record::format_line(game(Direction::down, -200, 40312, 4031, 10000)),
            "3,2026-12-22 18:07:05,game,down,-200,win,40312,4.031,10000,clock,,,,,,,,,\n");
  // An unpaced walk of 0 milliseconds still gets three decimals, 0.000. The nine commas after the
  // source keep the line at the header's 19 columns.
  EXPECT_EQ(record::format_line(of_kernel(game(Direction::up, 200, 200, 0, 0))),
            "3,2026-12-22 18:07:05,game,up,200,win,200,0.000,0,kernel,,,,,,,,,\n");
  // Each reread is written step:tick:phase and joined to the next by a semicolon, which keeps the
  // whole list in one comma-separated column. The low byte is decimal: 0xC3 becomes 195.
  EXPECT_EQ(record::format_line(replayable(
                in_session(game(Direction::up, -200, 7820, 782, 9000), "s-1a", 10, 3), 1'000'000,
                41'205, 0xC3, {{102, {1'000'005, 0}}, {4000, {1'000'900, 77}}})),
            "3,2026-12-22 18:07:05,game,up,-200,lose,7820,0.782,9000,clock,s-1a,10,3,1000000,"
            "41205,195,102:1000005:0;4000:1000900:77,,\n");
  // The low byte 0x1f is written as 31 with tick and phase empty before it. The seed is 64
  // lowercase hex digits, two for each of its 32 bytes, from a0 to bf.
  EXPECT_EQ(
      record::format_line(seeded(
          in_session(game(Direction::down, -200, 7820, 868, 9000), "s-2", 10, 1), 0x1f, 0xa0)),
      "3,2026-12-22 18:07:05,game,down,-200,win,7820,0.868,9000,seed,s-2,10,1,,,31,,"
      "a0a1a2a3a4a5a6a7a8a9aaabacadaeafb0b1b2b3b4b5b6b7b8b9babbbcbdbebf,chacha20-24\n");
  EXPECT_EQ(record::format_line(declaration("s-1a", 10, 9000, RandomSource::generator)),
            "3,2026-12-24 09:30:00,session,,,,,,9000,clock,s-1a,10,,,,,,,\n");
  // A seeded declaration names the generator but leaves the seed column empty, because the seed
  // belongs to the single game and not to the session.
  EXPECT_EQ(record::format_line(declaration("s-2", 10, 9000, RandomSource::seeded)),
            "3,2026-12-24 09:30:00,session,,,,,,9000,seed,s-2,10,,,,,,,chacha20-24\n");
  EXPECT_EQ(record::header_line,
            "version,local_time,kind,chosen,end,verdict,steps,walk_seconds,pace,source,session,"
            "session_length,session_game,start_tick,start_phase,seed_low,rereads,seed,generator");
}

TEST(RecordFormat, EveryGameReadsBackAsWritten) {
  // Fills the rereads to their limit with the widest numbers the rules allow, to make the longest
  // line. The steps rise by one from INT64_MAX - 1000, so they stay in order and within a walk of
  // INT64_MAX - 1 steps as long as most_rereads is at most 1000. The phase is one below pace times
  // 65536, here 589,823,999 for a pace of 9000.
  std::vector<ClockReread> most(record::most_rereads);
  for (size_t i = 0; i < most.size(); ++i)
    most[i] = {INT64_MAX - 1000 + static_cast<int64_t>(i),
               {clock_random::ticks_a_day - 1, 9000 * 65'536 - 1}};
  // Many of these sit on a limit: the last place of the longest session, tick, phase and low byte
  // all 0, a phase of 65,535 at pace 1, rereads at step 2 and at the walk's own last step 998. The
  // step count INT64_MAX - 1 is the largest even one, and odd counts are refused.
  const GameLine games[] = {
      game(Direction::up, 200, 200, 0, 0),
      game(Direction::up, -200, 2'541'042, 254'104, 10000),
      of_kernel(game(Direction::down, -200, 40312, 4031, 1'000'000)),
      in_session(game(Direction::down, 200, 998, 86'400'999, 7000), "20261224T093000-4242-0f0e",
                 record::longest_session, record::longest_session),
      in_session(of_kernel(game(Direction::up, 200, 200, 5, 0)), "A", 1, 1),
      replayable(game(Direction::up, 200, 998, 100, 9000), 0, 0, 0),
      replayable(in_session(game(Direction::down, 200, 998, 100, 1), "x", 2, 1),
                 clock_random::ticks_a_day - 1, 65'535, 255,
                 {{2, {0, 0}}, {3, {1, 2}}, {998, {3, 4}}}),
      replayable(game(Direction::down, 200, INT64_MAX - 1, 100, 9000), 5, 6, 7, most),
      seeded(in_session(game(Direction::up, -200, 40'000, 4'444, 9000), "s", 10, 10), 0, 0),
      seeded(game(Direction::down, -200, 200, 0, 0), 255, 0xf0),
  };
  for (const GameLine& written : games) {
    const std::string line = record::format_line(written);
    // The size includes the line end. The game with the full list of rereads is the one that puts
    // longest_line to the test; raising most_rereads or widening a column may mean raising
    // longest_line too.
    EXPECT_LE(line.size(), record::longest_line);
    const record::ParsedLine read = record::parse_line(written_line(line));
    // Stops the test at once, since comparing the fields of a line that was not read as a game
    // would only add noise.
    ASSERT_EQ(read.kind, LineKind::game) << line;
    expect_same(read.game, written);
  }
}

// Replay data that a reader would refuse are left out, so the line itself
// stays a game.
TEST(RecordFormat, ReplayDataOutsideTheRulesAreLeftOut) {
  // With 5000 steps and pace 9000, a replay is accepted for ticks from 0 to ticks_a_day - 1,
  // phases from 0 to 589,823,999, a low byte up to 255 and rereads at rising steps from 2 to 5000.
  // The cases below step just outside these limits, or take away the pace or the generator.
  const GameLine paced = game(Direction::up, 200, 5000, 100, 9000);
  const GameLine cases[] = {
      replayable(paced, 10, 20, 30,
                 std::vector<ClockReread>(record::most_rereads + 1, ClockReread{4, {5, 6}})),
      replayable(of_kernel(paced), 10, 20, 30),
      replayable(game(Direction::up, 200, 5000, 100, 0), 10, 20, 30),
      replayable(paced, clock_random::ticks_a_day, 20, 30),
      replayable(paced, -1, 20, 30),
      replayable(paced, 10, -20, 30),
      replayable(paced, 10, 20, 256),
      replayable(paced, 10, 9000 * 65'536, 30),
      replayable(paced, 10, 20, 30, {{9, {1, 1}}, {8, {1, 1}}}),
      replayable(paced, 10, 20, 30, {{9, {1, 1}}, {9, {1, 1}}}),
      replayable(paced, 10, 20, 30, {{1, {1, 1}}}),
      replayable(paced, 10, 20, 30, {{5001, {1, 1}}}),
      replayable(paced, 10, 20, 30, {{2, {clock_random::ticks_a_day, 1}}}),
  };
  for (const GameLine& written : cases) {
    const std::string line = record::format_line(written);
    // The replay is dropped as a whole: one bad reread also empties tick, phase and low byte,
    // because the reader refuses a line that has only some of them. These games have no session or
    // seed either, so nine empty columns remain after the source.
    EXPECT_TRUE(line.ends_with(",clock,,,,,,,,,\n") || line.ends_with(",kernel,,,,,,,,,\n"))
        << line;
    EXPECT_EQ(record::parse_line(written_line(line)).kind, LineKind::game) << line;
  }
}

TEST(RecordFormat, EveryDeclarationReadsBackAsWritten) {
  // Covers the three sources and both ends of the ranges: length 1 and the longest session, a
  // one-letter id and the longest id, pace 0 and INT32_MAX.
  const SessionDeclaration declarations[] = {
      declaration("20261224T093000-4242-0f0e1d2c", 10, 9000, RandomSource::generator),
      declaration("k", 1, 0, RandomSource::kernel),
      declaration("s", 10, 9000, RandomSource::seeded),
      declaration(std::string(record::longest_session_id, 'z').c_str(), record::longest_session,
                  INT32_MAX, RandomSource::generator),
  };
  for (const SessionDeclaration& written : declarations) {
    const record::ParsedLine read = record::parse_line(written_line(record::format_line(written)));
    ASSERT_EQ(read.kind, LineKind::session) << written.session_id;
    expect_same_time(read.declaration.time, written.time);
    EXPECT_EQ(read.declaration.session_id, written.session_id);
    EXPECT_EQ(read.declaration.session_length, written.session_length);
    EXPECT_EQ(read.declaration.pace, written.pace);
    EXPECT_EQ(read.declaration.source, written.source);
  }
}

// The first version has eight columns and none for kind, source, session or replay. The reader
// fills those with the defaults, so the result must equal a plain game(), with 4.031 seconds read
// as exactly 4031 milliseconds.
TEST(RecordFormat, AFirstVersionLineIsUndeclaredPlayOfTheGeneratorThatCannotBeReplayed) {
  const record::ParsedLine read =
      record::parse_line("1,2026-12-22 18:07:05,down,-200,win,40312,4.031,10000");
  ASSERT_EQ(read.kind, LineKind::game);
  expect_same(read.game, game(Direction::down, -200, 40312, 4031, 10000));
}

TEST(RecordFormat, LinesThatAreNotGames) {
  struct Case {
    const char* text;
    LineKind kind;
  };
  // The version is judged first: a bare 17 is newer, while a bare 1 or 2 is damaged, and a version
  // 4 line may hold unknown columns. Each known version has its own column count, 8, 17 and 19, so
  // a version 3 line with 17 columns is refused. Seconds take up to three decimals with digits on
  // both sides of the point: 4 and 0.5 pass, .5 and 1. and 0.1234 do not. Steps must be even and
  // at least 200.
  const Case cases[] = {
      {"1,2026-12-22 18:07:05,up,200,win,200,0.5,0\r", LineKind::game},  // from a spreadsheet
      {"1,2026-12-22 18:07:05,up,200,win,200,4,0", LineKind::game},
      {"2,2026-12-22 18:07:05,game,up,200,win,200,4,0,clock,,,,,,,\r", LineKind::game},
      {"2,2026-12-22 18:07:05,session,,,,,,0,kernel,a,3,,,,,\r", LineKind::session},
      {"version,local_time,chosen,end,verdict,steps,walk_seconds,pace", LineKind::header},
      {"version,local_time,chosen,end,verdict,steps,walk_seconds,pace,mood", LineKind::header},
      {"", LineKind::blank},
      {"  \t", LineKind::blank},
      {"4,2027-01-01 00:00:00,up,200,win,200,0.5,0,happy", LineKind::newer},
      {"3,2026-12-22 18:07:05,game,up,200,win,200,4,0,clock,,,,,,,,,\r", LineKind::game},
      {"3,2026-12-22 18:07:05,game,up,200,win,200,4,0,clock,,,,,,,", LineKind::damaged},
      {"2,2026-12-22 18:07:05,game,up,200,win,200,4,0,seed,,,,,,31,,", LineKind::damaged},
      {"17", LineKind::newer},
      // Cut short by a crash or a full disk.
      {"1,2026-12-22 18:07:05,up,200,w", LineKind::damaged},
      {"1,2026-12-22 18:0", LineKind::damaged},
      {"1", LineKind::damaged},
      {"2", LineKind::damaged},
      {"2,2026-12-22 18:07:05,game,up,200,win,200,4,0,clock,,,,,,", LineKind::damaged},
      {"2,2026-12-22 18:07:05,game,up,200,win,200,4,0,clock,s,10,3,5,6,7,8:", LineKind::damaged},
      {"0,2026-12-22 18:07:05,up,200,win,200,0.5,0", LineKind::damaged},
      {"x,2026-12-22 18:07:05,up,200,win,200,0.5,0", LineKind::damaged},
      {"-1,2026-12-22 18:07:05,up,200,win,200,0.5,0", LineKind::damaged},
      {"1,2026-12-22 18:07:05,up,200,win,200,0.5,0,extra", LineKind::damaged},
      {"1,2026-02-30 18:07:05,up,200,win,200,0.5,0", LineKind::damaged},
      {"1,2026-12-22 24:07:05,up,200,win,200,0.5,0", LineKind::damaged},
      {"1,2026-12-22T18:07:05,up,200,win,200,0.5,0", LineKind::damaged},
      {"1,2026-12-22 18:07:05,UP,200,win,200,0.5,0", LineKind::damaged},
      {"1,2026-12-22 18:07:05,up,199,win,200,0.5,0", LineKind::damaged},
      {"1,2026-12-22 18:07:05,up,+200,win,200,0.5,0", LineKind::damaged},
      {"1,2026-12-22 18:07:05,up,200,lose,200,0.5,0", LineKind::damaged},  // not this verdict
      {"1,2026-12-22 18:07:05,down,200,win,200,0.5,0", LineKind::damaged},
      {"1,2026-12-22 18:07:05,up,200,win,199,0.5,0", LineKind::damaged},  // too few steps
      {"1,2026-12-22 18:07:05,up,200,win,201,0.5,0", LineKind::damaged},  // odd
      {"1,2026-12-22 18:07:05,up,200,win,99999999999999999999,0.5,0", LineKind::damaged},
      {"1,2026-12-22 18:07:05,up,200,win,200,-1,0", LineKind::damaged},
      {"1,2026-12-22 18:07:05,up,200,win,200,0.1234,0", LineKind::damaged},
      {"1,2026-12-22 18:07:05,up,200,win,200,.5,0", LineKind::damaged},
      {"1,2026-12-22 18:07:05,up,200,win,200,1.,0", LineKind::damaged},
      {"1,2026-12-22 18:07:05,up,200,win,200,0.5,-5", LineKind::damaged},
      {"1,2026-12-22 18:07:05,up,200,win,200,0.5,", LineKind::damaged},
      {"1,2026-12-22 18:07:05,up,200,win,200,0.5,3000000000", LineKind::damaged},
      {"1,2026-12-22 18:07:05,game,up,200,win,200,4,0,clock,,,,,,,", LineKind::damaged},
      {"\x01\x02\xff", LineKind::damaged},
  };
  for (const Case& c : cases) EXPECT_EQ(record::parse_line(c.text).kind, c.kind) << c.text;
}

// Each refused line differs from a good one in one column.
TEST(RecordFormat, SecondVersionLinesRefused) {
  const std::string time = "2,2026-12-22 18:07:05,";
  // The columns from chosen to pace of a valid game, shared by the two lines built further down.
  // The table spells its columns out so that each can be altered.
  const std::string outcome = "up,200,win,1000,4.5,9000,";
  // Despite the name, the table ends with declarations. Columns that belong together are tested by
  // leaving one out: the session's id, length and place, and the replay's tick, phase and low
  // byte. The longer entries probe the list syntax, where a semicolon may stand between two
  // rereads but not before, after or doubled.
  const char* games[] = {
      "gaem,up,200,win,1000,4.5,9000,clock,,,,,,,",
      "GAME,up,200,win,1000,4.5,9000,clock,,,,,,,",
      ",up,200,win,1000,4.5,9000,clock,,,,,,,",
      "game,up,200,lose,1000,4.5,9000,clock,,,,,,,",  // not this verdict
      "game,up,200,win,1001,4.5,9000,clock,,,,,,,",
      "game,up,200,win,1000,4.5,-1,clock,,,,,,,",
      "game,up,200,win,1000,4.5,9000,,,,,,,,",
      "game,up,200,win,1000,4.5,9000,Kernel,,,,,,,",
      "game,up,200,win,1000,4.5,9000,clock,,,,,,,,",  // a column too many
      "game,up,200,win,1000,4.5,9000,clock,,,,,,",    // one too few
      // The session: an id with a length and a place within it, or none of them.
      "game,up,200,win,1000,4.5,9000,clock,,10,3,,,,",
      "game,up,200,win,1000,4.5,9000,clock,,,3,,,,",
      "game,up,200,win,1000,4.5,9000,clock,s,,,,,,",
      "game,up,200,win,1000,4.5,9000,clock,s,10,,,,,",
      "game,up,200,win,1000,4.5,9000,clock,s,10,0,,,,",
      "game,up,200,win,1000,4.5,9000,clock,s,10,11,,,,",
      "game,up,200,win,1000,4.5,9000,clock,s,0,0,,,,",
      "game,up,200,win,1000,4.5,9000,clock,s,1001,1,,,,",
      "game,up,200,win,1000,4.5,9000,clock,s,-3,1,,,,",
      "game,up,200,win,1000,4.5,9000,clock,s_1,10,3,,,,",
      "game,up,200,win,1000,4.5,9000,clock,s 1,10,3,,,,",
      "game,up,200,win,1000,4.5,9000,clock,s;1,10,3,,,,",
      // The replay: tick, phase and low byte together, rereads in order and within the walk.
      "game,up,200,win,1000,4.5,9000,clock,,,,5,,7,",
      "game,up,200,win,1000,4.5,9000,clock,,,,5,6,,",
      "game,up,200,win,1000,4.5,9000,clock,,,,,6,7,",
      "game,up,200,win,1000,4.5,9000,clock,,,,,,,1:2:3",
      "game,up,200,win,1000,4.5,9000,clock,,,,1573043,6,7,",
      "game,up,200,win,1000,4.5,9000,clock,,,,-1,6,7,",
      "game,up,200,win,1000,4.5,9000,clock,,,,5,-6,7,",
      "game,up,200,win,1000,4.5,9000,clock,,,,5,6,256,",
      "game,up,200,win,1000,4.5,9000,clock,,,,5,6,7,1:2",
      "game,up,200,win,1000,4.5,9000,clock,,,,5,6,7,1:2:3:4",
      "game,up,200,win,1000,4.5,9000,clock,,,,5,6,7,1:2:3;",
      "game,up,200,win,1000,4.5,9000,clock,,,,5,6,7,;1:2:3",
      "game,up,200,win,1000,4.5,9000,clock,,,,5,6,7,1:2:3;;4:5:6",
      "game,up,200,win,1000,4.5,9000,clock,,,,5,6,7,9:2:3;4:5:6",  // out of order
      "game,up,200,win,1000,4.5,9000,clock,,,,5,6,7,1001:2:3",     // beyond the walk
      "game,up,200,win,1000,4.5,9000,clock,,,,5,6,7,1:1573043:3",
      "game,up,200,win,1000,4.5,9000,clock,,,,5,6,7,1:-2:3",
      "game,up,200,win,1000,4.5,9000,clock,,,,5,6,7,1:2:x",
      "game,up,200,win,1000,4.5,9000,kernel,,,,5,6,7,",  // the kernel's draws cannot be replayed
      "game,up,200,win,1000,4.5,0,clock,,,,5,6,7,",      // nor can an unpaced walk
      // A declaration leaves a game's columns empty and names its session and length.
      "session,up,,,,,9000,clock,s,10,,,,,",
      "session,,,,1000,,9000,clock,s,10,,,,,",
      "session,,,,,4.5,9000,clock,s,10,,,,,",
      "session,,,,,,,clock,s,10,,,,,",
      "session,,,,,,9000,,s,10,,,,,",
      "session,,,,,,9000,clock,,10,,,,,",
      "session,,,,,,9000,clock,s,,,,,,",
      "session,,,,,,9000,clock,s,0,,,,,",
      "session,,,,,,9000,clock,s,1001,,,,,",
      "session,,,,,,9000,clock,s,10,1,,,,",
      "session,,,,,,9000,clock,s,10,,5,6,7,",
      "session,,,,,,9000,clock,s,10,,,,,1:2:3",
      "session,,,,,,9000,clock,s,10,,,,,,",
  };
  // Fills every column of the second version. The rereads at steps 2 and 1000 are the first and
  // last that a walk of 1000 steps may have.
  const std::string good_game =
      time + "game," + outcome + "clock,s,10,3,5,6,7,2:2:3;3:4:5;1000:6:7";
  // The control for the table: were the shared time or outcome itself refused, every line below
  // would be damaged for the wrong reason and the test would still pass.
  ASSERT_EQ(record::parse_line(good_game).kind, LineKind::game);
  ASSERT_EQ(record::parse_line(time + "session,,,,,,9000,clock,s,10,,,,,").kind, LineKind::session);
  for (const char* columns : games)
    EXPECT_EQ(record::parse_line(time + columns).kind, LineKind::damaged) << columns;
  // One character over the limit. EveryDeclarationReadsBackAsWritten shows that an id of exactly
  // longest_session_id is accepted.
  const std::string too_long_id(record::longest_session_id + 1, 's');
  EXPECT_EQ(record::parse_line(time + "session,,,,,,9000,clock," + too_long_id + ",10,,,,,").kind,
            LineKind::damaged);
  std::string too_many = time + "game," + outcome + "clock,,,,5,6,7,";
  // The loop runs to most_rereads inclusive and so writes one entry too many. Steps start at 2 and
  // rise by one, which keeps the order valid; the last is most_rereads + 2, within the 1000 steps
  // while most_rereads is at most 998.
  for (size_t i = 0; i <= record::most_rereads; ++i)
    too_many += (i == 0 ? "" : ";") + std::to_string(i + 2) + ":2:3";
  EXPECT_EQ(record::parse_line(too_many).kind, LineKind::damaged);
}

// A game drawn from a seed carries the generator's byte, the seed and its
// generator, and no tick; other games leave the seed's columns empty.
TEST(RecordFormat, ThirdVersionSeedColumnsRefused) {
  const std::string time = "3,2026-12-22 18:07:05,";
  const std::string seed(64, 'a');
  const std::string outcome = "game,up,200,win,1000,4.5,9000,";
  // Two accepted lines come first, so that the refusals below can be put down to the column
  // changed. A seeded game fills seed and generator; a seeded declaration fills the generator
  // alone.
  ASSERT_EQ(record::parse_line(time + outcome + "seed,s,10,3,,,7,," + seed + ",chacha20-24").kind,
            LineKind::game);
  ASSERT_EQ(record::parse_line(time + "session,,,,,,9000,seed,s,10,,,,,,,chacha20-24").kind,
            LineKind::session);
  // Every entry keeps all 19 columns, so none is refused merely for its count. The generator's
  // name must match in full, the seed must be 64 lowercase hex digits, and a seeded game may have
  // neither a clock reading nor rereads. In turn, clock and kernel lines may not fill the seed's
  // columns.
  const std::string games[] = {
      outcome + "seed,s,10,3,,,7,," + seed + ",chacha20",
      outcome + "seed,s,10,3,,,7,," + seed + ",",
      outcome + "seed,s,10,3,,,7,,,chacha20-24",
      outcome + "seed,s,10,3,,,7,," + std::string(63, 'a') + ",chacha20-24",
      outcome + "seed,s,10,3,,,7,," + std::string(64, 'A') + ",chacha20-24",
      outcome + "seed,s,10,3,,,,," + seed + ",chacha20-24",
      outcome + "seed,s,10,3,,,256,," + seed + ",chacha20-24",
      outcome + "seed,s,10,3,5,6,7,," + seed + ",chacha20-24",
      outcome + "seed,s,10,3,,,7,2:3:4," + seed + ",chacha20-24",
      outcome + "clock,,,,,,,," + seed + ",chacha20-24",
      outcome + "kernel,,,,,,,,,chacha20-24",
      "session,,,,,,9000,seed,s,10,,,,,,,",
      "session,,,,,,9000,clock,s,10,,,,,,,chacha20-24",
      "session,,,,,,9000,seed,s,10,,,,,," + seed + ",chacha20-24",
  };
  for (const std::string& columns : games)
    EXPECT_EQ(record::parse_line(time + columns).kind, LineKind::damaged) << columns;
}

// A file of both versions: the declarations in their order, the games of
// both, and a damaged line of either version counted as damaged.
TEST(RecordFormat, AFileOfBothVersionsReadsBack) {
  const test_support::TemporaryDirectory directory("record_format");
  const std::string path = directory.path() + "/record.csv";
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before read_record opens it. The second header stands in the middle, as when a newer
  // program appends to an older record.
  std::ofstream(path, std::ios::binary)
      << "version,local_time,chosen,end,verdict,steps,walk_seconds,pace\n"
         "1,2026-12-22 18:07:05,down,-200,win,40312,4.031,10000\n"
         "1,2026-12-22 18:07:06,down,-200,win,403\n"
      << record::header_line << "\n"
      << record::format_line(declaration("first", 2, 9000, RandomSource::generator))
      << record::format_line(in_session(game(Direction::up, 200, 400, 50, 9000), "first", 2, 1))
      << record::format_line(declaration("second", 5, 0, RandomSource::kernel))
      << "3,2026-12-24 09:31:00,game,up,200,win,400,0.050,9000,clock,first,2,3,,,,,,\n"
      << record::format_line(of_kernel(game(Direction::down, 200, 600, 60, 0)));
  const record::RecordRead read = record::read_record(path);
  ASSERT_EQ(read.status, record::ReadStatus::read);
  // One is the first version's line cut off after its steps. The other has the right 19 columns
  // but claims place 3 in a session of 2. Neither header is counted.
  EXPECT_EQ(read.damaged_lines, 2);
  ASSERT_EQ(read.sessions.size(), 2u);
  EXPECT_EQ(read.sessions[0].session_id, "first");
  EXPECT_EQ(read.sessions[1].session_id, "second");
  EXPECT_EQ(read.sessions[1].source, RandomSource::kernel);
  ASSERT_EQ(read.games.size(), 3u);
  // Games keep the file's order across versions: first the old line, which has no session, then
  // the declared game, then the kernel's practice game.
  EXPECT_EQ(read.games[0].session_id, "");
  EXPECT_EQ(read.games[1].session_id, "first");
  EXPECT_EQ(read.games[2].source, RandomSource::kernel);
}

}  // namespace
