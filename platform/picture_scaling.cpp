#include "platform/picture_scaling.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Positions along an axis in 16.16 fixed point, as SDL's linear stretch
// keeps them.
constexpr int64_t fixed_one = 1 << 16;
constexpr int weight_shift = 9;  // 16 bits of fraction to the weight's 7

// The linear step from a nearest prescale by `factor`: the target pixel's
// centre in the prescaled picture, between the two prescaled pixels around
// it, the first and last pixels' outer halves taken from them alone.
std::vector<AxisSample> linear_samples(int source, int target, int factor) {
  std::vector<AxisSample> samples(static_cast<size_t>(target));
  const int64_t prescaled = int64_t{source} * factor;
  if (prescaled < 2) return samples;
  const int64_t step = (prescaled << 16) / target;
  // The first centre, half a step in, rounded as SDL rounds it, less half a pixel.
  const int64_t start = ((step * (fixed_one / 2) + fixed_one / 2) >> 16) - fixed_one / 2;
  const int last = source - 1;
  for (int t = 0; t < target; ++t) {
    const int64_t position = start + t * step;
    AxisSample& sample = samples[static_cast<size_t>(t)];
    if (position < 0) continue;  // the first pixel alone
    const int64_t below = position >> 16;
    if (below > prescaled - 2) {
      sample = {last, last, 0};
      continue;
    }
    sample.first = static_cast<int>(below / factor);
    sample.second = static_cast<int>((below + 1) / factor);
    if (sample.first != sample.second)
      sample.weight = static_cast<int>((position >> weight_shift) & (full_weight - 1));
  }
  return samples;
}

// Two of a pixel's four bytes, 0 and 2 (or, shifted by 8, 1 and 3), each at
// the bottom of a 32-bit half of a word: blended in one multiplication each
// without spilling into the other.
struct Lanes {
  uint64_t even = 0;
  uint64_t odd = 0;
};

constexpr uint64_t spread(uint32_t bytes) {
  return (bytes & 0xFFu) | (uint64_t{bytes & 0xFF0000u} << 16);
}

constexpr Lanes lanes_of(uint32_t pixel) {
  return {spread(pixel), spread(pixel >> 8)};
}

constexpr uint64_t lane_bytes = 0x000000FF000000FF;

constexpr uint32_t gather(uint64_t lanes) {
  return static_cast<uint32_t>((lanes & 0xFFu) | ((lanes >> 16) & 0xFF0000u));
}

// Blended in SDL's order and rounding: the two rows first, kept whole, then
// the two columns, the sum divided by 128 x 128 and rounded down.
uint32_t blend(const Lanes& upper_first, const Lanes& lower_first, const Lanes& upper_second,
               const Lanes& lower_second, int row_weight, int column_weight) {
  const uint64_t row_keep = static_cast<uint64_t>(full_weight - row_weight);
  const uint64_t row_take = static_cast<uint64_t>(row_weight);
  const uint64_t column_keep = static_cast<uint64_t>(full_weight - column_weight);
  const uint64_t column_take = static_cast<uint64_t>(column_weight);
  const auto mix = [&](uint64_t a, uint64_t b, uint64_t c, uint64_t d) {
    const uint64_t first = a * row_keep + b * row_take;
    const uint64_t second = c * row_keep + d * row_take;
    return ((first * column_keep + second * column_take) >> 14) & lane_bytes;
  };
  return gather(mix(upper_first.even, lower_first.even, upper_second.even, lower_second.even)) |
         gather(mix(upper_first.odd, lower_first.odd, upper_second.odd, lower_second.odd)) << 8;
}

// Target columns first..end - 1 of one row, into out[0] on.
void scale_row(const uint8_t* upper, const uint8_t* lower, int row_weight,
               const PixelColours& colours, const std::array<Lanes, 16>& lanes,
               const Scaling& scaling, size_t first, size_t end, uint32_t* out) {
  if (row_weight == 0 && scaling.whole_columns) {
    for (size_t x = first; x < end; ++x)
      out[x - first] = colours[upper[scaling.columns[x].first] & 0x0F];
    return;
  }
  for (size_t x = first; x < end; ++x) {
    const AxisSample column = scaling.columns[x];
    const uint8_t a = upper[column.first] & 0x0F;
    const uint8_t b = lower[column.first] & 0x0F;
    const uint8_t c = upper[column.second] & 0x0F;
    const uint8_t d = lower[column.second] & 0x0F;
    out[x - first] = a == b && a == c && a == d
                         ? colours[a]
                         : blend(lanes[a], lanes[b], lanes[c], lanes[d], row_weight, column.weight);
  }
}

}  // namespace

std::vector<AxisSample> axis_samples(int source, int target) {
  if (target <= 0) return {};
  if (source <= 0) return std::vector<AxisSample>(static_cast<size_t>(target));
  if (target % source != 0) return linear_samples(source, target, prescale_factor(source, target));
  std::vector<AxisSample> samples(static_cast<size_t>(target));
  const int factor = target / source;
  for (int t = 0; t < target; ++t) samples[static_cast<size_t>(t)] = {t / factor, t / factor, 0};
  return samples;
}

