/*
 * Turns a record's tally into a PNG file. The panels are chosen first, drawn onto one cairo
 * surface, encoded into memory and handed to the file writer, with any failure passed back as
 * text.
 */
#include "services/record/chart.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "platform/files.h"
#include "services/record/chart_drawing.h"

namespace record {
namespace {

cairo_status_t append_to_text(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

std::string write_png(cairo_surface_t* surface, const std::string& path) {
  std::string png;
  // The whole image is gathered in memory first, so an encoding failure returns before the file at
  // the path is touched.
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, append_to_text, &png);
  if (status != CAIRO_STATUS_SUCCESS)
    return std::string("cannot write it: ") + cairo_status_to_string(status);
  return platform::write_file_replacing(path, png);
}

}  // namespace

std::string write_chart(const RecordTally& tally, const std::string& path) {
  const std::vector<ChartPanel> panels = chart_panels(tally);
  if (panels.empty()) return "the record holds no games";
  cairo_surface_t* surface = draw_chart(panels);
  const std::string error = write_png(surface, path);
  // The surface must go before the caches below, as cairo's reset requires that no cairo object is
  // still alive.
  cairo_surface_destroy(surface);
  // The font caches go too, cairo's and the font configuration's: the chart
  // is drawn once, just before the end.
  cairo_debug_reset_static_data();
  FcFini();
  return error;
}

}  // namespace record
