#include "platform/framebuffer.h"

#include <algorithm>

namespace platform {

void Framebuffer::set_size(int width, int height) {
  {
    std::lock_guard guard(shape_lock_);
    width_ = width;
    height_ = height;
  }
  fill_rows(0, height - 1, 0);
  mark_changed();
}

void Framebuffer::set_palette(const Palette& palette) {
  {
    std::lock_guard guard(shape_lock_);
    palette_ = palette;
  }
  mark_changed();
}

Palette Framebuffer::palette() const {
  std::lock_guard guard(shape_lock_);
  return palette_;
}

void Framebuffer::fill_span(int x0, int x1, int y, uint8_t colour) {
  for (int x = x0; x <= x1; ++x) set(x, y, colour);
}

void Framebuffer::fill_rows(int y0, int y1, uint8_t colour) {
  const int begin = y0 * width_;
  const int end = (y1 + 1) * width_;
  for (int i = begin; i < end; ++i)
    std::atomic_ref<uint8_t>(pixels_[i]).store(colour, std::memory_order_relaxed);
}

void Framebuffer::move_rows(int to, int from, int count) {
  const int length = count * width_;
  const int source = from * width_;
  const int target = to * width_;
  auto copy_one = [&](int i) {
    std::atomic_ref<uint8_t>(pixels_[target + i])
        .store(std::atomic_ref<uint8_t>(pixels_[source + i]).load(std::memory_order_relaxed),
               std::memory_order_relaxed);
  };
  if (target < source) {
    for (int i = 0; i < length; ++i) copy_one(i);
  } else {
    for (int i = length - 1; i >= 0; --i) copy_one(i);
  }
}

void Framebuffer::copy_to(Picture& picture) const {
  std::lock_guard guard(shape_lock_);
  picture.width = width_;
  picture.height = height_;
  picture.palette = palette_;
  const int count = width_ * height_;
  picture.pixels.resize(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i)
    picture.pixels[static_cast<size_t>(i)] =
        std::atomic_ref<uint8_t>(const_cast<uint8_t&>(pixels_[i])).load(std::memory_order_relaxed);
}

}  // namespace platform
