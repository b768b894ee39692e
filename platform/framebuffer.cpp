/*
 * Holds the picture's bulk writes and brings a presenter's copy level with it. Drawing stores
 * words and marks each touched row; set_size and set_palette also advance the version, while the
 * fills and moves leave mark_changed to their caller. update_copy takes the row marks and compares
 * just those rows, falling back to copy_to when the size or palette differs.
 */
#include "platform/framebuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform {

void Framebuffer::set_size(int width, int height) {
  {
    std::lock_guard guard(shape_lock_);
    width_ = width;
    height_ = height;
  }
  // Pixels are not under the lock, so clearing them can follow it; height 0 gives an empty range
  // and stores nothing.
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
  // Pixels up to the first word boundary and after the last one singly, the
  // whole words between them in one store each.
  int x = x0;
  for (; x <= x1 && x % 8 != 0; ++x) set(x, y, colour);
  // From 5 to 18, pixels 5 to 7 go singly, 8 to 15 as one word and 16 to 18 singly.
  for (; x + 7 <= x1; x += 8) set_eight(x, y, colour * every_byte);
  for (; x <= x1; ++x) set(x, y, colour);
}

void Framebuffer::fill_rows(int y0, int y1, uint8_t colour) {
  const int begin = y0 * width_ / 8;
  const int end = (y1 + 1) * width_ / 8;
  for (int w = begin; w < end; ++w) store_word(w, colour * every_byte);
  for (int y = y0; y <= y1; ++y) mark_row(y);
}

void Framebuffer::move_rows(int to, int from, int count) {
  const int length = count * width_ / 8;
  const int source = from * width_ / 8;
  const int target = to * width_ / 8;
  // The ranges may overlap, so copying starts at the end where a source word is read before it is
  // overwritten: first to last when moving up, last to first when moving down.
  if (target < source) {
    for (int w = 0; w < length; ++w) store_word(target + w, load_word(source + w));
  } else {
    for (int w = length - 1; w >= 0; --w) store_word(target + w, load_word(source + w));
  }
  for (int y = to; y < to + count; ++y) mark_row(y);
}

void Framebuffer::copy_to(Picture& picture) const {
  std::lock_guard guard(shape_lock_);
  picture.width = width_;
  picture.height = height_;
  picture.palette = palette_;
  const int words = width_ * height_ / 8;
  picture.pixels.resize(static_cast<size_t>(words) * 8);
  for (int w = 0; w < words; ++w) {
    const uint64_t word = load_word(w);
    for (int k = 0; k < 8; ++k)
      picture.pixels[static_cast<size_t>(w) * 8 + static_cast<size_t>(k)] =
          static_cast<uint8_t>(word >> (8 * k));
  }
}

bool Framebuffer::update_copy(Picture& picture, std::vector<uint8_t>& changed,
                              std::vector<ColumnSpan>* columns) const {
  std::unique_lock guard(shape_lock_);
  if (picture.width != width_ || picture.height != height_ || picture.palette != palette_ ||
      picture.pixels.size() != static_cast<size_t>(width_) * static_cast<size_t>(height_)) {
    // The marks first: a row drawn on while it is copied is marked again.
    for (int y = 0; y < height_; ++y) take_row_mark(y);
    // copy_to takes the same lock, which a thread cannot take twice. The size may change in
    // between, so the lists below are sized from the copy.
    guard.unlock();
    copy_to(picture);
    changed.assign(static_cast<size_t>(picture.height), 1);
    if (columns != nullptr)
      columns->assign(static_cast<size_t>(picture.height), {0, picture.width - 1});
    return true;
  }
  changed.assign(static_cast<size_t>(height_), 0);
  if (columns != nullptr) columns->assign(static_cast<size_t>(height_), {});
  // A word of the picture holds its eight pixels in the order of the copy's
  // bytes on a little-endian machine, so a row is compared a word at a time.
  static_assert(std::endian::native == std::endian::little);
  const int words_a_row = width_ / 8;
  for (int y = 0; y < height_; ++y) {
    if (!take_row_mark(y)) continue;
    int first = words_a_row;
    int last = -1;
    uint8_t* row = picture.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
    for (int w = 0; w < words_a_row; ++w) {
      const uint64_t word = load_word(y * words_a_row + w);
      uint64_t old = 0;
      std::memcpy(&old, row + 8 * w, sizeof old);
      if (old != word) {
        std::memcpy(row + 8 * w, &word, sizeof word);
        first = std::min(first, w);
        last = w;
      }
    }
    // A marked row redrawn with the same pixels does not count as changed.
    if (last < 0) continue;
    changed[static_cast<size_t>(y)] = 1;
    // Words 2 and 4 differing give columns 16 to 39, with an unchanged word 3 included.
    if (columns != nullptr) (*columns)[static_cast<size_t>(y)] = {8 * first, 8 * last + 7};
  }
  return false;
}

}  // namespace platform
