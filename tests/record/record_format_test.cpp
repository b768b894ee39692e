// The record's line format: what is written, what is read back, and which
// lines are refused.

#include "services/record/record_format.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using record::Direction;
using record::GameLine;
using record::LineKind;

GameLine game(Direction chosen, int end, int64_t steps, int64_t milliseconds, int pace) {
  GameLine line;
  line.time = {2026, 12, 22, 18, 7, 5};
  line.chosen = chosen;
  line.end = end;
  line.won = (chosen == Direction::up) == (end == 200);
  line.steps = steps;
  line.walk_milliseconds = milliseconds;
  line.pace = pace;
  return line;
}

void expect_same(const GameLine& read, const GameLine& written) {
  EXPECT_EQ(read.time.year, written.time.year);
  EXPECT_EQ(read.time.month, written.time.month);
  EXPECT_EQ(read.time.day, written.time.day);
  EXPECT_EQ(read.time.hour, written.time.hour);
  EXPECT_EQ(read.time.minute, written.time.minute);
  EXPECT_EQ(read.time.second, written.time.second);
  EXPECT_EQ(read.chosen, written.chosen);
  EXPECT_EQ(read.end, written.end);
  EXPECT_EQ(read.won, written.won);
  EXPECT_EQ(read.steps, written.steps);
  EXPECT_EQ(read.walk_milliseconds, written.walk_milliseconds);
  EXPECT_EQ(read.pace, written.pace);
}

TEST(RecordFormat, LinesAsWritten) {
  EXPECT_EQ(record::format_line(game(Direction::down, -200, 40312, 4031, 10000)),
            "1,2026-12-22 18:07:05,down,-200,win,40312,4.031,10000\n");
  EXPECT_EQ(record::format_line(game(Direction::up, 200, 200, 0, 0)),
            "1,2026-12-22 18:07:05,up,200,win,200,0.000,0\n");
  EXPECT_EQ(record::header_line, "version,local_time,chosen,end,verdict,steps,walk_seconds,pace");
}

TEST(RecordFormat, EveryGameReadsBackAsWritten) {
  const GameLine games[] = {
      game(Direction::up, 200, 200, 0, 0),
      game(Direction::up, -200, 2'541'042, 254'104, 10000),
      game(Direction::down, -200, 40312, 4031, 1'000'000),
      game(Direction::down, 200, 998, 86'400'999, 7000),
  };
  for (const GameLine& written : games) {
    std::string text = record::format_line(written);
    ASSERT_TRUE(text.ends_with('\n'));
    text.pop_back();
    const record::ParsedLine read = record::parse_line(text);
    ASSERT_EQ(read.kind, LineKind::game) << text;
    expect_same(read.game, written);
  }
}

TEST(RecordFormat, LinesThatAreNotGames) {
  struct Case {
    const char* text;
    LineKind kind;
  };
  const Case cases[] = {
      {"1,2026-12-22 18:07:05,up,200,win,200,0.5,0\r", LineKind::game},  // from a spreadsheet
      {"1,2026-12-22 18:07:05,up,200,win,200,4,0", LineKind::game},
      {"version,local_time,chosen,end,verdict,steps,walk_seconds,pace", LineKind::header},
      {"version,local_time,chosen,end,verdict,steps,walk_seconds,pace,mood", LineKind::header},
      {"", LineKind::blank},
      {"  \t", LineKind::blank},
      {"2,2027-01-01 00:00:00,up,200,win,200,0.5,0,happy", LineKind::newer},
      {"17", LineKind::newer},
      // Cut short by a crash or a full disk.
      {"1,2026-12-22 18:07:05,up,200,w", LineKind::damaged},
      {"1,2026-12-22 18:0", LineKind::damaged},
      {"1", LineKind::damaged},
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
      {"\x01\x02\xff", LineKind::damaged},
  };
  for (const Case& c : cases) EXPECT_EQ(record::parse_line(c.text).kind, c.kind) << c.text;
}

}  // namespace
