#include "platform/win32/window.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>

#include "platform/backend.h"
#include "platform/picture_layout.h"
#include "platform/win32/key_messages.h"
#include "platform/win32/presenter.h"

namespace platform::win32 {
namespace {

using Clock = std::chrono::steady_clock;

constexpr wchar_t window_class[] = L"MindNudge";
constexpr UINT wake_message = WM_APP + 1;
constexpr int icon_resource = 1;
// Below this the text is unreadable and a field mark disappears.
constexpr Size smallest_client{320, 240};
constexpr DWORD windowed_style = WS_OVERLAPPEDWINDOW;

struct WindowState {
  HWND handle = nullptr;
  bool whole_factors = false;
  bool full_screen = false;
  WINDOWPLACEMENT windowed_place{};
  Presenter presenter;
  KeyTyping typing;
  std::mutex title_lock;
  std::optional<std::wstring> requested_title;
  std::atomic<bool> presentation_asked{false};  // the program asked for its picture
};

WindowState state;

// The picture fills the window at 4:3, in full screen too, unless whole
// factors were asked for.
Fit picture_fit() {
  return state.whole_factors ? Fit::whole_factors : Fit::fill;
}

std::wstring wide_from_utf8(const std::string& text) {
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(std::max(0, length)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// The window's outer size for a client area of `client`.
SIZE outer_size(Size client, DWORD style) {
  RECT rect{0, 0, client.width, client.height};
  AdjustWindowRectEx(&rect, style, FALSE, 0);
  return {rect.right - rect.left, rect.bottom - rect.top};
}

void toggle_full_screen() {
  HWND window = state.handle;
  if (!state.full_screen) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof(monitor);
    state.windowed_place.length = sizeof(state.windowed_place);
    if (!GetWindowPlacement(window, &state.windowed_place) ||
        !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor))
      return;
    const RECT& area = monitor.rcMonitor;
    SetWindowLongPtrW(window, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    SetWindowPos(window, HWND_TOP, area.left, area.top, area.right - area.left,
                 area.bottom - area.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    state.full_screen = true;
  } else {
    SetWindowLongPtrW(window, GWL_STYLE, windowed_style | WS_VISIBLE);
    SetWindowPlacement(window, &state.windowed_place);
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    state.full_screen = false;
  }
  state.presenter.redraw = true;
}

void apply_requested_title() {
  std::optional<std::wstring> title;
  {
    std::lock_guard guard(state.title_lock);
    title.swap(state.requested_title);
  }
  if (title) SetWindowTextW(state.handle, title->c_str());
}

LRESULT on_key_down(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const KeyEffect effect = handle_key_message(state.typing, window, wparam, lparam);
  const bool repeat = (lparam & (1 << 30)) != 0;
  if (effect == KeyEffect::full_screen_toggle && !repeat) toggle_full_screen();
  // Alt+F4 still closes the window; no other key opens the system menu.
  if (message == WM_SYSKEYDOWN && wparam == VK_F4)
    return DefWindowProcW(window, message, wparam, lparam);
  return 0;
}

LRESULT CALLBACK window_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      return on_key_down(window, message, wparam, lparam);
    case WM_CHAR:
      handle_char_message(state.typing, wparam);
      return 0;
    case WM_SYSCHAR:
    case WM_SYSKEYUP:
      return 0;  // no menu beeps, no menu opened by Alt
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_KEYMENU) return 0;
      break;
    case WM_GETMINMAXINFO: {
      const SIZE smallest = outer_size(smallest_client, windowed_style);
      auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
      limits->ptMinTrackSize = {smallest.cx, smallest.cy};
      return 0;
    }
    case WM_SIZE:
      state.presenter.redraw = true;
      wake_message_loop();
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the picture covers the whole client area, black bars included
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC target = BeginPaint(window, &paint);
      paint_window(state.presenter, target);
      EndPaint(window, &paint);
      return 0;
    }
    case WM_CLOSE:
      platform::request_quit();  // the program ends, and then the window goes
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

bool register_class() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW info{};
  info.cbSize = sizeof(info);
  info.lpfnWndProc = window_procedure;
  info.hInstance = instance;
  info.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
  info.hbrBackground = nullptr;
  info.lpszClassName = window_class;
  info.hIcon =
      static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(icon_resource), IMAGE_ICON,
                                    GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  info.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(icon_resource),
                                               IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
  return RegisterClassExW(&info) != 0;
}

// The client size at start: the largest whole factor that fits the work area.
Size initial_client_size() {
  RECT work{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return {640, 480};
  const SIZE frame = outer_size({0, 0}, windowed_style);
  return initial_window_size(
      {work.right - work.left - frame.cx, work.bottom - work.top - frame.cy});
}

}  // namespace

bool open_window(bool whole_factors) {
  state.whole_factors = whole_factors;
  SetProcessDPIAware();  // the picture is drawn at the display's own pixels
  if (!register_class()) return false;
  const SIZE size = outer_size(initial_client_size(), windowed_style);
  state.handle =
      CreateWindowExW(0, window_class, L"Mind-Nudge", windowed_style, CW_USEDEFAULT, CW_USEDEFAULT,
                      size.cx, size.cy, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (state.handle == nullptr) return false;
  ShowWindow(state.handle, SW_SHOWNORMAL);
  UpdateWindow(state.handle);
  return true;
}

uint64_t display_refresh_nanoseconds() {
  HDC screen = GetDC(nullptr);
  const int hertz = screen != nullptr ? GetDeviceCaps(screen, VREFRESH) : 0;
  if (screen != nullptr) ReleaseDC(nullptr, screen);
  // 0 and 1 stand for the hardware's default rate.
  return hertz > 1 ? 1'000'000'000 / static_cast<uint64_t>(hertz) : usual_refresh_nanoseconds;
}

void run_message_loop(const std::atomic<bool>& program_ended) {
  // Asks that come once a frame, a little early or late, are each shown at
  // once; more come together in one frame.
  const auto shortest_gap = std::chrono::nanoseconds(display_refresh_nanoseconds() * 3 / 4);
  Clock::time_point allowed = Clock::now();
  while (!program_ended.load()) {
    const bool due = state.presentation_asked.load() || state.presenter.redraw;
    DWORD timeout = INFINITE;
    if (due) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(allowed - Clock::now());
      timeout = static_cast<DWORD>(std::max<int64_t>(0, left.count()));
    }
    MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    apply_requested_title();
    if ((state.presentation_asked.load() || state.presenter.redraw) && Clock::now() >= allowed) {
      state.presentation_asked.store(false);
      if (present_if_changed(state.presenter, state.handle, picture_fit()))
        allowed = Clock::now() + shortest_gap;
    }
  }
}

void close_window() {
  release_presenter(state.presenter);
  if (state.handle != nullptr) DestroyWindow(state.handle);
  state.handle = nullptr;
}

void request_presentation() {
  if (!state.presentation_asked.exchange(true)) wake_message_loop();
}

void request_title(const std::string& title) {
  {
    std::lock_guard guard(state.title_lock);
    state.requested_title = wide_from_utf8(title);
  }
  wake_message_loop();
}

void wake_message_loop() {
  if (state.handle != nullptr) PostMessageW(state.handle, wake_message, 0, 0);
}

}  // namespace platform::win32
