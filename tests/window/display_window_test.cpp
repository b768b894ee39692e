// The window around the picture: its size at start, the picture filling every
// window size at 4:3 (crisp at whole factors), --whole-factors, centring on
// black, scaling down, mode 7's stretch and full screen. None of them changes
// the game.

#include <gtest/gtest.h>

#include <cmath>
#include <tuple>
#include <utility>

#include "desktop/game_picture.h"
#include "desktop/icon_image.h"
#include "tests/window/game_screens.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

void reach_prompt_with_d_typed(WindowSession& session) {
  ASSERT_TRUE(session.wait_for_picture(mode_7, 15000ms, shows_title));
  session.type("d");
  ASSERT_TRUE(session.wait_for_picture(mode_12, 5000ms, [](const ModePicture& picture) {
    return shows_choice_prompt(picture, "d");
  })) << session.screen_text(mode_12);
}

bool inside(const PictureArea& area, int x, int y) {
  return x >= area.left && x < area.left + area.width && y >= area.top &&
         y < area.top + area.height;
}

// Every window pixel outside the picture's area is black.
bool black_around_picture(const Capture& capture, bool whole_factors = false) {
  const PictureArea area = picture_area(capture.width, capture.height, whole_factors);
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      if (!inside(area, x, y) && capture.at(x, y) != 0) return false;
    }
  }
  return true;
}

// Every mode 12 pixel is a `factor` x `factor` block of one window colour.
bool whole_factor_blocks(const Capture& capture, int factor, bool whole_factors = false) {
  const PictureArea area = picture_area(capture.width, capture.height, whole_factors);
  if (area.width != 640 * factor) return false;
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      const uint32_t block =
          capture.at(area.left + x / factor * factor, area.top + y / factor * factor);
      if (capture.at(area.left + x, area.top + y) != block) return false;
    }
  }
  return true;
}

bool any_lit(const Capture& capture) {
  for (uint32_t pixel : capture.rgb) {
    if (pixel != 0) return true;
  }
  return false;
}

// Polls the window until it is `width` x `height` and `condition` holds on
// the capture; the last capture seen.
template <typename Condition>
std::optional<Capture> wait_for_capture(WindowSession& session, int width, int height,
                                        Condition condition) {
  std::optional<Capture> seen;
  wait_until(5000ms, [&] {
    seen = session.capture();
    return seen && seen->width == width && seen->height == height && condition(*seen);
  });
  return seen;
}

// The smallest box holding every lit pixel.
struct LitBox {
  int left = 1 << 20;
  int top = 1 << 20;
  int right = -1;
  int bottom = -1;
  void add(int x, int y) {
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x);
    bottom = std::max(bottom, y);
  }
};

// The lit pixels of `text` printed at (row, column) of a mode, from the glyphs.
void add_text_pixels(LitBox& box, int row, int column, std::string_view text,
                     const ModeGeometry& geometry = mode_7) {
  for (size_t i = 0; i < text.size(); ++i) {
    const std::vector<uint8_t> glyph = glyph_bits(geometry, static_cast<uint8_t>(text[i]));
    const int cell_left = (column - 1 + static_cast<int>(i)) * 8;
    for (int y = 0; y < geometry.cell_height; ++y) {
      for (int x = 0; x < 8; ++x) {
        if ((glyph[static_cast<size_t>(y)] & (0x80 >> x)) != 0)
          box.add(cell_left + x, (row - 1) * geometry.cell_height + y);
      }
    }
  }
}

LitBox lit_box(const Capture& capture) {
  LitBox box;
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      if (capture.at(x, y) != 0) box.add(x, y);
    }
  }
  return box;
}

