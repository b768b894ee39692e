/*
 * Keeps typed keys in a ring under one mutex, so that the filling and the reading thread never see
 * it half changed.
 */
#include "platform/keyboard.h"

namespace platform {

bool KeyQueue::push(PcKey key) {
  std::lock_guard guard(lock_);
  if (count_ == capacity) return false;
  // With head_ 13 and count_ 4 the new key goes to slot 17 % 15 = 2.
  keys_[(head_ + count_) % capacity] = key;
  ++count_;
  return true;
}

std::optional<PcKey> KeyQueue::pop() {
  std::lock_guard guard(lock_);
  if (count_ == 0) return std::nullopt;
  const PcKey key = keys_[head_];
  head_ = (head_ + 1) % capacity;
  --count_;
  return key;
}

bool KeyQueue::empty() const {
  std::lock_guard guard(lock_);
  return count_ == 0;
}

int KeyQueue::size() const {
  std::lock_guard guard(lock_);
  return count_;
}

void KeyQueue::discard() {
  std::lock_guard guard(lock_);
  head_ = 0;
  count_ = 0;
}

}  // namespace platform
