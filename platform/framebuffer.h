#pragma once
// The indexed 8-bit picture with its 16-entry palette.
//
// The program thread is the only writer; the presenter on the main thread reads
// it. Pixels are kept eight to a 64-bit word (pixel x of a word in its byte
// x mod 8), stored and read through relaxed atomic word accesses (plain moves
// on every machine we build for), so the walk never waits for the presenter
// and the presenter sees at worst a picture one step old. A glyph row of a
// text cell is one word. The size and the palette change rarely and are
// guarded by a short lock. Widths are multiples of 8.

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace platform {

inline constexpr int max_width = 640;
inline constexpr int max_height = 480;

// Whether a picture of that size fits the framebuffer.
constexpr bool fits_framebuffer(int width, int height) {
  return width > 0 && height > 0 && width <= max_width && height <= max_height;
}

// One palette entry: red, green and blue levels 0 to 63.
struct Rgb6 {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  bool operator==(const Rgb6&) const = default;
};
using Palette = std::array<Rgb6, 16>;

// A 6-bit palette level (0 to 63) as an 8-bit one, rounded: 21, 42 and 63
// give 85, 170 and 255.
constexpr uint8_t level_8bit(uint8_t level_6bit) {
  return static_cast<uint8_t>((level_6bit * 255 + 31) / 63);
}

// One palette entry as a 0xRRGGBB colour.
constexpr uint32_t rgb_from_rgb6(Rgb6 colour) {
  return static_cast<uint32_t>(level_8bit(colour.red)) << 16 |
         static_cast<uint32_t>(level_8bit(colour.green)) << 8 | level_8bit(colour.blue);
}

// Eight pixels go in one word, a byte each: a colour times this is eight
// pixels of that colour.
inline constexpr uint64_t every_byte = 0x0101010101010101;

// The pixels first..last of a row; none when first > last.
struct ColumnSpan {
  int first = 0;
  int last = -1;
  bool empty() const { return first > last; }
  bool operator==(const ColumnSpan&) const = default;
};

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
    const unsigned i = index(x, y);
    return static_cast<uint8_t>(load_word(i / 8) >> (8 * (i % 8)));
  }
  void set(int x, int y, uint8_t colour) {
    const unsigned i = index(x, y);
    const unsigned shift = 8 * (i % 8);
    const uint64_t word = load_word(i / 8) & ~(uint64_t{0xFF} << shift);
    store_word(i / 8, word | (uint64_t{colour} << shift));
    mark_row(y);
  }
  // Sets the eight pixels x..x+7 of row y (x a multiple of 8), pixel x + k
  // from byte k of `pixels`.
  void set_eight(int x, int y, uint64_t pixels) {
    store_word(index(x, y) / 8, pixels);
    mark_row(y);
  }
  uint64_t get_eight(int x, int y) const { return load_word(index(x, y) / 8); }
  // Sets `count` runs of eight pixels stacked from (x, y) down, run k to
  // pixels_of_run(k): a text cell's glyph rows in one pass.
  template <class PixelsOfRun>
  void set_eight_column(int x, int y, int count, PixelsOfRun pixels_of_run) {
    const int stride = width_ / 8;
    int w = index(x, y) / 8;
    for (int k = 0; k < count; ++k, w += stride) {
      store_word(w, pixels_of_run(k));
      mark_row(y + k);
    }
  }
  // Sets the pixels x0..x1 (inclusive) of row y.
  void fill_span(int x0, int x1, int y, uint8_t colour);
  // Sets the pixels y0..y1 (inclusive) of column x: the same byte of one word
  // a row, its place and mask worked out once. Inline: every step of the walk
  // draws a short column.
  void fill_column(int x, int y0, int y1, uint8_t colour) {
    const unsigned shift = 8 * (static_cast<unsigned>(x) % 8);
    const uint64_t keep = ~(uint64_t{0xFF} << shift);
    const uint64_t pixel = uint64_t{colour} << shift;
    const unsigned stride = static_cast<unsigned>(width_) / 8;
    unsigned w = index(x, y0) / 8;
    for (int y = y0; y <= y1; ++y, w += stride) {
      store_word(w, (load_word(w) & keep) | pixel);
      mark_row(y);
    }
  }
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
  // Presenter: brings an earlier copy up to date and notes which rows
  // changed (changed[y] != 0) and, with `columns`, which pixels of each
  // (a span of whole words); every row when the size or palette changed,
  // which the result then says. Only rows drawn on since its last call are
  // compared: one presenter a process calls it.
  bool update_copy(Picture& picture, std::vector<uint8_t>& changed,
                   std::vector<ColumnSpan>* columns = nullptr) const;

 private:
  // A pixel's place: x and y lie on the picture, so it is never negative.
  unsigned index(int x, int y) const {
    return static_cast<unsigned>(y) * static_cast<unsigned>(width_) + static_cast<unsigned>(x);
  }
  // Relaxed atomic accesses through the compiler's atomics, which are what
  // std::atomic_ref is made of (the page's libc++ has no atomic_ref).
  uint64_t load_word(unsigned w) const { return __atomic_load_n(&words_[w], __ATOMIC_RELAXED); }
  void store_word(unsigned w, uint64_t value) {
    __atomic_store_n(&words_[w], value, __ATOMIC_RELAXED);
  }
  // Notes row y drawn on, after its pixels, for update_copy.
  void mark_row(int y) { __atomic_store_n(&drawn_rows_[y], uint8_t{1}, __ATOMIC_RELEASE); }
  bool take_row_mark(int y) const {
    return __atomic_exchange_n(&drawn_rows_[y], uint8_t{0}, __ATOMIC_ACQUIRE) != 0;
  }

  mutable std::mutex shape_lock_;  // guards width_, height_ and palette_ against copy_to
  int width_ = 0;
  int height_ = 0;
  Palette palette_{};
  std::array<uint64_t, max_width * max_height / 8> words_{};
  mutable std::array<uint8_t, max_height> drawn_rows_{};  // rows drawn on since update_copy
  std::atomic<uint64_t> version_{0};
};

}  // namespace platform
