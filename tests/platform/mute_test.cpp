// The player's mute: while it is on, neither the game's bells nor a full
// queue's bell reach the machine; turned off, they sound again.

#include <gtest/gtest.h>

#include "platform/backend.h"
#include "platform/headless/headless.h"

namespace {

TEST(Mute, SilencesEveryBellWhileOn) {
  platform::headless::HeadlessBackend backend;
  platform::set_backend(&backend);
  platform::bell();
  EXPECT_EQ(backend.bells(), 1);

  platform::set_bell_muted(true);
  platform::bell();
  for (int key = 0; key <= platform::KeyQueue::capacity; ++key)
    platform::deliver_key({'a', 0x1E});  // the last one into a full queue
  EXPECT_EQ(backend.bells(), 1);
  EXPECT_TRUE(platform::bell_muted());

  platform::set_bell_muted(false);
  platform::bell();
  platform::deliver_key({'a', 0x1E});
  EXPECT_EQ(backend.bells(), 3);
  platform::key_queue().discard();
  platform::set_backend(nullptr);
}

}  // namespace
