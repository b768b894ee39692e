#pragma once
// The picture scaled in software to the pixels it is shown at, the same in
// the window, the page and on Windows. Along an axis whose factor is whole,
// every pixel becomes a block (nearest neighbour). Along one whose factor is
// not, the picture is prescaled by a whole factor (prescale_factor in
// picture_layout.h) and then takes one linear step to its size, in 1/128
// weights and with the rounding of SDL's own linear stretch, so that an edge
// blends over at most the width of one prescaled pixel. Only the rows of the
// target over changed rows of the picture need scaling again. Pure
// arithmetic, no system calls.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/framebuffer.h"
#include "platform/picture_layout.h"

namespace platform {

// The weights of the linear step are in 1/128 parts.
inline constexpr int full_weight = 128;

// Where one target pixel's colour comes from along an axis: source pixel
// `first`, and `second` weighing `weight` / 128 of it.
struct AxisSample {
  int first = 0;
  int second = 0;
  int weight = 0;  // 0 to 127
  bool operator==(const AxisSample&) const = default;
};

// The samples of every target pixel along an axis of `source` pixels shown
// as `target` pixels.
std::vector<AxisSample> axis_samples(int source, int target);

// Rows first to first + count - 1.
struct RowRun {
  int first = 0;
  int count = 0;
  bool operator==(const RowRun&) const = default;
};

// The runs of consecutive rows marked in `changed`.
std::vector<RowRun> row_runs(const std::vector<uint8_t>& changed);

// How a picture of `source` pixels becomes one of `target` pixels.
struct Scaling {
  Size source;
  Size target;
  std::vector<AxisSample> columns;
  std::vector<AxisSample> rows;
  bool whole_columns = true;  // every column a copy of one source pixel
};

// Makes `scaling` take `source` to `target`; whether that changed it (every
// target row then needs scaling).
bool set_scaling(Scaling& scaling, Size source, Size target);

// The runs of target rows that show a source row marked in `changed` (one
// entry a source row).
std::vector<RowRun> target_rows_over(const Scaling& scaling, const std::vector<uint8_t>& changed);

// The parts of the target that show changed source pixels: for each run of
// target_rows_over, the target columns over the changed pixels of the
// source rows it shows (`columns`, one span a source row, as
// Framebuffer::update_copy gives them).
std::vector<Rect> target_areas_over(const Scaling& scaling, const std::vector<uint8_t>& changed,
                                    const std::vector<ColumnSpan>& columns);

// A pixel of the target for each of the 16 colour numbers, in the target's
// own format; each of its four bytes is blended alone, so any order of
// channels will do. Colour numbers above 15 use their low four bits.
using PixelColours = std::array<uint32_t, 16>;

// Each palette entry as 0x00RRGGBB.
PixelColours xrgb_colours(const Palette& palette);

// Scales the target pixels of `area` of `picture` (the scaling's source
// size) into `out`, which holds the area's top left pixel, its rows `pitch`
// pixels apart. An area outside the target scales nothing.
void scale_area(const Picture& picture, const PixelColours& colours, const Scaling& scaling,
                Rect area, uint32_t* out, size_t pitch);

// Whole target rows, into `target`, whose pixel (x, y) is at
// target + y * pitch + x.
void scale_rows(const Picture& picture, const PixelColours& colours, const Scaling& scaling,
                RowRun rows, uint32_t* target, size_t pitch);

}  // namespace platform
