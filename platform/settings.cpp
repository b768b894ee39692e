/*
 * Carries the window's settings between runs as a few lines of text. Loading finds the path,
 * gathers the file's bytes and gives them to the parser, which trims and splits each line and
 * leaves the names and their values to one function. The first bad line discards everything taken
 * before it, so a caller gets a whole set or the defaults. Saving compares with what loading
 * returned, so that result has to be kept until then.
 */
#include "platform/settings.h"

#include <charconv>
#include <cstdio>

#include "platform/files.h"

namespace platform {
namespace {

constexpr std::string_view file_name = "settings.ini";

std::optional<int> whole_number(std::string_view text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, fault] = std::from_chars(text.data(), end, value);
  // The whole text must be the number: from_chars stops at the first character that does not fit,
  // so "12a" leaves `stop` short of `end`, and a number too large for an int comes back as a
  // fault.
  if (text.empty() || fault != std::errc{} || stop != end) return std::nullopt;
  return value;
}

// "1280x960", within the sizes a kept window may have.
std::optional<Size> size_of(std::string_view text) {
  // Splits at the first 'x', so "800x600x2" leaves "600x2" as the height, which is no whole
  // number. The limits themselves are allowed: 320x240 passes, 319x240 does not.
  const size_t x = text.find('x');
  if (x == std::string_view::npos) return std::nullopt;
  const std::optional<int> width = whole_number(text.substr(0, x));
  const std::optional<int> height = whole_number(text.substr(x + 1));
  if (!width || !height || *width < smallest_kept_window.width ||
      *height < smallest_kept_window.height || *width > largest_kept_window.width ||
      *height > largest_kept_window.height)
    return std::nullopt;
  return Size{*width, *height};
}

std::optional<bool> yes_or_no(std::string_view text, std::string_view yes, std::string_view no) {
  if (text == yes) return true;
  if (text == no) return false;
  return std::nullopt;
}

// Takes one "name=value" into `settings`; false when the value cannot be.
bool take_setting(WindowSettings& settings, std::string_view name, std::string_view value) {
  if (name == "window") {
    if (value == "default") {
      settings.window_size.reset();
      return true;
    }
    // A bad size leaves window_size empty, just as "default" does, so only the returned false
    // tells the two apart.
    settings.window_size = size_of(value);
    return settings.window_size.has_value();
  }
  std::optional<bool> taken;
  if (name == "full-screen") {
    taken = yes_or_no(value, "yes", "no");
    if (taken) settings.full_screen = *taken;
  } else if (name == "scaling") {
    taken = yes_or_no(value, "whole-factors", "fill");
    if (taken) settings.fit = *taken ? Fit::whole_factors : Fit::fill;
  } else if (name == "bell") {
    // The file's word says whether the bell sounds but the field says whether it is muted, so
    // "off" is the word that gives true.
    taken = yes_or_no(value, "off", "on");
    if (taken) settings.bell_muted = *taken;
  } else {
    return true;  // a later version's setting
  }
  return taken.has_value();
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  return text;
}

void warn(const std::string& path, const std::string& why) {
  std::fprintf(stderr, "mind-nudge: warning: the settings in %s are ignored (%s)\n", path.c_str(),
               why.c_str());
}

}  // namespace

SettingsRead read_settings_text(std::string_view text) {
  SettingsRead read;
  int number = 0;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    const std::string_view line = trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    // Counted before blank lines and comments are skipped, so that the number in the warning is
    // the line's place in the file.
    ++number;
    if (line.empty() || line.front() == '#') continue;
    const size_t equals = line.find('=');
    // Splits at the first '=' and trims both sides, so "bell = off" reads like "bell=off". When a
    // name comes twice, the later line wins.
    const bool taken = equals != std::string_view::npos &&
                       take_setting(read.settings, trimmed(line.substr(0, equals)),
                                    trimmed(line.substr(equals + 1)));
    if (!taken) {
      read.damage = "line " + std::to_string(number) + " is damaged";
      read.settings = {};
      return read;
    }
  }
  return read;
}

// The words written here must stay among those take_setting accepts, or the next start would find
// its own file damaged.
std::string settings_text(const WindowSettings& settings) {
  const std::string window = settings.window_size
                                 ? std::to_string(settings.window_size->width) + "x" +
                                       std::to_string(settings.window_size->height)
                                 : "default";
  return "# Mind-Nudge's window, kept from one run to the next.\n"
         "window=" +
         window + "\n" + "full-screen=" + (settings.full_screen ? "yes" : "no") + "\n" +
         "scaling=" + (settings.fit == Fit::whole_factors ? "whole-factors" : "fill") + "\n" +
         "bell=" + (settings.bell_muted ? "off" : "on") + "\n";
}

KeptSettings load_settings() {
  KeptSettings kept;
  kept.path = settings_file(file_name).path;
  if (kept.path.empty()) return kept;
  std::string text;
  const FileRead file = read_file(kept.path, [&](std::string_view bytes) {
    // A settings file is a few lines: anything far longer is no such file.
    if (text.size() < 65536) text += bytes;
  });
  if (file.status == FileReadStatus::missing) return kept;
  if (file.status == FileReadStatus::unreadable) {
    warn(kept.path, "it cannot be read: " + file.error);
    return kept;
  }
  const SettingsRead read = read_settings_text(text);
  if (!read.damage.empty()) warn(kept.path, read.damage);
  kept.settings = read.settings;
  return kept;
}

void save_settings(const KeptSettings& kept, const WindowSettings& now) {
  // After a missing file `kept.settings` holds the defaults, so a run that changes nothing creates
  // no file.
  if (kept.path.empty() || now == kept.settings) return;
  std::string error = make_directories_for(kept.path);
  if (error.empty()) error = write_file_replacing(kept.path, settings_text(now));
  if (!error.empty())
    std::fprintf(stderr, "mind-nudge: warning: the settings could not be kept in %s (%s)\n",
                 kept.path.c_str(), error.c_str());
}

}  // namespace platform
