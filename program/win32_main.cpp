// The Windows program's entry: reads the command line, then hands the game
// to the start, which runs on the program thread beside the window.
#include <windows.h>

#include <string>
#include <vector>

#include "platform/win32/win32_backend.h"
#include "program/run_command.h"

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

int run_in_window(const program::CommandLine& command_line, void (*program)()) {
  return platform::win32::run(program, command_line.whole_factors);
}

}  // namespace

int main() {
  platform::win32::attach_standard_streams();
  const std::vector<std::string> texts = utf8_arguments();
  std::vector<const char*> arguments;
  for (const std::string& text : texts) arguments.push_back(text.c_str());
  return program::run_command(arguments, run_in_window);
}
