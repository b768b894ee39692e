#pragma once
// The picture scaled in software to the window's pixels, for a backend whose
// drawing surface is a plain bitmap (GDI): nearest neighbour along an axis
// whose factor is whole, sharp bilinear (a whole-factor nearest prescale,
// then one linear step) along one whose factor is not. Only the rows that
// changed are scaled again. Pure arithmetic, no system calls.

#include <cstdint>
#include <vector>

#include "platform/framebuffer.h"

namespace platform::win32 {

// Where one target pixel's colour comes from along an axis: source pixel
// `first`, blended with `second` by `weight` / 256.
struct AxisSample {
  int first = 0;
  int second = 0;
  int weight = 0;  // 0 to 255: the share of `second`
};

// The samples of every target pixel along an axis of `source` pixels shown
// as `target` pixels.
std::vector<AxisSample> axis_samples(int source, int target);

struct ScaledPicture {
  int width = 0;  // target size
  int height = 0;
  int source_width = 0;
  int source_height = 0;
  std::vector<AxisSample> columns;
  std::vector<AxisSample> rows;
  std::vector<uint32_t> pixels;  // width x height, 0x00RRGGBB row by row
};

// Makes `scaled` show a `source_width` x `source_height` picture at
// `width` x `height`; whether anything changed (then every row needs scaling).
bool set_scale(ScaledPicture& scaled, int source_width, int source_height, int width, int height);

// Scales the target rows whose source rows are marked in `changed` (every
// row when `all`), and marks them in `changed_target` (one entry a target row).
void scale_rows(const Picture& picture, const std::vector<uint8_t>& changed, bool all,
                ScaledPicture& scaled, std::vector<uint8_t>& changed_target);

}  // namespace platform::win32
