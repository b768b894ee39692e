#include "platform/win32/window.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>

#include "platform/backend.h"
#include "platform/picture_layout.h"
#include "platform/presentation_pacing.h"
#include "platform/title_notice.h"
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
  WindowRun* run = nullptr;  // the settings it runs with, kept up to date
  bool full_screen = false;
  WINDOWPLACEMENT windowed_place{};
  Size opened_size;  // the client size it opened at
  Presenter presenter;
  KeyTyping typing;
  std::mutex title_lock;
  std::optional<std::string> requested_title;
  std::string title = "Mind-Nudge";  // the main thread's own, as the window's
  TitleNotice notice;
  std::string shown_title = title;
  std::atomic<bool> presentation_asked{false};  // the program asked for its picture
};

WindowState state;

// The picture fills the window at 4:3, in full screen too, unless whole
// factors were asked for.
Fit picture_fit() {
  return state.run->settings.fit;
}

std::wstring wide_from_utf8(const std::string& text) {
  // The first call, without a buffer, only measures; the second fills a string of that length. An
  // empty or unconvertible text measures 0 and gives an empty title.
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(std::max(0, length)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// The window's outer size for a client area of `client`.
SIZE outer_size(Size client, DWORD style) {
  // The frame grows outwards from the client area, so left and top turn negative. With 8 pixels of
  // border on each side, a width of 640 becomes -8 to 648, which is 656.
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
    // The windowed place has to be saved before the style and size change. If either query fails,
    // the window stays as it was.
    if (!GetWindowPlacement(window, &state.windowed_place) ||
        !GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor))
      return;
    const RECT& area = monitor.rcMonitor;
    // This replaces the whole style, so WS_VISIBLE must be given again.
    SetWindowLongPtrW(window, GWL_STYLE, WS_POPUP | WS_VISIBLE);
    SetWindowPos(window, HWND_TOP, area.left, area.top, area.right - area.left,
                 area.bottom - area.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
    state.full_screen = true;
  } else {
    SetWindowLongPtrW(window, GWL_STYLE, windowed_style | WS_VISIBLE);
    SetWindowPlacement(window, &state.windowed_place);
    // Moves and sizes nothing; SWP_FRAMECHANGED makes Windows work out the frame again after the
    // change of style.
    SetWindowPos(window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    state.full_screen = false;
  }
  state.presenter.redraw = true;
}

void apply_requested_title() {
  {
    std::lock_guard guard(state.title_lock);
    if (state.requested_title) state.title = *state.requested_title;
    state.requested_title.reset();
  }
  const std::string shown = title_with_notice(state.title, state.notice, Clock::now());
  if (shown == state.shown_title) return;
  state.shown_title = shown;
  SetWindowTextW(state.handle, wide_from_utf8(shown).c_str());
}

// F2: the bell off or on; F3: whole factors on or off; each said for a
// moment in the title.
void toggle_bell() {
  const bool muted = !platform::bell_muted();
  platform::set_bell_muted(muted);
  state.run->settings.bell_muted = muted;
  show_notice(state.notice, bell_notice(muted), Clock::now());
}

void toggle_fit() {
  Fit& fit = state.run->settings.fit;
  fit = fit == Fit::whole_factors ? Fit::fill : Fit::whole_factors;
  state.run->fit_changed = true;
  state.presenter.redraw = true;
  show_notice(state.notice, fit_notice(fit), Clock::now());
}

LRESULT on_key_down(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const KeyEffect effect = handle_key_message(state.typing, window, wparam, lparam);
  const bool repeat = (lparam & (1 << 30)) != 0;
  if (!repeat && effect == KeyEffect::full_screen_toggle) toggle_full_screen();
  if (!repeat && effect == KeyEffect::bell_toggle) toggle_bell();
  if (!repeat && effect == KeyEffect::fit_toggle) toggle_fit();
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

// The client size at start: the one kept from the last run, made to fit the
// work area, or the largest whole factor that fits it.
Size initial_client_size(const std::optional<Size>& kept) {
  RECT work{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0)) return kept.value_or(Size{640, 480});
  const SIZE frame = outer_size({0, 0}, windowed_style);
  const Size usable{work.right - work.left - frame.cx, work.bottom - work.top - frame.cy};
  if (!kept) return initial_window_size(usable);
  return {
      std::clamp(kept->width, smallest_client.width, std::max(usable.width, smallest_client.width)),
      std::clamp(kept->height, smallest_client.height,
                 std::max(usable.height, smallest_client.height))};
}

// The client size out of full screen.
Size windowed_client_size() {
  RECT client{};
  if (!state.full_screen) {
    GetClientRect(state.handle, &client);
    return {client.right - client.left, client.bottom - client.top};
  }
  const RECT& outer = state.windowed_place.rcNormalPosition;
  const SIZE frame = outer_size({0, 0}, windowed_style);
  return {outer.right - outer.left - frame.cx, outer.bottom - outer.top - frame.cy};
}

}  // namespace

bool open_window(WindowRun& run) {
  state.run = &run;
  SetProcessDPIAware();  // the picture is drawn at the display's own pixels
  if (!register_class()) return false;
  state.opened_size = initial_client_size(run.settings.window_size);
  const SIZE size = outer_size(state.opened_size, windowed_style);
  state.handle =
      CreateWindowExW(0, window_class, L"Mind-Nudge", windowed_style, CW_USEDEFAULT, CW_USEDEFAULT,
                      size.cx, size.cy, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (state.handle == nullptr) return false;
  ShowWindow(state.handle, SW_SHOWNORMAL);
  if (run.settings.full_screen) toggle_full_screen();
  UpdateWindow(state.handle);
  run.shown = true;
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
  PresentationPacing pacing{std::chrono::nanoseconds(display_refresh_nanoseconds())};
  const auto due = [] { return state.presentation_asked.load() || state.presenter.redraw; };
  while (!program_ended.load()) {
    // Asleep until the picture's next presentation or look
    // (PresentationPacing), and until the title's notice goes while one is
    // shown.
    const auto until = [](Clock::time_point when) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(when - Clock::now());
      return static_cast<DWORD>(std::max<int64_t>(0, left.count()));
    };
    const std::optional<Clock::time_point> picture = pacing.next_wake(due());
    DWORD timeout = picture ? until(*picture) : INFINITE;
    if (const std::optional<Clock::time_point> end = notice_end(state.notice))
      timeout = std::min(timeout, until(*end));
    MsgWaitForMultipleObjectsEx(0, nullptr, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    apply_requested_title();
    if (pacing.present_now(due(), Clock::now())) {
      state.presentation_asked.store(false);
      pacing.presented(present_if_changed(state.presenter, state.handle, picture_fit()),
                       Clock::now());
    }
  }
}

void close_window() {
  if (state.handle != nullptr) {
    WindowSettings& settings = state.run->settings;
    settings.full_screen = state.full_screen;
    // A size the player never changed stays the start's own, which follows
    // the desktop.
    const Size size = windowed_client_size();
    if (settings.window_size || size != state.opened_size) settings.window_size = size;
  }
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
    state.requested_title = title;
  }
  wake_message_loop();
}

void wake_message_loop() {
  if (state.handle != nullptr) PostMessageW(state.handle, wake_message, 0, 0);
}

}  // namespace platform::win32
