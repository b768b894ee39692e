/*
 * Keeps one timed notice and appends it to the window's title until its end is reached.
 */
#include "platform/title_notice.h"

namespace platform {

void show_notice(TitleNotice& notice, std::string text, std::chrono::steady_clock::time_point now) {
  notice.text = std::move(text);
  notice.end = now + notice_time;
}

std::string title_with_notice(const std::string& title, TitleNotice& notice,
                              std::chrono::steady_clock::time_point now) {
  // The end itself is already too late: a notice shown at 5.0 s is gone at 7.0 s. Until this has
  // cleared the text, notice_end goes on giving the past end.
  if (!notice.text.empty() && now >= notice.end) notice.text.clear();
  return notice.text.empty() ? title : title + " - " + notice.text;
}

std::optional<std::chrono::steady_clock::time_point> notice_end(const TitleNotice& notice) {
  if (notice.text.empty()) return std::nullopt;
  return notice.end;
}

std::string bell_notice(bool muted) {
  return muted ? "bell off" : "bell on";
}

std::string fit_notice(Fit fit) {
  return fit == Fit::whole_factors ? "whole factors on" : "whole factors off";
}

}  // namespace platform
