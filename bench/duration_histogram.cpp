/*
 * Sorts walk durations into one-second bars and paints them with cairo. Counting comes first,
 * since the tallest bar sets the vertical scale; the bars, the axes with their labels and the two
 * percentile lines follow, and the PNG is written last. The helpers draw through one shared cairo
 * context, so colour, dash and font size carry over between calls.
 */
#include "bench/duration_histogram.h"

#include <cairo.h>

#include <algorithm>
#include <cstdio>

#include "bench/walk_simulation.h"

namespace walk_sim {
namespace {

constexpr int width = 960;
constexpr int height = 480;
constexpr double left = 70;  // the plot's margins, in pixels
constexpr double right = 30;
constexpr double top = 50;
constexpr double bottom = 60;

void text_at(cairo_t* cr, double x, double y, const std::string& text, double align) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  // An align of 0 starts the text at x, 0.5 centres it there and 1 ends it there; y is the
  // baseline.
  cairo_move_to(cr, x - extents.width * align, y);
  cairo_show_text(cr, text.c_str());
}

// A dashed vertical line at `seconds` with its label at the top.
void mark(cairo_t* cr, double x, const std::string& label) {
  cairo_set_source_rgb(cr, 0.8, 0.1, 0.1);
  const double dashes[] = {6, 4};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_move_to(cr, x, top);
  cairo_line_to(cr, x, height - bottom);
  cairo_stroke(cr);
  cairo_set_dash(cr, nullptr, 0, 0);
  text_at(cr, x + 4, top + 14, label, 0);
}

}  // namespace

bool write_histogram(const std::string& path, const std::vector<double>& seconds, int range,
                     const std::string& title) {
  std::vector<int> bars(static_cast<size_t>(range), 0);
  // The cast drops the fraction: with a range of 40, 3.7 seconds counts in bar 3 and 52.3 in bar
  // 39. The range must be at least 1, or there is no last bar.
  for (double s : seconds) ++bars[std::min(static_cast<size_t>(std::max(s, 0.0)), bars.size() - 1)];
  // At least 1, because the bar heights are divided by it even when there are no walks.
  const int tallest = std::max(1, *std::max_element(bars.begin(), bars.end()));
  std::vector<double> sorted = seconds;
  std::sort(sorted.begin(), sorted.end());

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 13);

  const double plot_width = width - left - right;
  const double plot_height = height - top - bottom;
  const double bar_width = plot_width / range;
  // Clamped to the range, so a percentile beyond it is marked at the plot's right edge.
  const auto x_of = [&](double s) { return left + std::min(s, double(range)) * bar_width; };
  cairo_set_source_rgb(cr, 0.2, 0.45, 0.75);
  for (int i = 0; i < range; ++i) {
    const double h = plot_height * bars[static_cast<size_t>(i)] / tallest;
    cairo_rectangle(cr, x_of(i) + 1, height - bottom - h, bar_width - 2, h);
  }
  cairo_fill(cr);

  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, 1);
  cairo_move_to(cr, left, top);
  cairo_line_to(cr, left, height - bottom);
  cairo_line_to(cr, width - right, height - bottom);
  cairo_stroke(cr);
  const int x_step = range > 30 ? 5 : 2;
  for (int s = 0; s <= range; s += x_step) {
    const std::string label = s == range ? std::to_string(s) + "+" : std::to_string(s);
    text_at(cr, x_of(s), height - bottom + 18, label, 0.5);
  }
  text_at(cr, left + plot_width / 2, height - 15, "walk duration (seconds, bars of one second)",
          0.5);
  // With fewer than five walks in the tallest bar the division gives 0, and the loop would never
  // advance.
  const int y_step = std::max(1, tallest / 5);
  for (int n = 0; n <= tallest; n += y_step)
    text_at(cr, left - 8, height - bottom - plot_height * n / tallest + 4, std::to_string(n), 1);
  text_at(cr, 15, top - 12, "walks", 0);
  cairo_set_font_size(cr, 15);
  text_at(cr, width / 2.0, 25, title, 0.5);
  cairo_set_font_size(cr, 13);

  char label[64];
  std::snprintf(label, sizeof label, "median %.1f s", percentile(sorted, 0.5));
  mark(cr, x_of(percentile(sorted, 0.5)), label);
  std::snprintf(label, sizeof label, "90th percentile %.1f s", percentile(sorted, 0.9));
  mark(cr, x_of(percentile(sorted, 0.9)), label);

  cairo_destroy(cr);
  // A surface that could not be created carries an error status, which makes this write fail too.
  const bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(surface);
  return written;
}

}  // namespace walk_sim
