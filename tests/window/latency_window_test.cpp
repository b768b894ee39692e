// Key to pixel: how long a typed key takes to show in the window, from the
// XTEST key event to the changed cell in a capture of the window. The figures
// are printed for docs/measurements.md, not asserted: the machine's load decides them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "tests/window/game_screens.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

constexpr int keys_measured = 40;

// The cell at (row, column) of mode 12 in a window showing it at factor 1.
CaptureArea mode_12_cell(int row, int column) {
  return {(column - 1) * 8, (row - 1) * mode_12.cell_height, 8, mode_12.cell_height};
}

// Whether the cell shows `character` with the overwrite mark gone from it.
bool cell_shows(const Capture& cell, char character) {
  const std::vector<uint8_t> glyph = glyph_bits(mode_12, static_cast<uint8_t>(character));
  for (int y = 0; y < cell.height; ++y) {
    for (int x = 0; x < cell.width; ++x) {
      const bool lit = (glyph[static_cast<size_t>(y)] & (0x80 >> x)) != 0;
      if ((cell.at(x, y) != 0) != lit) return false;
    }
  }
  return true;
}

double milliseconds_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

TEST(KeyToPixel, EveryTypedKeyShowsInTheWindow) {
  WindowSession session;
  ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
  ASSERT_EQ(session.capture()->width, 640);

  std::vector<double> latencies;
  for (int i = 0; i < keys_measured; ++i) {
    const char character = static_cast<char>('a' + i % 26);
    const CaptureArea cell = mode_12_cell(3, 2 + i);
    const Clock::time_point sent = Clock::now();
    session.x().key_down(static_cast<KeySym>(character));
    bool shown = false;
    while (!shown && Clock::now() - sent < 2s) {
      const std::optional<Capture> captured = session.x().capture_area(session.window(), cell);
      shown = captured && cell_shows(*captured, character);
    }
    const Clock::time_point seen = Clock::now();
    session.x().key_up(static_cast<KeySym>(character));
    ASSERT_TRUE(shown) << "key " << i << "\n" << session.screen_text(mode_12);
    latencies.push_back(milliseconds_between(sent, seen));
    std::this_thread::sleep_for(30ms);  // a typist's pace, and an idle display between keys
  }
  std::sort(latencies.begin(), latencies.end());
  const double median = latencies[latencies.size() / 2];
  const double worst = latencies.back();
  const double p90 = latencies[latencies.size() * 9 / 10];
  std::printf("key to pixel over %d keys: median %.1f ms, 90th percentile %.1f ms, worst %.1f ms\n",
              keys_measured, median, p90, worst);
  RecordProperty("key_to_pixel_median_ms", std::to_string(median));
  RecordProperty("key_to_pixel_worst_ms", std::to_string(worst));
}

}  // namespace
}  // namespace window_test
