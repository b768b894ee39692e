#pragma once
// The game's window on the main thread: created at the size kept from the
// last run or the largest whole factor that fits the work area, resizable
// down to 320 x 240, Alt+Enter full screen, F2 the bell and F3 whole
// factors, the game's icon from the program's resources, and the message loop
// that delivers keys and closes and presents the picture when the program
// asks or the window needs it, once per display refresh at most.

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "platform/win32/win32_backend.h"

namespace platform::win32 {

// Creates and shows the window with `run`'s settings, which the window
// keeps up to date until it closes; false when none could be made.
bool open_window(WindowRun& run);
// Runs the messages until `program_ended`.
void run_message_loop(const std::atomic<bool>& program_ended);
// The display's frame time, in nanoseconds (60 Hz when it tells none).
uint64_t display_refresh_nanoseconds();
void close_window();

// Any thread: wakes the message loop to present the picture, to take the
// window title given, or to see that the program ended.
void request_presentation();
void request_title(const std::string& title);
void wake_message_loop();

}  // namespace platform::win32
