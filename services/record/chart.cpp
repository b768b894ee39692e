/*
 * Draws a record's running wins over the band in which guessing keeps 95% of players, and saves
 * the picture as a PNG. write_chart sets the scale from the games, then each drawing step paints
 * over the one before on a single cairo context. The band and the wins line use the same points
 * and the same Plot, so they agree column by column. Dashes and an unfinished path stay on the
 * context between steps, so their order matters. A failure comes back as text; an empty text means
 * the file was written.
 */
#include "services/record/chart.h"

#include <cairo.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <numbers>

#include "services/record/chance.h"
#include "services/record/chart_figures.h"

namespace record {
namespace {

// The plot's area inside the picture.
constexpr double left = 70, right = chart_width - 30, top = 50, bottom = chart_height - 60;

struct Rgb {
  double red, green, blue;
};
constexpr Rgb ink{0.15, 0.15, 0.15};
constexpr Rgb grid{0.88, 0.88, 0.88};
constexpr Rgb band{0.78, 0.86, 0.96};
constexpr Rgb even{0.45, 0.55, 0.7};
constexpr Rgb wins_line{0.75, 0.1, 0.1};

// Both ranges are divisors in x_of and y_of, so they must be above 0. write_chart sees to that by
// refusing an empty record and counting at least one win.
struct Plot {
  cairo_t* cr;
  double games;      // the x axis runs from 0 to this
  double most_wins;  // the y axis runs from 0 to this
};

double x_of(const Plot& plot, double games) {
  return left + (right - left) * games / plot.games;
}
// Cairo's y grows downwards, so the wins are taken off `bottom`.
double y_of(const Plot& plot, double wins) {
  return bottom - (bottom - top) * wins / plot.most_wins;
}

void set_colour(cairo_t* cr, Rgb colour) {
  cairo_set_source_rgb(cr, colour.red, colour.green, colour.blue);
}

// A round step for about five to ten marks from 0 to `range`.
double tick_step(double range) {
  // For a range of 200 the power is 100: a step of 10 would make 20 intervals, and 20 makes ten,
  // so 20 is taken. A step below 1 is raised to 1, because the labels are cut to whole numbers.
  const double power = std::pow(10.0, std::floor(std::log10(range)));
  for (double factor : {0.1, 0.2, 0.5, 1.0, 2.0, 5.0})
    if (range / (power * factor) <= 10.0) return std::max(1.0, power * factor);
  return power * 10.0;
}

// `align` is the share of the text's width that goes left of x: 0 starts there, 0.5 centres and 1
// ends there; y is the baseline. Showing text leaves cairo's current point behind the last letter,
// where a following line_to would start.
void text_at(cairo_t* cr, const std::string& text, double x, double y, double align) {
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_move_to(cr, x - extents.width * align - extents.x_bearing, y);
  cairo_show_text(cr, text.c_str());
}

void draw_axes(const Plot& plot) {
  cairo_t* cr = plot.cr;
  cairo_set_font_size(cr, 12);
  cairo_set_line_width(cr, 1);
  const double x_step = tick_step(plot.games);
  for (double games = 0; games <= plot.games; games += x_step) {
    set_colour(cr, grid);
    cairo_move_to(cr, std::round(x_of(plot, games)) + 0.5, top);
    cairo_line_to(cr, std::round(x_of(plot, games)) + 0.5, bottom);
    cairo_stroke(cr);
    set_colour(cr, ink);
    text_at(cr, std::to_string(static_cast<int64_t>(games)), x_of(plot, games), bottom + 18, 0.5);
  }
  const double y_step = tick_step(plot.most_wins);
  for (double wins = 0; wins <= plot.most_wins; wins += y_step) {
    set_colour(cr, grid);
    cairo_move_to(cr, left, std::round(y_of(plot, wins)) + 0.5);
    cairo_line_to(cr, right, std::round(y_of(plot, wins)) + 0.5);
    cairo_stroke(cr);
    set_colour(cr, ink);
    text_at(cr, std::to_string(static_cast<int64_t>(wins)), left - 8, y_of(plot, wins) + 4, 1.0);
  }
  set_colour(cr, ink);
  cairo_rectangle(cr, left + 0.5, top + 0.5, right - left, bottom - top);
  cairo_stroke(cr);
  cairo_set_font_size(cr, 13);
  text_at(cr, "games played", (left + right) / 2, chart_height - 18, 0.5);
  cairo_save(cr);
  // Moving the origin first makes the quarter turn pivot on the label's own place; the restore
  // undoes both.
  cairo_translate(cr, 22, (top + bottom) / 2);
  cairo_rotate(cr, -std::numbers::pi / 2);
  text_at(cr, "wins", 0, 0, 0.5);
  cairo_restore(cr);
  cairo_set_font_size(cr, 16);
  text_at(cr, "Mind-Nudge: wins against games played", (left + right) / 2, 30, 0.5);
}

// Games at each of the plot's pixel columns (every game when they are fewer).
void draw_band(const Plot& plot, const std::vector<ChartPoint>& points) {
  cairo_t* cr = plot.cr;
  for (const ChartPoint& point : points)
    cairo_line_to(cr, x_of(plot, static_cast<double>(point.games)),
                  y_of(plot, static_cast<double>(point.band.high)));
  // Back along the lower edge from right to left, so that the two edges enclose one area.
  for (size_t i = points.size(); i-- > 0;)
    cairo_line_to(cr, x_of(plot, static_cast<double>(points[i].games)),
                  y_of(plot, static_cast<double>(points[i].band.low)));
  cairo_close_path(cr);
  set_colour(cr, band);
  cairo_fill(cr);
}

// Half the games: what guessing gives on average.
void draw_even_line(const Plot& plot) {
  cairo_t* cr = plot.cr;
  const double dashes[] = {6.0, 4.0};
  cairo_set_dash(cr, dashes, 2, 0);
  cairo_set_line_width(cr, 1.5);
  set_colour(cr, even);
  cairo_move_to(cr, x_of(plot, 0), y_of(plot, 0));
  cairo_line_to(cr, x_of(plot, plot.games), y_of(plot, plot.games / 2));
  cairo_stroke(cr);
  // The dash pattern would otherwise stay on for the wins line.
  cairo_set_dash(cr, nullptr, 0, 0);
}

// Begins with line_to, so it needs an empty path. The stroke in draw_even_line leaves one;
// straight after draw_axes the line would start from the end of the title.
void draw_wins(const Plot& plot, const std::vector<ChartPoint>& points) {
  cairo_t* cr = plot.cr;
  for (const ChartPoint& point : points)
    cairo_line_to(cr, x_of(plot, static_cast<double>(point.games)),
                  y_of(plot, static_cast<double>(point.wins)));
  set_colour(cr, wins_line);
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
}

void draw_legend(const Plot& plot) {
  cairo_t* cr = plot.cr;
  cairo_set_font_size(cr, 12);
  const double x = left + 14, y = top + 20;
  set_colour(cr, wins_line);
  cairo_set_line_width(cr, 2);
  cairo_move_to(cr, x, y - 4);
  cairo_line_to(cr, x + 24, y - 4);
  cairo_stroke(cr);
  set_colour(cr, band);
  cairo_rectangle(cr, x, y + 10, 24, 10);
  cairo_fill(cr);
  set_colour(cr, ink);
  text_at(cr, "wins in the record", x + 32, y, 0.0);
  text_at(cr, "where guessing keeps 95% of players", x + 32, y + 20, 0.0);
}

// Cairo hands over the PNG in pieces through this callback. One write may take fewer bytes than
// asked, so the loop goes on from where the last one stopped.
cairo_status_t write_to_fd(void* closure, const unsigned char* data, unsigned int length) {
  const int fd = *static_cast<int*>(closure);
  while (length > 0) {
    const ssize_t written = write(fd, data, length);
    if (written <= 0) return CAIRO_STATUS_WRITE_ERROR;
    data += written;
    length -= static_cast<unsigned int>(written);
  }
  return CAIRO_STATUS_SUCCESS;
}

std::string write_png(cairo_surface_t* surface, const std::string& path) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return std::string("cannot open it: ") + std::strerror(errno);
  int fd_copy = fd;
  // Cleared so that a value found after a failure comes from the writing; if it is still 0,
  // cairo's status gives the reason.
  errno = 0;
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, write_to_fd, &fd_copy);
  std::string error;
  if (status != CAIRO_STATUS_SUCCESS)
    error = std::string("cannot write it: ") +
            (errno != 0 ? std::strerror(errno) : cairo_status_to_string(status));
  // Closing can report a write that failed late, so it counts too, but it does not replace an
  // earlier error.
  if (close(fd) != 0 && error.empty())
    error = std::string("cannot write it: ") + std::strerror(errno);
  return error;
}

}  // namespace

