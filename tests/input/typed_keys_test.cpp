/*
 * Checks how collect_run gathers waiting keys into one string and hands back in next a key it took
 * but could not add. The keys come from a plain deque, through a callable that returns nullopt
 * once it is empty.
 */
#include "services/input/typed_keys.h"

#include <gtest/gtest.h>

#include <deque>

namespace {

using platform::PcKey;

struct Waiting {
  std::deque<PcKey> keys;
  std::optional<PcKey> operator()() {
    if (keys.empty()) return std::nullopt;
    PcKey key = keys.front();
    keys.pop_front();
    return key;
  }
};

PcKey typed(char c) {
  return PcKey{static_cast<uint8_t>(c), 0};
}

TEST(CollectRun, TakesWaitingCharactersInRunsOf16) {
  Waiting waiting;
  for (char c : std::string("bcdefghijklmnopqrst")) waiting.keys.push_back(typed(c));
  // std::ref makes both calls drain this one deque, not a copy. 'q' has already left it when the
  // first run is full, so it must start the second call or be lost.
  input::KeyRun run = input::collect_run(typed('a'), std::ref(waiting));
  EXPECT_EQ(run.characters, "abcdefghijklmnop");
  ASSERT_TRUE(run.next);
  EXPECT_EQ(*run.next, typed('q'));
  run = input::collect_run(*run.next, std::ref(waiting));
  EXPECT_EQ(run.characters, "qrst");
  EXPECT_FALSE(run.next);
}

TEST(CollectRun, StopsAtAKeyThatIsNotACharacter) {
  Waiting waiting;
  for (PcKey key : {typed('b'), PcKey{0, platform::scan::left}, typed('c')}) {
    waiting.keys.push_back(key);
  }
  const input::KeyRun run = input::collect_run(typed('a'), std::ref(waiting));
  EXPECT_EQ(run.characters, "ab");
  EXPECT_EQ(run.next, (PcKey{0, platform::scan::left}));
  EXPECT_EQ(waiting.keys.size(), 1u);
}

}  // namespace
