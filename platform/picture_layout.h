#pragma once
// Where the picture goes in the window and how it is scaled: filling, the
// largest 4:3 picture the area holds; or, by whole factors, 640k x 480k
// pixels for the largest whole k, scaled down keeping 4:3 when the area is
// smaller than 640 x 480. Either way centred on black. Pure arithmetic, shared by the backends that
// draw into a window.

#include <vector>

namespace platform {

struct Size {
  int width = 0;
  int height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const Rect&) const = default;
};

enum class Filter {
  nearest,         // both factors whole: every pixel a block of whole pixels
  sharp_bilinear,  // a whole-factor nearest prescale, then one linear step
};

// The whole factor a picture axis of `source` pixels is prescaled by on its
// way to `target` pixels, before the linear step: the factor itself when it
// is whole; the largest whole factor below it from 2 on, so the step enlarges
// by less than 1.5; 2 between 1 and 2, so the step shrinks, by at most half,
// instead of enlarging from 1 (which would blur every edge over more than a
// pixel); and 1 below 1.
int prescale_factor(int source, int target);

struct PictureLayout {
  Rect target;  // in window pixels
  Filter filter = Filter::nearest;
  Size prescaled;  // the prescaled picture for sharp_bilinear (prescale_factor)
  bool operator==(const PictureLayout&) const = default;
};

// How a picture grows in an area larger than 640 x 480.
enum class Fit {
  whole_factors,  // 640k x 480k for the largest whole k (when asked, and the start's window)
  fill,           // the whole height or width at 4:3
};

// The 4:3 picture size for a window or screen area of `area` pixels.
Size picture_size(Size area, Fit fit = Fit::whole_factors);

// The window's client size at start, for a desktop whose usable area is
// `usable`: a whole factor, so that the picture starts crisp.
inline Size initial_window_size(Size usable) {
  return picture_size(usable);
}

// How a picture of `source` pixels is shown in a window of `window` pixels.
PictureLayout layout_picture(Size window, Size source, Fit fit = Fit::whole_factors);

// The parts of a window of `window` pixels that `picture` leaves uncovered
// (the black bands), as up to four rectangles; the whole window when the
// picture is empty.
std::vector<Rect> uncovered(Size window, Rect picture);

}  // namespace platform
