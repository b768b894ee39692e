// The generated glyph tables: shapes whose every row is known, and the
// completeness of both tables.

#include "fonts/glyphs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <span>
#include <vector>

namespace {

std::span<const uint8_t> glyph(int cell_height, int code) {
  if (cell_height == 8) return fonts::glyphs_8x8[code];
  return fonts::glyphs_8x16[code];
}

// The rows a glyph must have: `full_rows` of 0xFF from `first_full`, the rest 0.
struct BlockCase {
  int code;
  int cell_height;
  int first_full;
  int full_rows;
};

TEST(Glyphs, BlocksFillExactlyTheirRows) {
  const BlockCase cases[] = {
      {219, 16, 0, 16}, {219, 8, 0, 8},  // full block
      {220, 16, 7, 9},  {220, 8, 4, 4},  // lower half block
      {223, 16, 0, 7},  {223, 8, 0, 4},  // upper half block
      {0, 16, 0, 0},    {0, 8, 0, 0},    // code 0 is blank
      {32, 16, 0, 0},   {32, 8, 0, 0},   // space
      {255, 16, 0, 0},  {255, 8, 0, 0},  // no-break space
  };
  for (const BlockCase& block : cases) {
    SCOPED_TRACE(testing::Message() << "code " << block.code << ", 8x" << block.cell_height);
    const auto rows = glyph(block.cell_height, block.code);
    for (int row = 0; row < block.cell_height; ++row) {
      const bool full = row >= block.first_full && row < block.first_full + block.full_rows;
      EXPECT_EQ(rows[row], full ? 0xFF : 0x00) << "row " << row;
    }
  }
}

TEST(Glyphs, BoxLinesReachTheCellEdges) {
  for (int cell_height : {8, 16}) {
    SCOPED_TRACE(testing::Message() << "8x" << cell_height);
    // 196: one full-width row, nothing else.
    const auto horizontal = glyph(cell_height, 196);
    EXPECT_EQ(std::count(horizontal.begin(), horizontal.end(), 0xFF), 1);
    EXPECT_EQ(std::count(horizontal.begin(), horizontal.end(), 0x00), cell_height - 1);
    // 179: the same non-empty row from the top row to the bottom row.
    const auto vertical = glyph(cell_height, 179);
    EXPECT_NE(vertical[0], 0x00);
    EXPECT_TRUE(std::all_of(vertical.begin(), vertical.end(),
                            [&](uint8_t row) { return row == vertical[0]; }));
  }
}

// A capital stands on the baseline; a descender goes below it. The baseline
// is 12 rows from the top of an 8x16 cell and 7 rows from the top of an 8x8.
TEST(Glyphs, LettersSitOnTheBaseline) {
  struct Cell {
    int height;
    int baseline;
  };
  for (const Cell cell : {Cell{16, 12}, Cell{8, 7}}) {
    SCOPED_TRACE(testing::Message() << "8x" << cell.height);
    const auto capital = glyph(cell.height, 'A');
    const auto descender = glyph(cell.height, 'g');
    EXPECT_NE(capital[cell.baseline - 1], 0x00);
    for (int row = cell.baseline; row < cell.height; ++row) EXPECT_EQ(capital[row], 0x00);
    EXPECT_NE(descender[cell.baseline], 0x00);
    EXPECT_FALSE(std::ranges::equal(capital, glyph(cell.height, 'B')));
  }
}

// Every character but the three blanks has ink, and no two look the same: a
// character lost or shifted in the mapping would show as a blank or a double.
TEST(Glyphs, EveryCharacterHasItsOwnGlyph) {
  const std::set<int> blanks = {0, 32, 255};
  for (int cell_height : {8, 16}) {
    SCOPED_TRACE(testing::Message() << "8x" << cell_height);
    std::set<std::vector<uint8_t>> seen;
    for (int code = 0; code < 256; ++code) {
      const auto rows = glyph(cell_height, code);
      const bool blank = std::all_of(rows.begin(), rows.end(), [](uint8_t row) { return !row; });
      EXPECT_EQ(blank, blanks.contains(code)) << "code " << code;
      if (!blank) {
        EXPECT_TRUE(seen.emplace(rows.begin(), rows.end()).second) << "code " << code;
      }
    }
  }
}

}  // namespace