std::vector<RowRun> row_runs(const std::vector<uint8_t>& changed) {
  std::vector<RowRun> runs;
  for (int y = 0; y < static_cast<int>(changed.size()); ++y) {
    if (changed[static_cast<size_t>(y)] == 0) continue;
    if (!runs.empty() && runs.back().first + runs.back().count == y) {
      ++runs.back().count;
    } else {
      runs.push_back({y, 1});
    }
  }
  return runs;
}

bool set_scaling(Scaling& scaling, Size source, Size target) {
  if (scaling.source == source && scaling.target == target) return false;
  scaling.source = source;
  scaling.target = target;
  scaling.columns = axis_samples(source.width, target.width);
  scaling.rows = axis_samples(source.height, target.height);
  scaling.whole_columns = std::all_of(scaling.columns.begin(), scaling.columns.end(),
                                      [](const AxisSample& column) { return column.weight == 0; });
  return true;
}

std::vector<RowRun> target_rows_over(const Scaling& scaling, const std::vector<uint8_t>& changed) {
  std::vector<uint8_t> touched(scaling.rows.size(), 0);
  const auto is_changed = [&](int row) {
    return row >= 0 && static_cast<size_t>(row) < changed.size() &&
           changed[static_cast<size_t>(row)] != 0;
  };
  for (size_t y = 0; y < scaling.rows.size(); ++y)
    touched[y] = is_changed(scaling.rows[y].first) || is_changed(scaling.rows[y].second);
  return row_runs(touched);
}

PixelColours xrgb_colours(const Palette& palette) {
  PixelColours colours{};
  for (size_t i = 0; i < colours.size(); ++i) colours[i] = rgb_from_rgb6(palette[i]);
  return colours;
}

std::vector<Rect> target_areas_over(const Scaling& scaling, const std::vector<uint8_t>& changed,
                                    const std::vector<ColumnSpan>& columns) {
  std::vector<Rect> areas;
  for (const RowRun run : target_rows_over(scaling, changed)) {
    // The changed pixels of every source row the run shows.
    const int top = scaling.rows[static_cast<size_t>(run.first)].first;
    const int bottom = scaling.rows[static_cast<size_t>(run.first + run.count - 1)].second;
    ColumnSpan source{scaling.source.width, -1};
    for (int y = top; y <= bottom && static_cast<size_t>(y) < columns.size(); ++y) {
      const ColumnSpan row = columns[static_cast<size_t>(y)];
      if (row.empty()) continue;
      source = {std::min(source.first, row.first), std::max(source.last, row.last)};
    }
    if (source.empty()) continue;
    // The samples move on with the target column: the first reading the
    // span's first pixel, and the last reading its last.
    const auto begin = std::partition_point(
        scaling.columns.begin(), scaling.columns.end(),
        [&](const AxisSample& column) { return column.second < source.first; });
    const auto end =
        std::partition_point(begin, scaling.columns.end(),
                             [&](const AxisSample& column) { return column.first <= source.last; });
    if (begin == end) continue;
    areas.push_back({static_cast<int>(begin - scaling.columns.begin()), run.first,
                     static_cast<int>(end - begin), run.count});
  }
  return areas;
}

void scale_area(const Picture& picture, const PixelColours& colours, const Scaling& scaling,
                Rect area, uint32_t* out, size_t pitch) {
  if (picture.width != scaling.source.width || picture.height != scaling.source.height ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height ||
      picture.pixels.empty())
    return;
  if (area.x < 0 || area.y < 0 || area.width <= 0 || area.height <= 0 ||
      area.x + area.width > scaling.target.width || area.y + area.height > scaling.target.height)
    return;
  std::array<Lanes, 16> lanes{};
  for (size_t i = 0; i < lanes.size(); ++i) lanes[i] = lanes_of(colours[i]);
  const size_t width = static_cast<size_t>(picture.width);
  const size_t first = static_cast<size_t>(area.x);
  const size_t end = first + static_cast<size_t>(area.width);
  for (int y = area.y; y < area.y + area.height; ++y) {
    const AxisSample row = scaling.rows[static_cast<size_t>(y)];
    uint32_t* out_row = out + static_cast<size_t>(y - area.y) * pitch;
    // A row made as the one above it is copied from it.
    if (y > area.y && row == scaling.rows[static_cast<size_t>(y - 1)]) {
      std::memcpy(out_row, out_row - pitch, (end - first) * sizeof(uint32_t));
      continue;
    }
    scale_row(picture.pixels.data() + static_cast<size_t>(row.first) * width,
              picture.pixels.data() + static_cast<size_t>(row.second) * width, row.weight, colours,
              lanes, scaling, first, end, out_row);
  }
}

void scale_rows(const Picture& picture, const PixelColours& colours, const Scaling& scaling,
                RowRun rows, uint32_t* target, size_t pitch) {
  const int first = std::max(0, rows.first);
  const int end = std::min(rows.first + rows.count, scaling.target.height);
  if (first >= end) return;
  scale_area(picture, colours, scaling, {0, first, scaling.target.width, end - first},
             target + static_cast<size_t>(first) * pitch, pitch);
}

}  // namespace platform
