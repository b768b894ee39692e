/*
 * Maps a key to the editor action it stands for, without touching the line or the screen. A key
 * with character code 0 is looked up by scan code, one below 32 in the control table, and the rest
 * type their byte. ends_insert_mode builds on the same mapping, so giving a key another action can
 * also change its effect on insert mode.
 */
#include "services/input/editor_keys.h"

namespace input {
namespace {

namespace scan = platform::scan;

// Keys that give a character code below 32 and do not type it.
KeyAction control_action(uint8_t code) {
  // Codes absent from this switch, such as 1 or 4, fall to the default and go into the line as
  // characters.
  switch (code) {
    case 2:
      return KeyAction::word_left;  // Ctrl+B
    case 3:
      return KeyAction::user_break;  // Ctrl+C
    case 5:
      return KeyAction::erase_to_end;  // Ctrl+E
    case 6:
      return KeyAction::word_right;  // Ctrl+F
    case 7:
      return KeyAction::bell;  // Ctrl+G
    case 8:
      return KeyAction::backspace;  // Ctrl+H
    case 9:
      return KeyAction::tab;  // Ctrl+I
    case 10:
      return KeyAction::nothing;  // Ctrl+J, Ctrl+Enter
    case 11:
      return KeyAction::home;  // Ctrl+K
    case 12:
      return KeyAction::bell;  // Ctrl+L
    case 13:
      return KeyAction::enter;  // Ctrl+M
    case 14:
      return KeyAction::end;  // Ctrl+N
    case 18:
      return KeyAction::toggle_insert;  // Ctrl+R
    case 20:
      return KeyAction::nothing;  // Ctrl+T
    case 21:
      return KeyAction::erase_all;  // Ctrl+U
    case 27:
      return KeyAction::erase_all;  // Esc
    case 28:
      return KeyAction::right;  // Ctrl+backslash
    case 29:
      return KeyAction::left;  // Ctrl+right bracket
    case 30:
      return KeyAction::bell;  // Ctrl+^
    case 31:
      return KeyAction::bell;  // Ctrl+_
    default:
      return KeyAction::character;
  }
}

// Both ends count, so each range in bell_scan names its last key, not the one after it.
bool in_range(uint8_t code, uint8_t first, uint8_t last) {
  return code >= first && code <= last;
}

// Keys with no character that only sound the bell.
bool bell_scan(uint8_t code) {
  switch (code) {
    case scan::up:
    case scan::down:
    case scan::ctrl_home:
    case scan::ctrl_page_up:
    case scan::ctrl_page_down:
    case scan::page_up:
    case scan::page_down:
    case scan::shift_tab:
    case scan::ctrl_2:
    case scan::ctrl_print_screen:
      return true;
    default:
      break;
  }
  return in_range(code, scan::alt_q, 0x19) ||             // Alt+Q..P
         in_range(code, 0x1E, 0x26) ||                    // Alt+A..L
         in_range(code, 0x2C, 0x32) ||                    // Alt+Z..M
         in_range(code, scan::alt_1, 0x83) ||             // Alt+1..0, -, =
         in_range(code, scan::shift_f1, 0x71) ||          // Shift, Ctrl, Alt+F1..F10
         in_range(code, scan::shift_f11, scan::alt_f12);  // Shift, Ctrl, Alt+F11, F12
}

// Editing keys are matched first; a scan code found neither here nor in bell_scan is ignored
// without a sound.
KeyAction scan_action(uint8_t code) {
  switch (code) {
    case 0:
      return KeyAction::user_break;  // Ctrl+Break's own code
    case scan::left:
      return KeyAction::left;
    case scan::right:
      return KeyAction::right;
    case scan::home:
      return KeyAction::home;
    case scan::end:
      return KeyAction::end;
    case scan::ctrl_left:
      return KeyAction::word_left;
    case scan::ctrl_right:
      return KeyAction::word_right;
    case scan::ctrl_end:
      return KeyAction::erase_to_end;
    case scan::del:
      return KeyAction::del;
    case scan::insert:
      return KeyAction::toggle_insert;
    default:
      break;
  }
  return bell_scan(code) ? KeyAction::bell : KeyAction::nothing;
}

}  // namespace

// The scan code counts only when there is no character, so two keys that give the same character
// act alike.
KeyAction key_action(platform::PcKey key) {
  if (key.character == 0) return scan_action(key.scan);
  if (key.character < 32) return control_action(key.character);
  return KeyAction::character;
}

// Typing, Tab, Backspace and Del keep insert mode, so edits can go on in it. toggle_insert must
// stay out of the list: the editor clears the mode before it acts, and the toggle would then
// always switch it on.
bool ends_insert_mode(platform::PcKey key) {
  switch (key_action(key)) {
    case KeyAction::enter:
    case KeyAction::left:
    case KeyAction::right:
    case KeyAction::home:
    case KeyAction::end:
    case KeyAction::word_left:
    case KeyAction::word_right:
    case KeyAction::erase_to_end:
    case KeyAction::erase_all:
      return true;
    case KeyAction::nothing:
      // Ctrl+T and ignored scan codes also map to nothing, so the character code picks out Ctrl+J.
      return key.character == 10;  // Ctrl+J
    default:
      return false;
  }
}

}  // namespace input
