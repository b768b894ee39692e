// The Windows program's entry: reads the command line, then hands the game
// to the start, which runs on the program thread beside the window.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/settings.h"
#include "platform/win32/win32_backend.h"
#include "program/run_command.h"
#include "program/window_settings.h"

namespace {

// The command line's arguments as UTF-8, whatever the system's code page.
std::vector<std::string> utf8_arguments() {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide != nullptr && i < count; ++i) {
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, nullptr, 0, nullptr, nullptr);
    std::string argument(static_cast<size_t>(length > 0 ? length - 1 : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide[i], -1, argument.data(), length, nullptr, nullptr);
    arguments.push_back(std::move(argument));
  }
  if (wide != nullptr) LocalFree(wide);
  return arguments;
}

// The window starts with the player's kept settings, the command line's
// options over them for this run, and keeps what the player changed for the
// next.
int run_in_window(const program::CommandLine& command_line, void (*program)()) {
  const platform::KeptSettings kept = platform::load_settings();
  platform::win32::WindowRun window;
  window.settings = program::settings_for_run(kept.settings, command_line);
  platform::set_bell_muted(window.settings.bell_muted);
  const int code = platform::win32::run(program, window);
  if (window.shown)
    platform::save_settings(
        kept, program::settings_to_keep(kept.settings, window.settings, window.fit_changed));
  return code;
}

}  // namespace

int main() {
  platform::win32::attach_standard_streams();
  const std::vector<std::string> texts = utf8_arguments();
  std::vector<const char*> arguments;
  for (const std::string& text : texts) arguments.push_back(text.c_str());
  return program::run_command(arguments, run_in_window);
}
