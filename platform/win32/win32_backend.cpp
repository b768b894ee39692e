/*
 * Runs the program on a second thread while the calling thread serves the window, and gives the
 * program its clock, bell and standard streams through Win32Backend. The backend takes the
 * standard handles when it is built, so attach_standard_streams has to come before run. The two
 * threads meet at program_ended: the program's thread sets it and wakes the message loop, which
 * then returns so that run can join the thread and take everything down.
 */
#include "platform/win32/win32_backend.h"

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <thread>

#include "platform/backend.h"
#include "platform/threaded_backend.h"
#include "platform/win32/bell.h"
#include "platform/win32/console.h"
#include "platform/win32/console_control.h"
#include "platform/win32/window.h"

namespace platform::win32 {
namespace {

// 100-nanosecond units of a FILETIME in a day and in a microsecond.
constexpr uint64_t file_time_a_day = 864'000'000'000;
constexpr uint64_t file_time_a_microsecond = 10;

// The local time of day from the system's precise clock: the offset from
// UTC is worked out once a second (it costs as much as the rest of a step).
struct LocalClock {
  int64_t second = -1;  // the UTC second the offset was found for
  int64_t offset = 0;   // local minus UTC, in 100 ns units
};

// Splits the time into hours, minutes, seconds, hundredths and the microseconds left within the
// hundredth: 123,456 microseconds into a second give 12 and 3,456. The offset is kept in `clock`
// without a lock, so calls sharing one clock must not overlap.
TimeOfDay local_time_of_day(LocalClock& clock) {
  FILETIME now{};
  GetSystemTimePreciseAsFileTime(&now);
  const uint64_t utc = (uint64_t{now.dwHighDateTime} << 32) | now.dwLowDateTime;
  const auto second = static_cast<int64_t>(utc / 10'000'000);
  // The initial -1 matches no real second, so the first call finds the offset. A change of time
  // zone or summer time shows from the next second on.
  if (second != clock.second) {
    FILETIME local{};
    FileTimeToLocalFileTime(&now, &local);
    const uint64_t local_time = (uint64_t{local.dwHighDateTime} << 32) | local.dwLowDateTime;
    // West of UTC the unsigned difference wraps, and the cast makes it negative: five hours behind
    // is -180,000,000,000. Adding it back as unsigned below wraps again to the right sum.
    clock.offset = static_cast<int64_t>(local_time - utc);
    clock.second = second;
  }
  const uint64_t within_day = (utc + static_cast<uint64_t>(clock.offset)) % file_time_a_day;
  const uint64_t micros = within_day / file_time_a_microsecond;
  const auto seconds = static_cast<int>(micros / 1'000'000);
  const auto within_second = static_cast<int>(micros % 1'000'000);
  return {seconds / 3600, seconds / 60 % 60, seconds % 60, within_second / 10'000,
          within_second % 10'000};
}

class Win32Backend final : public ThreadedBackend {
 public:
  // `bell` is held by reference and has to outlive the backend. The answers about standard output
  // are found once here, while stdin_is_console asks afresh at each call.
  Win32Backend(bool display_open, Bell& bell)
      : ThreadedBackend(display_open, display_refresh_nanoseconds(),
                        {request_presentation, request_title}),
        bell_(bell),
        stdin_(GetStdHandle(STD_INPUT_HANDLE)),
        stdout_console_(is_console(GetStdHandle(STD_OUTPUT_HANDLE))),
        stdout_terminal_(is_terminal(GetStdHandle(STD_OUTPUT_HANDLE))) {
    // The reader starts in the body, once input_ has been constructed; a console as standard input
    // gets no reader.
    if (!is_console(stdin_)) start_input_reader(input_, stdin_);
  }

  TimeOfDay time_of_day() override { return local_time_of_day(clock_); }
  void bell() override { ring_bell(bell_); }
  bool stdin_is_console() override { return is_console(stdin_); }
  bool stdout_is_console() override { return stdout_console_; }
  bool stdout_is_terminal() override { return stdout_terminal_; }
  void write_stdout(uint8_t byte) override { write_report_byte(stdout_, byte); }
  void woken() override { wake_input_reader(input_); }

 private:
  StdinRead read_piped_input(char* into, size_t size, uint32_t seen) override {
    return read_input(input_, into, size, seen);
  }

  LocalClock clock_;
  Bell& bell_;
  HANDLE stdin_;
  bool stdout_console_;
  bool stdout_terminal_;
  InputReader input_;
  OutputStream stdout_{GetStdHandle(STD_OUTPUT_HANDLE), false};
};

// Shared between the program's thread and the one in run. Neither is reset, so run serves one
// program per process.
std::atomic<bool> program_ended{false};
std::atomic<int> program_exit_code{0};

// Opens `name` ("CONIN$", "CONOUT$") as the standard stream `which` when it has none.
void open_console_stream(DWORD which, const wchar_t* name, DWORD access, FILE* stream,
                         const char* mode) {
  const HANDLE handle = GetStdHandle(which);
  // A stream that is already there, such as output redirected to a file, is kept.
  if (handle != nullptr && handle != INVALID_HANDLE_VALUE) return;
  const HANDLE console = CreateFileW(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                     OPEN_EXISTING, 0, nullptr);
  if (console == INVALID_HANDLE_VALUE) return;
  // The system's handle and the C library's stream are separate: this serves callers of
  // GetStdHandle, and freopen below serves printf and its like. The handle stays open as the
  // standard one.
  SetStdHandle(which, console);
  const char* path = which == STD_INPUT_HANDLE ? "CONIN$" : "CONOUT$";
  // Without a buffer, output reaches the console at once.
  if (std::freopen(path, mode, stream) != nullptr) std::setvbuf(stream, nullptr, _IONBF, 0);
}

}  // namespace

void attach_standard_streams() {
  const auto missing = [](DWORD which) {
    const HANDLE handle = GetStdHandle(which);
    return handle == nullptr || handle == INVALID_HANDLE_VALUE;
  };
  if (!missing(STD_INPUT_HANDLE) && !missing(STD_OUTPUT_HANDLE) && !missing(STD_ERROR_HANDLE))
    return;
  // Started from the desktop there is no console: the missing streams stay
  // missing and count as the null device.
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  open_console_stream(STD_INPUT_HANDLE, L"CONIN$", GENERIC_READ | GENERIC_WRITE, stdin, "r");
  open_console_stream(STD_OUTPUT_HANDLE, L"CONOUT$", GENERIC_READ | GENERIC_WRITE, stdout, "w");
  open_console_stream(STD_ERROR_HANDLE, L"CONOUT$", GENERIC_READ | GENERIC_WRITE, stderr, "w");
}

int run(void (*program)(), WindowRun& window) {
  // The set-up order matters: the backend needs to know whether the window opened, and it has to
  // be in place before the program's thread can call on it.
  start_console_control(program_ended);
  const bool display_open = open_window(window);
  Bell bell;
  Win32Backend backend(display_open, bell);
  platform::set_backend(&backend);

  std::thread program_thread([&] {
    program_exit_code.store(run_to_end(program));
    program_ended.store(true);
    // The loop may be asleep with no time limit and tests program_ended only after waking.
    wake_message_loop();
  });
  // Without a window there is no loop, and this thread just waits in the join.
  if (display_open) run_message_loop(program_ended);
  // The program may use the backend and the bell until its thread ends, so nothing is taken down
  // before this.
  program_thread.join();
  backend.end_ticks();
  close_bell(bell);
  platform::set_backend(nullptr);
  // Only the thread that created a window can destroy it, so this stays on the calling thread. It
  // also writes the final size and full-screen state into `window`.
  close_window();
  stop_console_control();
  return program_exit_code.load();
}

}  // namespace platform::win32
