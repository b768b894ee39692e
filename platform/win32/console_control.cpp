#include "platform/win32/console_control.h"

#include <windows.h>

#include <chrono>
#include <thread>

#include "platform/backend.h"

namespace platform::win32 {
namespace {

// Windows ends the process this long after a close of its console at most.
constexpr auto close_wait = std::chrono::seconds(4);

const std::atomic<bool>* ended = nullptr;

// Runs on a thread that Windows starts for each event.
BOOL WINAPI on_console_event(DWORD event) {
  switch (event) {
    case CTRL_C_EVENT:
    case CTRL_BREAK_EVENT:
      platform::deliver_key_down(KeyDown{KeyKind::pause, true, false, false});
      return TRUE;
    case CTRL_CLOSE_EVENT:
    case CTRL_LOGOFF_EVENT:
    case CTRL_SHUTDOWN_EVENT: {
      platform::request_quit();
      const auto until = std::chrono::steady_clock::now() + close_wait;
      while (ended != nullptr && !ended->load() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      return TRUE;
    }
    default:
      return FALSE;
  }
}

}  // namespace

void start_console_control(const std::atomic<bool>& program_ended) {
  ended = &program_ended;
  SetConsoleCtrlHandler(on_console_event, TRUE);
}

void stop_console_control() {
  SetConsoleCtrlHandler(on_console_event, FALSE);
}

}  // namespace platform::win32