// Where the lit pixels of the prompt with "d" typed land when mode 12 is
// shown scaled into `area`.
LitBox prompt_box_in(const PictureArea& area) {
  LitBox mode;
  add_text_pixels(mode, 1, 1, instructions.substr(0, 80), mode_12);
  add_text_pixels(mode, 2, 1, instructions.substr(80), mode_12);
  add_text_pixels(mode, 3, 1, ">d", mode_12);
  mode.add(2 * 8 + 7, 3 * 16 - 1);  // the cursor mark's corner, after ">d"
  const double factor = area.width / 640.0;
  return {area.left + static_cast<int>(std::floor(factor * mode.left)),
          area.top + static_cast<int>(std::floor(factor * mode.top)),
          area.left + static_cast<int>(std::ceil(factor * (mode.right + 1))) - 1,
          area.top + static_cast<int>(std::ceil(factor * (mode.bottom + 1))) - 1};
}

// The lit pixels are where the scaled picture puts them, within the one
// pixel that a linear step blends.
bool near_box(const LitBox& shown, const LitBox& expected) {
  return std::abs(shown.left - expected.left) <= 1 && std::abs(shown.right - expected.right) <= 1 &&
         std::abs(shown.top - expected.top) <= 1 && std::abs(shown.bottom - expected.bottom) <= 1;
}

// The prompt fills the capture's picture area at its 4:3 size, black around it.
bool prompt_fills(const Capture& capture) {
  return black_around_picture(capture) &&
         near_box(lit_box(capture), prompt_box_in(picture_area(capture.width, capture.height)));
}

struct DesktopCase {
  const char* name;
  ScreenSize screen;
  int factor;  // the whole factor of the window at start
};

class WindowSizes : public testing::TestWithParam<DesktopCase> {};

