/*
 * Works out a picture's place and scaling in integer arithmetic. layout_picture takes the size
 * from picture_size, centres it, and asks prescale_factor about both axes only when either is not
 * a whole multiple of the source. uncovered turns a placed picture into the bands around it.
 */
#include "platform/picture_layout.h"

#include <algorithm>

namespace platform {
namespace {

constexpr Size unit{640, 480};

}  // namespace

int prescale_factor(int source, int target) {
  if (source <= 0 || target <= source) return 1;
  if (target % source == 0 || target >= 2 * source) return target / source;
  // From 640 to 800 this gives 2: prescaled to 1280, then shrunk to 800.
  return 2;
}

Size picture_size(Size area, Fit fit) {
  const int k = std::min(area.width / unit.width, area.height / unit.height);
  if (k >= 1 && fit == Fit::whole_factors) return {unit.width * k, unit.height * k};
  // An area of 500 x 300 gives 400 x 300, since the height allows only 400 of the width.
  const int width = std::max(0, std::min(area.width, area.height * 4 / 3));
  return {width, width * 3 / 4};
}

PictureLayout layout_picture(Size window, Size source, Fit fit) {
  const Size shown = picture_size(window, fit);
  PictureLayout layout;
  layout.target = {(window.width - shown.width) / 2, (window.height - shown.height) / 2,
                   shown.width, shown.height};
  // Returns before the remainders below could divide by zero.
  if (source.width <= 0 || source.height <= 0) return layout;
  const bool whole_factors = shown.width % source.width == 0 && shown.height % source.height == 0;
  if (whole_factors) return layout;
  layout.filter = Filter::sharp_bilinear;
  layout.prescaled = {source.width * prescale_factor(source.width, shown.width),
                      source.height * prescale_factor(source.height, shown.height)};
  return layout;
}

std::vector<Rect> uncovered(Size window, Rect picture) {
  if (picture.width <= 0 || picture.height <= 0) return {{0, 0, window.width, window.height}};
  // The top and bottom bands take the full width, the side ones only the picture's height, so that
  // none overlap.
  std::vector<Rect> parts{
      {0, 0, window.width, picture.y},
      {0, picture.y + picture.height, window.width, window.height - picture.y - picture.height},
      {0, picture.y, picture.x, picture.height},
      {picture.x + picture.width, picture.y, window.width - picture.x - picture.width,
       picture.height},
  };
  std::erase_if(parts, [](const Rect& part) { return part.width <= 0 || part.height <= 0; });
  return parts;
}

}  // namespace platform
