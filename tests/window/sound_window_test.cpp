// The bell as the player hears it: with SDL's disk audio driver the program's
// sound goes to a file, in which every bell must be one short burst of tone
// between silences, and none while F2 has turned the bell off, in this run
// or, kept in the settings, the next. Without an audio device the bell is
// silent and harmless, and says nothing on standard error.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "tests/support/temporary_directory.h"
#include "tests/window/game_screens.h"
#include "tests/window/window_session.h"

namespace window_test {
namespace {

constexpr int sample_rate = 44100;  // the bell asks for it; the disk driver grants it

// The sounding stretches of a mono recording, as [first, last] sample
// numbers: sound separated by at least 20 ms of silence is a new burst.
std::vector<std::pair<size_t, size_t>> bursts(const std::vector<int16_t>& samples) {
  constexpr size_t silence_between = sample_rate / 50;
  std::vector<std::pair<size_t, size_t>> found;
  for (size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0) continue;
    if (found.empty() || i - found.back().second > silence_between) {
      found.push_back({i, i});
    } else {
      found.back().second = i;
    }
  }
  return found;
}

std::vector<int16_t> read_samples(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  std::vector<int16_t> samples(bytes.size() / sizeof(int16_t));
  if (!samples.empty()) std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(int16_t));
  return samples;
}

// A file name for the recording, removed again with the fixture.
class AudioFile {
 public:
  AudioFile() {
    char name[] = "/tmp/mind-nudge-audio-XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) close(fd);
    path_ = name;
  }
  ~AudioFile() { unlink(path_.c_str()); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct BellCase {
  const char* name;
  int bells;
  Milliseconds between;  // from one Ctrl+G to the next
};

void PrintTo(const BellCase& bell, std::ostream* out) {
  *out << bell.name;
}

class BellSound : public testing::TestWithParam<BellCase> {};

// Ctrl+G at the prompt is the line editor's bell key: it sounds and changes
// nothing on the screen.
TEST_P(BellSound, EachBellIsOneShortBurstOfTone) {
  const BellCase& bell = GetParam();
  const AudioFile audio;
  ProgramSetup setup;
  setup.environment = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio.path()};
  WindowSession session(setup);
  ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
  for (int i = 0; i < bell.bells; ++i) {
    if (i > 0) std::this_thread::sleep_for(bell.between);
    session.press(XK_g, {XK_Control_L});
  }
  // The disk driver writes the sound as it plays: wait until the last beep
  // and the silence after it are in the file.
  wait_until(10000ms, [&] {
    const std::vector<std::pair<size_t, size_t>> so_far = bursts(read_samples(audio.path()));
    return so_far.size() >= static_cast<size_t>(bell.bells) &&
           read_samples(audio.path()).size() > so_far.back().second + sample_rate / 5;
  });
  EXPECT_TRUE(shows_choice_prompt(*session.picture(mode_12))) << session.screen_text(mode_12);
  session.request_close();
  ASSERT_EQ(session.wait_exit(5000ms), 0);

  const std::vector<std::pair<size_t, size_t>> heard = bursts(read_samples(audio.path()));
  ASSERT_EQ(heard.size(), static_cast<size_t>(bell.bells));
  for (const auto& [first, last] : heard) {
    const double length_ms = 1000.0 * static_cast<double>(last - first + 1) / sample_rate;
    EXPECT_GT(length_ms, 100.0);
    EXPECT_LT(length_ms, 200.0);
  }
}

INSTANTIATE_TEST_SUITE_P(Bells, BellSound,
                         testing::Values(BellCase{"one", 1, 0ms}, BellCase{"two_apart", 2, 500ms},
                                         BellCase{"two_in_a_row", 2, 0ms}),
                         [](const auto& info) { return std::string(info.param.name); });

// The bursts heard in a run at the prompt that presses `keys` in turn (a
// bell is Ctrl+G), with its settings in `config_home`.
std::vector<std::pair<size_t, size_t>> heard_in_run(const std::string& config_home,
                                                    const std::vector<KeySym>& keys,
                                                    size_t bells_expected) {
  const AudioFile audio;
  ProgramSetup setup;
  setup.environment = {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio.path(),
                       "XDG_CONFIG_HOME=" + config_home};
  WindowSession session(setup);
  reach_choice_prompt(session);
  for (const KeySym key : keys) {
    if (key == XK_g) {
      session.press(XK_g, {XK_Control_L});
    } else {
      session.press(key);
    }
    std::this_thread::sleep_for(300ms);
  }
  // The last bell expected and the silence after it are in the file.
  wait_until(5000ms, [&] {
    const std::vector<std::pair<size_t, size_t>> so_far = bursts(read_samples(audio.path()));
    return so_far.size() >= bells_expected &&
           (so_far.empty() ||
            read_samples(audio.path()).size() > so_far.back().second + sample_rate / 5);
  });
  session.request_close();
  EXPECT_EQ(session.wait_exit(5000ms), 0);
  return bursts(read_samples(audio.path()));
}

// The bell off (F2) holds until F2 again, and into the next run.
TEST(BellMuted, F2SilencesTheBellAndTheNextRunKeepsIt) {
  const test_support::TemporaryDirectory config_home("sound_window");
  EXPECT_EQ(heard_in_run(config_home.path(), {XK_g, XK_F2, XK_g, XK_F2, XK_g, XK_F2}, 2).size(),
            2u);
  EXPECT_EQ(heard_in_run(config_home.path(), {XK_g, XK_F2, XK_g}, 1).size(), 1u);
}

// Without an audio device, whether SDL has no driver for it or ALSA finds no
// card, the bell is silent, the game goes on and standard error stays empty.
TEST(BellWithoutAudio, IsSilentQuietAndTheGameGoesOn) {
  struct Case {
    const char* name;
    std::vector<std::string> environment;
  };
  const Case cases[] = {
      {"no such driver", {"SDL_AUDIODRIVER=no_such_driver"}},
      {"ALSA without a card", {"SDL_AUDIODRIVER=alsa", "ALSA_CARD=mind_nudge_no_such_card"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramSetup setup;
    setup.environment = c.environment;
    setup.error = Stream::pipe;
    WindowSession session(setup);
    ASSERT_NO_FATAL_FAILURE(reach_choice_prompt(session));
    session.type("{Ctrl+g}d{Ctrl+g}");
    EXPECT_TRUE(session.wait_for_picture(mode_12, 5000ms, [](const ModePicture& picture) {
      return shows_choice_prompt(picture, "d");
    })) << session.screen_text(mode_12);
    session.request_close();
    EXPECT_EQ(session.wait_exit(5000ms), 0);
    EXPECT_EQ(session.program().error_output(), "");
  }
}

}  // namespace
}  // namespace window_test
