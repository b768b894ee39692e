// The build-time icon tool: draws the game's field with the game's own
// services and writes the icon at each size asked for, in the icon theme's
// layout: make_icon DIR SIZE... writes DIR/SIZExSIZE/apps/mind-nudge.png;
// make_icon --window-icon FILE SIZE writes the window's icon as C++ source;
// make_icon --ico FILE SIZE... writes a Windows icon file with those sizes.

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "desktop/game_picture.h"
#include "desktop/ico_file.h"
#include "desktop/icon_image.h"
#include "desktop/icon_source.h"
#include "desktop/png_file.h"

namespace {

// The size named by `text`, or 0 when it is no whole number in the range drawn.
int parse_size(std::string_view text) {
  int size = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  if (error != std::errc{} || end != text.data() + text.size()) return 0;
  return size >= desktop::smallest_cut && size <= desktop::largest_icon ? size : 0;
}

bool write_icon(const platform::Picture& picture, const std::filesystem::path& directory,
                int size) {
  const std::string name = std::to_string(size) + "x" + std::to_string(size);
  const std::filesystem::path folder = directory / name / "apps";
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::string path = (folder / "mind-nudge.png").string();
  if (error || !desktop::write_png(path, size, size, desktop::icon_pixels(picture, size))) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", path.c_str());
    return false;
  }
  return true;
}

bool write_window_icon(const platform::Picture& picture, const char* path, int size) {
  std::ofstream file(path, std::ios::binary);
  file << desktop::icon_source(desktop::icon_pixels(picture, size), size);
  file.close();
  if (!file) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", path);
    return false;
  }
  return true;
}

bool write_ico(const platform::Picture& picture, const char* path, const std::vector<int>& sizes) {
  std::vector<desktop::IcoImage> images;
  for (int size : sizes) images.push_back({size, desktop::icon_pixels(picture, size)});
  std::ofstream file(path, std::ios::binary);
  file << desktop::ico_bytes(images);
  file.close();
  if (!file) {
    std::fprintf(stderr, "make_icon: cannot write %s\n", path);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool window_icon = argc == 4 && std::string_view(argv[1]) == "--window-icon";
  const bool ico = argc >= 4 && std::string_view(argv[1]) == "--ico";
  if (argc < 3) {
    std::fprintf(stderr,
                 "usage: make_icon DIR SIZE... | make_icon --window-icon FILE SIZE | "
                 "make_icon --ico FILE SIZE...\n");
    return 2;
  }
  for (int i = window_icon || ico ? 3 : 2; i < argc; ++i) {
    if (parse_size(argv[i]) == 0) {
      std::fprintf(stderr, "make_icon: size %s is not from %d to %d\n", argv[i],
                   desktop::smallest_cut, desktop::largest_icon);
      return 2;
    }
  }
  const auto picture = desktop::draw_game_picture();
  if (!picture) {
    std::fprintf(stderr, "make_icon: the game's services refused the field\n");
    return 1;
  }
  if (window_icon) return write_window_icon(*picture, argv[2], parse_size(argv[3])) ? 0 : 1;
  if (ico) {
    std::vector<int> sizes;
    for (int i = 3; i < argc; ++i) sizes.push_back(parse_size(argv[i]));
    return write_ico(*picture, argv[2], sizes) ? 0 : 1;
  }
  for (int i = 2; i < argc; ++i)
    if (!write_icon(*picture, argv[1], parse_size(argv[i]))) return 1;
  return 0;
}