std::string write_chart(const std::vector<GameLine>& games, const std::string& path) {
  if (games.empty()) return "the record holds no games";
  const auto played = static_cast<int64_t>(games.size());
  int64_t wins = 0;
  for (const GameLine& game : games) wins += game.won;
  // Room for the higher of the band's end and the wins. The axis goes 5% further: a top of 20 wins
  // makes it end at 21.
  const double most_wins =
      static_cast<double>(std::max({chance_band(played).high, wins, int64_t{1}}));
  cairo_surface_t* surface =
      cairo_image_surface_create(CAIRO_FORMAT_RGB24, chart_width, chart_height);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  const Plot plot{cr, static_cast<double>(played), most_wins * 1.05};
  const std::vector<ChartPoint> points = chart_points(games, static_cast<int64_t>(right - left));
  draw_band(plot, points);
  draw_axes(plot);
  draw_even_line(plot);
  draw_wins(plot, points);
  draw_legend(plot);
  cairo_destroy(cr);
  const std::string error = write_png(surface, path);
  // No cairo object may remain when the static data is reset, so the surface goes first.
  cairo_surface_destroy(surface);
  // The font caches go too, cairo's and the font configuration's: the chart
  // is drawn once, just before the end.
  cairo_debug_reset_static_data();
  // Comes after cairo's reset, because cairo's font cache holds fontconfig objects.
  FcFini();
  return error;
}

}  // namespace record
