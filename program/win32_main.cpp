// The Windows program's entry: reads the command line, then hands the game
// to the start, which runs on the program thread beside the window.
#include <windows.h>

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "game/game.h"
#include "platform/win32/win32_backend.h"
#include "program/command_line.h"
#include "program/stats_command.h"
#include "services/clock_random/pace.h"
#include "services/lifecycle/lifecycle.h"

namespace {

// Exit code of a refused command line.
constexpr int usage_error = 2;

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

}  // namespace

int main() {
  platform::win32::attach_standard_streams();
  const std::vector<std::string> texts = utf8_arguments();
  std::vector<const char*> pointers;
  for (const std::string& text : texts) pointers.push_back(text.c_str());
  const program::CommandLineRead read = program::read_command_line(pointers);
  if (!read.error.empty()) {
    std::fprintf(stderr, "mind-nudge: %s\n%s\n", read.error.c_str(), program::usage_hint);
    return usage_error;
  }
  switch (read.command_line.action) {
    case program::CommandAction::help:
      std::fputs(program::usage_text().c_str(), stdout);
      return 0;
    case program::CommandAction::version:
      std::puts(program::version_text().c_str());
      return 0;
    case program::CommandAction::stats:
      return program::print_stats(read.command_line);
    case program::CommandAction::play:
      break;
  }
  clock_random::set_pace(read.command_line.pace);
  program::choose_record(read.command_line);
  return platform::win32::run([] { lifecycle::program_start(game::module()); },
                              read.command_line.whole_factors);
}
