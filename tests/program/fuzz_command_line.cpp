// Fuzz target: random bytes as a command line, the arguments split at NUL
// bytes. Every command line is understood or refused with a reason; none
// fails otherwise.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "program/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      words.emplace_back();
    } else {
      words.back().push_back(static_cast<char>(data[i]));
    }
  }
  std::vector<const char*> arguments;
  for (const std::string& word : words) arguments.push_back(word.c_str());
  const program::CommandLineRead read = program::read_command_line(arguments);
  if (!read.error.empty() && read.error.find('\n') != std::string::npos) std::abort();
  return 0;
}
