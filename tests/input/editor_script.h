#pragma once
// Key scripts for the line editor tests: named keys, and feeding a script of
// any length through the 15-key type-ahead queue.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/keyboard.h"

namespace input_test {

using platform::PcKey;
using Keys = std::vector<PcKey>;

inline PcKey scan_key(uint8_t scan) {
  return PcKey{0, scan};
}
inline PcKey ctrl(char letter) {
  return PcKey{static_cast<uint8_t>(letter - '@'), 0};
}

inline const PcKey enter{13, 0x1C};
inline const PcKey backspace{8, 0x0E};
inline const PcKey tab{9, 0x0F};
inline const PcKey esc{27, 0x01};
inline const PcKey left = scan_key(platform::scan::left);
inline const PcKey right = scan_key(platform::scan::right);
inline const PcKey home = scan_key(platform::scan::home);
inline const PcKey end = scan_key(platform::scan::end);
inline const PcKey ins = scan_key(platform::scan::insert);
inline const PcKey del = scan_key(platform::scan::del);
inline const PcKey ctrl_left = scan_key(platform::scan::ctrl_left);
inline const PcKey ctrl_right = scan_key(platform::scan::ctrl_right);
inline const PcKey ctrl_end = scan_key(platform::scan::ctrl_end);

// A script: text pieces become one character key per byte, keys stay keys.
struct Piece {
  Piece(const char* text) : text(text) {}
  Piece(PcKey key) : key(key), is_key(true) {}
  std::string_view text;
  PcKey key{};
  bool is_key = false;
};

inline Keys script(std::initializer_list<Piece> pieces) {
  Keys keys;
  for (const Piece& piece : pieces) {
    if (piece.is_key) {
      keys.push_back(piece.key);
      continue;
    }
    for (char c : piece.text) keys.push_back(PcKey{static_cast<uint8_t>(c), 0});
  }
  return keys;
}

inline Keys repeated(char c, size_t count) {
  return Keys(count, PcKey{static_cast<uint8_t>(c), 0});
}

inline Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Types the first 15 keys now and each further 15 at the next virtual tick, so
// that every chunk finds the queue empty (the editor waits only then). Returns
// the first tick after the script.
inline uint64_t feed(platform::headless::HeadlessBackend& backend, const Keys& keys) {
  constexpr size_t chunk = platform::KeyQueue::capacity;
  for (size_t i = 0; i < keys.size(); ++i) {
    const uint64_t tick = i / chunk;
    if (tick == 0) {
      backend.type(keys[i]);
    } else {
      backend.type_at(tick, keys[i]);
    }
  }
  return (keys.size() + chunk - 1) / chunk;
}

// Up to 15 keys that all arrive at `tick`, to be read as one batch.
inline void feed_together(platform::headless::HeadlessBackend& backend, uint64_t tick,
                          const Keys& keys) {
  for (const PcKey& key : keys) backend.type_at(tick, key);
}

}  // namespace input_test
