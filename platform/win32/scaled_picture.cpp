/*
 * Scales a picture of palette indexes to the window's size in two stages. set_scale works out
 * once, for each axis, which two source pixels every target pixel mixes and in what share;
 * scale_rows then applies those samples to the rows that need it. The two share a ScaledPicture,
 * so set_scale has to run first and again whenever either size changes. Palette indexes become RGB
 * colours before any mixing, since a mean of two indexes would be an unrelated colour.
 */
#include "platform/win32/scaled_picture.h"

#include <algorithm>
#include <array>

namespace platform::win32 {
namespace {

// The pixel a whole factor shows at target pixel t, its centre's source.
AxisSample nearest(int source, int target, int t) {
  // With 2 source pixels shown as 6, t = 2 gives 10 / 12 = 0 and t = 3 gives 14 / 12 = 1, so each
  // source pixel covers three target pixels.
  const int first = static_cast<int>((2LL * t + 1) * source / (2LL * target));
  return {first, first, 0};
}

// The linear step from a nearest prescale by the largest whole factor that
// fits: the target pixel's centre in the prescaled picture, between the two
// prescaled pixels around it.
AxisSample sharp_bilinear(int source, int target, int t) {
  // A target smaller than the source would give 0 here; 1 leaves the prescaled picture the same as
  // the source.
  const int factor = std::max(1, target / source);
  const int64_t prescaled = int64_t{source} * factor;
  // The centre in 1/256 prescaled pixels, less half a pixel.
  const int64_t centre = (2LL * t + 1) * prescaled * 256 / (2LL * target) - 128;
  // Division rounds towards zero, so a centre left of the first pixel's middle needs -1 given
  // outright. With source 2 and target 5, t = 0 has centre -26, below -1 and weight 230, and
  // source_of clamps both neighbours to pixel 0. At t = 2 the centre is 384: below is 1, the
  // weight 128, an even mix of source pixels 0 and 1.
  const int64_t below = centre >= 0 ? centre / 256 : -1;
  const int weight = static_cast<int>(centre - below * 256);
  const auto source_of = [&](int64_t p) {
    return static_cast<int>(std::clamp<int64_t>(p, 0, prescaled - 1) / factor);
  };
  return {source_of(below), source_of(below + 1), std::min(weight, 255)};
}

uint32_t blend(uint32_t a, uint32_t b, int weight) {
  // The early return keeps unmixed pixels exact and saves the work on flat areas.
  if (weight == 0 || a == b) return a;
  uint32_t mixed = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const int ca = static_cast<int>((a >> shift) & 0xFF);
    const int cb = static_cast<int>((b >> shift) & 0xFF);
    mixed |= static_cast<uint32_t>(ca + ((cb - ca) * weight + 128) / 256) << shift;
  }
  return mixed;
}

void scale_row(const Picture& picture, const std::array<uint32_t, 16>& colours,
               ScaledPicture& scaled, int y) {
  // The row is mixed across first, once in each of its two source rows, and the two results are
  // then mixed downwards.
  const AxisSample row = scaled.rows[static_cast<size_t>(y)];
  const uint8_t* upper = picture.pixels.data() + static_cast<size_t>(row.first) * picture.width;
  const uint8_t* lower = picture.pixels.data() + static_cast<size_t>(row.second) * picture.width;
  uint32_t* out = scaled.pixels.data() + static_cast<size_t>(y) * scaled.width;
  for (int x = 0; x < scaled.width; ++x) {
    const AxisSample column = scaled.columns[static_cast<size_t>(x)];
    const auto colour = [&](const uint8_t* line, int at) { return colours[line[at] & 0x0F]; };
    const uint32_t top =
        blend(colour(upper, column.first), colour(upper, column.second), column.weight);
    const uint32_t bottom =
        blend(colour(lower, column.first), colour(lower, column.second), column.weight);
    out[x] = blend(top, bottom, row.weight);
  }
}

}  // namespace

std::vector<AxisSample> axis_samples(int source, int target) {
  std::vector<AxisSample> samples(static_cast<size_t>(std::max(0, target)));
  // Without a source the samples stay zeroed, and the remainder below never divides by zero.
  if (source <= 0) return samples;
  const bool whole = target % source == 0;
  for (int t = 0; t < target; ++t)
    samples[static_cast<size_t>(t)] =
        whole ? nearest(source, target, t) : sharp_bilinear(source, target, t);
  return samples;
}

bool set_scale(ScaledPicture& scaled, int source_width, int source_height, int width, int height) {
  if (scaled.width == width && scaled.height == height && scaled.source_width == source_width &&
      scaled.source_height == source_height)
    return false;
  scaled.width = width;
  scaled.height = height;
  scaled.source_width = source_width;
  scaled.source_height = source_height;
  scaled.columns = axis_samples(source_width, width);
  scaled.rows = axis_samples(source_height, height);
  // The old pixels are dropped for black, so the caller has to follow a true result with
  // scale_rows and `all` set.
  scaled.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return true;
}

void scale_rows(const Picture& picture, const std::vector<uint8_t>& changed, bool all,
                ScaledPicture& scaled, std::vector<uint8_t>& changed_target) {
  changed_target.assign(static_cast<size_t>(scaled.height), 0);
  // The samples index a picture of the size given to set_scale; with another size they could point
  // past its pixels. No row is marked then.
  if (picture.width != scaled.source_width || picture.height != scaled.source_height) return;
  // The start-up text screen has no pixels to sample: it is black.
  if (picture.pixels.empty()) {
    std::fill(scaled.pixels.begin(), scaled.pixels.end(), 0);
    changed_target.assign(static_cast<size_t>(scaled.height), 1);
    return;
  }
  std::array<uint32_t, 16> colours{};
  // A new palette alone marks no row here: the caller passes `all` to have it shown everywhere.
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = rgb_from_rgb6(picture.palette[i]);
  for (int y = 0; y < scaled.height; ++y) {
    const AxisSample row = scaled.rows[static_cast<size_t>(y)];
    // A mixed row depends on both its source rows, so a change in either counts. With `all` set,
    // `changed` is not read and may be empty.
    const bool touched = all || changed[static_cast<size_t>(row.first)] != 0 ||
                         changed[static_cast<size_t>(row.second)] != 0;
    if (!touched) continue;
    scale_row(picture, colours, scaled, y);
    changed_target[static_cast<size_t>(y)] = 1;
  }
}

}  // namespace platform::win32
