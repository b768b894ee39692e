#pragma once
// The indexed 8-bit picture with its 16-entry palette.
//
// The program thread is the only writer; the presenter on the main thread reads
// it. Pixels are stored and read through relaxed atomic byte accesses (plain
// moves on every machine we build for), so the walk never waits for the
// presenter and the presenter sees at worst a picture one step old. The size
// and the palette change rarely and are guarded by a short lock.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

inline constexpr int max_width = 640;
inline constexpr int max_height = 480;

// One palette entry: red, green and blue levels 0 to 63.
struct Rgb6 {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const Rgb6&) const = default;
};
using Palette = std::array<Rgb6, 16>;

// What the presenter copies out.
struct Picture {
  int width = 0;
  int height = 0;
  Palette palette{};
  std::vector<uint8_t> pixels;  // width * height colour numbers
};

class Framebuffer {
 public:
  // Program thread. A size of 0 x 0 is the black start-up text screen.
  void set_size(int width, int height);  // every pixel becomes colour 0
  void set_palette(const Palette& palette);

  int width() const { return width_; }
  int height() const { return height_; }
  Palette palette() const;

  uint8_t get(int x, int y) const {
    return std::atomic_ref<uint8_t>(const_cast<uint8_t&>(pixels_[index(x, y)]))
        .load(std::memory_order_relaxed);
  }
  void set(int x, int y, uint8_t colour) {
    std::atomic_ref<uint8_t>(pixels_[index(x, y)]).store(colour, std::memory_order_relaxed);
  }
  // Sets the pixels x0..x1 (inclusive) of row y.
  void fill_span(int x0, int x1, int y, uint8_t colour);
  // Sets the pixels of rows y0..y1 (inclusive), full width.
  void fill_rows(int y0, int y1, uint8_t colour);
  // Moves `count` full-width pixel rows from row `from` to row `to`.
  void move_rows(int to, int from, int count);

  // Program thread: marks the picture changed after a drawing operation.
  void mark_changed() {
    version_.store(version_.load(std::memory_order_relaxed) + 1, std::memory_order_release);
  }

  // Any thread: increases whenever the picture, its size or its palette changed.
  uint64_t version() const { return version_.load(std::memory_order_acquire); }
  // Presenter: copies the picture out.
  void copy_to(Picture& picture) const;

 private:
  int index(int x, int y) const { return y * width_ + x; }

  mutable std::mutex shape_lock_;  // guards width_, height_ and palette_ against copy_to
  int width_ = 0;
  int height_ = 0;
  Palette palette_{};
  std::array<uint8_t, max_width * max_height> pixels_{};
  std::atomic<uint64_t> version_{0};
};

}  // namespace platform
