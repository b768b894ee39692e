/*
 * Fits a 4:3 picture into an area and centres it; layout_picture takes the size from picture_size,
 * then picks the filter by whether both scales are whole.
 */
#include "platform/picture_layout.h"

#include <algorithm>

namespace platform {
namespace {

constexpr Size unit{640, 480};

}  // namespace

Size picture_size(Size area, Fit fit) {
  const int k = std::min(area.width / unit.width, area.height / unit.height);
  if (k >= 1 && fit == Fit::whole_factors) return {unit.width * k, unit.height * k};
  // An area of 500 x 300 gives min(500, 400) = 400, so 400 x 300; a negative area gives 0.
  const int width = std::max(0, std::min(area.width, area.height * 4 / 3));
  return {width, width * 3 / 4};
}

PictureLayout layout_picture(Size window, Size source, Fit fit) {
  const Size shown = picture_size(window, fit);
  PictureLayout layout;
  layout.target = {(window.width - shown.width) / 2, (window.height - shown.height) / 2,
                   shown.width, shown.height};
  if (source.width <= 0 || source.height <= 0) return layout;
  const bool whole_factors = shown.width % source.width == 0 && shown.height % source.height == 0;
  if (whole_factors) return layout;
  layout.filter = Filter::sharp_bilinear;
  // A 640 x 350 source shown at 1280 x 960 is prescaled to 1280 x 700.
  layout.prescaled = {source.width * std::max(1, shown.width / source.width),
                      source.height * std::max(1, shown.height / source.height)};
  return layout;
}

}  // namespace platform
