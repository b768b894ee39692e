#pragma once
// PC-style keys and the type-ahead queue they wait in.

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>

namespace platform {

// A key as the PC keyboard queue holds it: a character code, or character 0
// and the scan code of an editing or function key.
struct PcKey {
  uint8_t character = 0;
  uint8_t scan = 0;
  bool operator==(const PcKey&) const = default;
};

// PC scan codes of the keys that give no character (character code 0).
namespace scan {
inline constexpr uint8_t shift_tab = 0x0F;
inline constexpr uint8_t alt_q = 0x10;  // Alt+Q..P are 0x10..0x19, A..L 0x1E..0x26, Z..M 0x2C..0x32
inline constexpr uint8_t f1 = 0x3B;     // F1..F10 are 0x3B..0x44
inline constexpr uint8_t home = 0x47;
inline constexpr uint8_t up = 0x48;
inline constexpr uint8_t page_up = 0x49;
inline constexpr uint8_t left = 0x4B;
inline constexpr uint8_t centre = 0x4C;
inline constexpr uint8_t right = 0x4D;
inline constexpr uint8_t end = 0x4F;
inline constexpr uint8_t down = 0x50;
inline constexpr uint8_t page_down = 0x51;
inline constexpr uint8_t insert = 0x52;
inline constexpr uint8_t del = 0x53;
inline constexpr uint8_t shift_f1 = 0x54;  // Shift+F1..F10 0x54..0x5D
inline constexpr uint8_t ctrl_f1 = 0x5E;   // Ctrl+F1..F10 0x5E..0x67
inline constexpr uint8_t alt_f1 = 0x68;    // Alt+F1..F10 0x68..0x71
inline constexpr uint8_t ctrl_print_screen = 0x72;
inline constexpr uint8_t ctrl_left = 0x73;
inline constexpr uint8_t ctrl_right = 0x74;
inline constexpr uint8_t ctrl_end = 0x75;
inline constexpr uint8_t ctrl_page_down = 0x76;
inline constexpr uint8_t ctrl_home = 0x77;
inline constexpr uint8_t alt_1 = 0x78;  // Alt+1..9, 0, -, = are 0x78..0x83
inline constexpr uint8_t ctrl_page_up = 0x84;
inline constexpr uint8_t f11 = 0x85;
inline constexpr uint8_t f12 = 0x86;
inline constexpr uint8_t shift_f11 = 0x87;
inline constexpr uint8_t shift_f12 = 0x88;
inline constexpr uint8_t ctrl_f11 = 0x89;
inline constexpr uint8_t ctrl_f12 = 0x8A;
inline constexpr uint8_t alt_f11 = 0x8B;
inline constexpr uint8_t alt_f12 = 0x8C;
inline constexpr uint8_t ctrl_up = 0x8D;
inline constexpr uint8_t ctrl_down = 0x91;
inline constexpr uint8_t ctrl_insert = 0x92;
inline constexpr uint8_t ctrl_delete = 0x93;
inline constexpr uint8_t ctrl_tab = 0x94;
inline constexpr uint8_t alt_backspace = 0x0E;
inline constexpr uint8_t ctrl_2 = 0x03;  // Ctrl+2 gives character 0, scan 3
}  // namespace scan

// The physical key behind a key-down, as the keyboard watch sees it before the
// queue does.
enum class KeyKind : uint8_t {
  ordinary,  // every key not named below
  shift,
  ctrl,
  alt,
  caps_lock,
  num_lock,
  scroll_lock,
  insert,
  pause,  // the Pause/Break key; with Ctrl it is Ctrl+Break
  print_screen,
};

struct KeyDown {
  KeyKind kind = KeyKind::ordinary;
  bool ctrl = false;
  bool alt = false;
  bool shift = false;
};

// Where a key goes after the keyboard watch has seen it.
enum class KeyRoute : uint8_t { to_queue, taken };

// The type-ahead queue: filled by the backend's event thread, read by the
// program thread. Holds 15 keys, as the PC's did; a key typed into a full
// queue is dropped with a bell.
class KeyQueue {
 public:
  static constexpr int capacity = 15;

  bool push(PcKey key);  // false when full
  std::optional<PcKey> pop();
  bool empty() const;
  int size() const;
  void discard();

 private:
  mutable std::mutex lock_;
  std::array<PcKey, capacity> keys_{};
  int head_ = 0;
  int count_ = 0;
};

}  // namespace platform
