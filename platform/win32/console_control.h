#pragma once
// Ctrl+C and Ctrl+Break in the console that started the game, and the
// console closed: Ctrl+C and Ctrl+Break are the game's Ctrl+Break, a closed
// console ends the program as a closed window does.

#include <atomic>

namespace platform::win32 {

// Installs the console's handler; `program_ended` tells when a close may
// let the process go.
void start_console_control(const std::atomic<bool>& program_ended);
void stop_console_control();

}  // namespace platform::win32
