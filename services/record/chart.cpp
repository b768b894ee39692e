#include "services/record/chart.h"

#include <cairo.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "services/record/chart_drawing.h"

namespace record {
namespace {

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
  errno = 0;
  const cairo_status_t status = cairo_surface_write_to_png_stream(surface, write_to_fd, &fd_copy);
  std::string error;
  if (status != CAIRO_STATUS_SUCCESS)
    error = std::string("cannot write it: ") +
            (errno != 0 ? std::strerror(errno) : cairo_status_to_string(status));
  if (close(fd) != 0 && error.empty())
    error = std::string("cannot write it: ") + std::strerror(errno);
  return error;
}

}  // namespace

std::string write_chart(const RecordRead& read, const std::string& path) {
  const std::vector<ChartPanel> panels = chart_panels(read);
  if (panels.empty()) return "the record holds no games";
  cairo_surface_t* surface = draw_chart(panels);
  const std::string error = write_png(surface, path);
  cairo_surface_destroy(surface);
  // The font caches go too, cairo's and the font configuration's: the chart
  // is drawn once, just before the end.
  cairo_debug_reset_static_data();
  FcFini();
  return error;
}

}  // namespace record
