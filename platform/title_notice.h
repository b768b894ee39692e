#pragma once
// A window's short notice after its title, for a moment after the player
// pressed one of the window's own keys ("Mind-Nudge - bell off"), for the
// backends that have a window title. Only the thread that owns the window
// touches a notice.

#include <chrono>
#include <optional>
#include <string>

#include "platform/picture_layout.h"

namespace platform {

// How long a notice stays in the title.
inline constexpr std::chrono::milliseconds notice_time{2000};

struct TitleNotice {
  std::string text;  // empty: none
  std::chrono::steady_clock::time_point end;
};

// Shows `text` from `now` for notice_time.
void show_notice(TitleNotice& notice, std::string text, std::chrono::steady_clock::time_point now);

// The title to show at `now`: `title`, with " - " and the notice while it
// lasts; a notice past its end is cleared.
std::string title_with_notice(const std::string& title, TitleNotice& notice,
                              std::chrono::steady_clock::time_point now);

// When the notice goes; none while none is shown.
std::optional<std::chrono::steady_clock::time_point> notice_end(const TitleNotice& notice);

// The notices of the window's keys: F2's bell, F3's whole factors.
std::string bell_notice(bool muted);
std::string fit_notice(Fit fit);

}  // namespace platform