TEST_P(WindowSizes, StartAtTheLargestWholeFactorFillEverySizeAndKeepTheGame) {
  const DesktopCase& desktop = GetParam();
  const int k = desktop.factor;
  WindowSession session({}, {desktop.screen});
  ASSERT_NO_FATAL_FAILURE(reach_prompt_with_d_typed(session));

  const std::optional<Capture> start = session.capture();
  ASSERT_TRUE(start);
  EXPECT_EQ(start->width, 640 * k);
  EXPECT_EQ(start->height, 480 * k);
  EXPECT_TRUE(whole_factor_blocks(*start, k));

  // Larger, and no multiple of 640 x 480: the whole height at 4:3, centred.
  struct Fill {
    int width;
    int height;
    PictureArea area;
  };
  const Fill fills[] = {
      {640 * k + 150, 480 * k + 90, {15, 0, 640 * k + 120, 480 * k + 90}},
      {1001, 701, {33, 0, 934, 700}},
  };
  for (const Fill& fill : fills) {
    SCOPED_TRACE(::testing::Message() << fill.width << "x" << fill.height);
    session.resize(fill.width, fill.height);
    std::optional<Capture> filled =
        wait_for_capture(session, fill.width, fill.height, prompt_fills);
    ASSERT_TRUE(filled);
    const PictureArea area = picture_area(fill.width, fill.height);
    EXPECT_EQ(std::tuple(area.left, area.top, area.width, area.height),
              std::tuple(fill.area.left, fill.area.top, fill.area.width, fill.area.height));
    EXPECT_TRUE(black_around_picture(*filled));
    EXPECT_TRUE(near_box(lit_box(*filled), prompt_box_in(area)));
  }

  // Wider than 640k x 480k by 100: the factor is whole, and crisp.
  session.resize(640 * k + 100, 480 * k);
  std::optional<Capture> crisp =
      wait_for_capture(session, 640 * k + 100, 480 * k, [&](const Capture& capture) {
        return black_around_picture(capture) && whole_factor_blocks(capture, k) &&
               shows_choice_prompt(sample(capture, mode_12), "d");
      });
  ASSERT_TRUE(crisp);
  EXPECT_TRUE(whole_factor_blocks(*crisp, k));
  EXPECT_EQ(picture_area(crisp->width, crisp->height).left, 50);

  // Smaller than 640 x 480: scaled down to 400 x 300, black bands above and below.
  session.resize(400, 400);
  std::optional<Capture> smaller = wait_for_capture(session, 400, 400, [](const Capture& capture) {
    return black_around_picture(capture) && any_lit(capture);
  });
  ASSERT_TRUE(smaller);
  EXPECT_TRUE(black_around_picture(*smaller));
  EXPECT_EQ(picture_area(400, 400).top, 50);

  // Back to the start: the same pixels as before, and the answer goes on.
  session.resize(640 * k, 480 * k);
  std::optional<Capture> again = wait_for_capture(
      session, 640 * k, 480 * k, [&](const Capture& capture) { return capture.rgb == start->rgb; });
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->rgb == start->rgb);
  session.type("x");
  EXPECT_TRUE(session.wait_for_picture(mode_12, 5000ms, [](const ModePicture& picture) {
    return shows_choice_prompt(picture, "dx");
  })) << session.screen_text(mode_12);
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowSizes,
                         testing::Values(DesktopCase{"Screen1024x768", {1024, 768}, 1},
                                         DesktopCase{"Screen1920x1080", {1920, 1080}, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// With --whole-factors a larger window keeps the picture at its whole factor,
// crisp and centred on black.
TEST(WholeFactors, ALargerWindowKeepsTheWholeFactorCentred) {
  ProgramSetup whole_factors;
  whole_factors.arguments = {"--whole-factors"};
  WindowSession session(whole_factors, {{1024, 768}});
  ASSERT_NO_FATAL_FAILURE(reach_prompt_with_d_typed(session));
  session.resize(1001, 701);
  std::optional<Capture> larger = wait_for_capture(session, 1001, 701, [](const Capture& capture) {
    return black_around_picture(capture, true) && whole_factor_blocks(capture, 1, true) &&
           shows_choice_prompt(sample(capture, mode_12, true), "d");
  });
  ASSERT_TRUE(larger);
  EXPECT_TRUE(whole_factor_blocks(*larger, 1, true));
  EXPECT_TRUE(shows_choice_prompt(sample(*larger, mode_12, true), "d"));
  const PictureArea centred = picture_area(1001, 701, true);
  EXPECT_EQ(std::pair(centred.left, centred.top), std::pair(180, 110));
}

// Alt+Enter toggles full screen, which only a window manager grants (here with
// the picture kept at whole factors, as --whole-factors asks). The Enter
// never reaches the line editor (it would finish the answer and start the
// walk), and the picture and the keys typed around the toggle are unchanged.
TEST(FullScreen, AltEnterTogglesFullScreenAndLeavesTheGameAsItWas) {
  ProgramSetup whole_factors;
  whole_factors.arguments = {"--whole-factors"};
  WindowSession session(whole_factors, {{1024, 768}, true});
  ASSERT_NO_FATAL_FAILURE(reach_prompt_with_d_typed(session));
  const std::optional<ModePicture> before = session.picture(mode_12);
  ASSERT_TRUE(before);

  session.press(XK_Return, {XK_Alt_L});
  std::optional<Capture> full = wait_for_capture(session, 1024, 768, [&](const Capture& capture) {
    return black_around_picture(capture, true) &&
           sample(capture, mode_12, true).colours == before->colours;
  });
  ASSERT_TRUE(full);
  EXPECT_EQ(full->width, 1024);
  EXPECT_EQ(full->height, 768);
  EXPECT_TRUE(sample(*full, mode_12, true).colours == before->colours)
      << session.screen_text(mode_12);
  EXPECT_EQ(picture_area(1024, 768, true).left, 192);
  EXPECT_TRUE(whole_factor_blocks(*full, 1, true));

  session.type("x");
  session.press(XK_Return, {XK_Alt_L});
  session.type("y");
  std::optional<Capture> windowed = wait_for_capture(session, 640, 480, [](const Capture& capture) {
    return shows_choice_prompt(sample(capture, mode_12), "dxy");
  });
  ASSERT_TRUE(windowed);
  EXPECT_TRUE(shows_choice_prompt(sample(*windowed, mode_12), "dxy"))
      << session.screen_text(mode_12);
}

// Mode 7's 320 x 200 pixels fill the same 640 x 480 as mode 12: each pixel is
// two window pixels wide and 2.4 high. The title's lit pixels must land
// exactly there horizontally, and within one window row of the stretched
// rows' edges vertically (the one linear step blends the rows' edges).
TEST(Mode7Window, TitleCellsLandWhereTheTwoByTwoPointFourStretchPutsThem) {
  WindowSession session;
  std::optional<Capture> title;
  ASSERT_TRUE(wait_until(15000ms, [&] {
    title = session.capture();
    return title && shows_title(sample(*title, mode_7));
  })) << session.screen_text(mode_7);
  ASSERT_EQ(title->width, 640);
  ASSERT_EQ(title->height, 480);

  LitBox expected;
  add_text_pixels(expected, 10, 4, "Mind-Nudge: The game that tests");
  add_text_pixels(expected, 11, 12, "your psi ability");
  const LitBox shown = lit_box(*title);
  EXPECT_EQ(shown.left, 2 * expected.left);
  EXPECT_EQ(shown.right, 2 * expected.right + 1);
  EXPECT_NEAR(shown.top, std::floor(2.4 * expected.top), 1);
  EXPECT_NEAR(shown.bottom, std::ceil(2.4 * (expected.bottom + 1)) - 1, 1);
}

// In full screen the picture fills the screen's height at 4:3 (1024 x 768 on
// a 1024 x 768 screen, a factor of 1.6), sharp-bilinear scaled: the prompt's
// lit pixels land 1.6 times as far from the corner as in mode 12, within the
// one pixel the linear step blends.
TEST(FullScreen, ThePictureFillsTheScreensHeight) {
  WindowSession session({}, {{1024, 768}, true});
  ASSERT_NO_FATAL_FAILURE(reach_prompt_with_d_typed(session));
  session.press(XK_Return, {XK_Alt_L});
  // The frames between the switch and the first whole frame at the new size
  // may show the picture part drawn: wait for the lit pixels to settle.
  std::optional<Capture> full = wait_for_capture(session, 1024, 768, prompt_fills);
  if (!full) full = session.capture();
  ASSERT_TRUE(full);
  const LitBox shown = lit_box(*full);
  const LitBox scaled = prompt_box_in({0, 0, 1024, 768});
  EXPECT_NEAR(shown.left, scaled.left, 1);
  EXPECT_NEAR(shown.right, scaled.right, 1);
  EXPECT_NEAR(shown.top, scaled.top, 1);
  EXPECT_NEAR(shown.bottom, scaled.bottom, 1);
}

// The window carries the game's icon, the picture of the installed icons, and
// asks for no less than 320 x 240.
TEST(WindowLook, TheGamesIconAndTheSmallestSize) {
  WindowSession session;
  const std::optional<platform::Picture> field = desktop::draw_game_picture();
  ASSERT_TRUE(field);
  const std::vector<uint32_t> expected = desktop::icon_pixels(*field, 64);
  // The window is found by its title, which may come a moment before the
  // icon and the size hints: wait for both.
  std::vector<unsigned long> icon;
  wait_until(5000ms, [&] {
    icon = session.x().icon(session.window());
    return !icon.empty() && session.x().minimum_size(session.window()) == std::pair{320, 240};
  });
  EXPECT_EQ(session.x().minimum_size(session.window()), (std::pair{320, 240}));
  ASSERT_EQ(icon.size(), 2 + expected.size());
  // Xlib hands 32-bit items as longs: only the low 32 bits count.
  EXPECT_EQ(icon[0], 64u);
  EXPECT_EQ(icon[1], 64u);
  size_t differing = 0;
  for (size_t i = 0; i < expected.size(); ++i)
    differing += (icon[2 + i] & 0xFFFFFFFFu) != (0xFF000000u | expected[i]) ? 1 : 0;
  EXPECT_EQ(differing, 0u);
}

}  // namespace
}  // namespace window_test
