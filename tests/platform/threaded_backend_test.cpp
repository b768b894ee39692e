// When a backend that runs the program on a thread of its own asks its main
// thread for the picture: at every wait and before a wait for a file's lock,
// once for each new picture, and from a change that has gone a display
// refresh unasked for. More asks would wake the main thread for nothing;
// fewer would leave a picture unshown while the program is busy elsewhere.

#include "platform/threaded_backend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/lock_wait.h"
#include "platform/platform.h"

namespace platform {
namespace {

int pictures_asked = 0;
std::vector<std::string> titles_asked;

void count_picture_ask() {
  ++pictures_asked;
}
void note_title(const std::string& title) {
  titles_asked.push_back(title);
}

constexpr uint64_t an_hour = 3'600'000'000'000;

class TestBackend final : public ThreadedBackend {
 public:
  TestBackend(bool display_open, uint64_t refresh)
      : ThreadedBackend(display_open, refresh, {count_picture_ask, note_title}) {
    pictures_asked = 0;
    titles_asked.clear();
    set_backend(this);
    framebuffer().set_size(640, 480);
  }
  ~TestBackend() override { set_backend(nullptr); }

  TimeOfDay time_of_day() override { return {}; }
  void bell() override {}
  bool stdin_is_console() override { return false; }
  bool stdout_is_console() override { return true; }
  bool stdout_is_terminal() override { return false; }
  void write_stdout(uint8_t) override {}

 private:
  StdinRead read_piped_input(char*, size_t, uint32_t) override { return {StdinStatus::end, 0}; }
};

void draw(int x) {
  framebuffer().set(x, 10, 15);
  platform::picture_changed();
}

// A wait that returns at once: its deadline has passed.
void brief_wait() {
  platform::wait_until(wake_count(), 0);
}

TEST(ThreadedBackend, EveryWaitAsksForAPictureThatChangedSinceTheLastAsk) {
  TestBackend backend(true, an_hour);
  draw(0);  // a scene drawn before its wait is asked for at the wait
  draw(1);
  EXPECT_EQ(pictures_asked, 0);
  brief_wait();
  EXPECT_EQ(pictures_asked, 1);
  brief_wait();  // nothing new to show
  platform::wait(wake_count() + 1);
  char byte = 0;
  EXPECT_EQ(platform::read_stdin(&byte, 1, wake_count()).status, StdinStatus::end);
  EXPECT_EQ(pictures_asked, 1);
  draw(2);
  platform::wait(wake_count() + 1);
  EXPECT_EQ(pictures_asked, 2);
  draw(3);
  EXPECT_EQ(platform::read_stdin(&byte, 1, wake_count()).status, StdinStatus::end);
  EXPECT_EQ(pictures_asked, 3);
  // Held up by another program's lock on a file, outside any wait.
  draw(4);
  before_lock_wait();
  EXPECT_EQ(pictures_asked, 4);
  before_lock_wait();
  EXPECT_EQ(pictures_asked, 4);
}

// Two changes a refresh apart make an ask, however the test's thread is
// held up between them: the first starts the count, the second finds it out.
TEST(ThreadedBackend, DrawingWithoutWaitingAsksOnceAChangeHasGoneARefreshUnasked) {
  constexpr uint64_t a_millisecond = 1'000'000;
  TestBackend backend(true, a_millisecond);
  draw(0);
  draw(1);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  draw(2);
  EXPECT_EQ(pictures_asked, 1);
  draw(3);
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  draw(4);
  EXPECT_EQ(pictures_asked, 2);
}

TEST(ThreadedBackend, WithoutADisplayNothingIsAskedOfTheMainThread) {
  TestBackend backend(false, 0);
  EXPECT_FALSE(platform::start_display());
  EXPECT_FALSE(platform::can_show(640, 480));
  draw(0);
  brief_wait();
  platform::set_title("Mind-Nudge");
  EXPECT_EQ(pictures_asked, 0);
  EXPECT_TRUE(titles_asked.empty());
}

TEST(ThreadedBackend, WithADisplayTheTitleGoesToTheMainThread) {
  TestBackend backend(true, an_hour);
  EXPECT_TRUE(platform::start_display());
  EXPECT_TRUE(platform::can_show(640, 480));
  EXPECT_FALSE(platform::can_show(641, 480));
  platform::set_title("Mind-Nudge: 1 of 1");
  EXPECT_EQ(titles_asked, std::vector<std::string>{"Mind-Nudge: 1 of 1"});
  EXPECT_EQ(platform::refresh_nanoseconds(), an_hour);
}

}  // namespace
}  // namespace platform
