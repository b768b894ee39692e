/*
 * Translates a physical key and the modifiers held with it into a PC character and scan code pair.
 * One constant table holds the rows, with a column for each modifier state; find_key_row finds the
 * row and key_column picks the column. table_key combines the two for a key-down: it answers with
 * the pair at once, or says that the layout's character is to follow and which scan code goes with
 * it, or gives nothing. key_kind and letter_key are separate lookups over the same KeyId values.
 * Nothing here keeps state between calls, so a result depends on the arguments alone.
 */
#include "platform/key_table.h"

#include <array>

namespace platform {
namespace {

constexpr PcKey none = no_key;
// The scan code tells apart keys that give the same character: '-' comes with 0x0C from the main
// keyboard and with 0x4A from the keypad.
constexpr PcKey ch(uint8_t character, uint8_t scan) {
  return PcKey{character, scan};
}
// With character 0 the scan code alone names the key and its modifier state: ext(0x3B) is F1,
// ext(0x54) is F1 with Shift.
constexpr PcKey ext(uint8_t scan) {
  return PcKey{0, scan};
}

// Short names for the table's typing column. A T row leaves the character to the layout while
// neither Ctrl nor Alt is held; a K row takes it from the columns in every state.
constexpr Typing T = Typing::text;
constexpr Typing K = Typing::table;

// What a PC keyboard gives for each key, as its BIOS translates it (the
// enhanced keyboard's codes, the grey keys reported as character 0). The
// plain and shifted columns of text keys are the US layout's; their scan code
// is paired with the typed character. For the keypad's digit keys the plain
// column is Num Lock off, the shifted column Num Lock on.
// clang-format off
constexpr std::array key_rows = {
    //     key                      typing plain            shifted          with Ctrl        with Alt
    KeyRow{KeyId::a,                  T, ch('a', 0x1E),   ch('A', 0x1E),   ch(0x01, 0x1E),  ext(0x1E)},
    KeyRow{KeyId::b,                  T, ch('b', 0x30),   ch('B', 0x30),   ch(0x02, 0x30),  ext(0x30)},
    KeyRow{KeyId::c,                  T, ch('c', 0x2E),   ch('C', 0x2E),   ch(0x03, 0x2E),  ext(0x2E)},
    KeyRow{KeyId::d,                  T, ch('d', 0x20),   ch('D', 0x20),   ch(0x04, 0x20),  ext(0x20)},
    KeyRow{KeyId::e,                  T, ch('e', 0x12),   ch('E', 0x12),   ch(0x05, 0x12),  ext(0x12)},
    KeyRow{KeyId::f,                  T, ch('f', 0x21),   ch('F', 0x21),   ch(0x06, 0x21),  ext(0x21)},
    KeyRow{KeyId::g,                  T, ch('g', 0x22),   ch('G', 0x22),   ch(0x07, 0x22),  ext(0x22)},
    KeyRow{KeyId::h,                  T, ch('h', 0x23),   ch('H', 0x23),   ch(0x08, 0x23),  ext(0x23)},
    KeyRow{KeyId::i,                  T, ch('i', 0x17),   ch('I', 0x17),   ch(0x09, 0x17),  ext(0x17)},
    KeyRow{KeyId::j,                  T, ch('j', 0x24),   ch('J', 0x24),   ch(0x0A, 0x24),  ext(0x24)},
    KeyRow{KeyId::k,                  T, ch('k', 0x25),   ch('K', 0x25),   ch(0x0B, 0x25),  ext(0x25)},
    KeyRow{KeyId::l,                  T, ch('l', 0x26),   ch('L', 0x26),   ch(0x0C, 0x26),  ext(0x26)},
    KeyRow{KeyId::m,                  T, ch('m', 0x32),   ch('M', 0x32),   ch(0x0D, 0x32),  ext(0x32)},
    KeyRow{KeyId::n,                  T, ch('n', 0x31),   ch('N', 0x31),   ch(0x0E, 0x31),  ext(0x31)},
    KeyRow{KeyId::o,                  T, ch('o', 0x18),   ch('O', 0x18),   ch(0x0F, 0x18),  ext(0x18)},
    KeyRow{KeyId::p,                  T, ch('p', 0x19),   ch('P', 0x19),   ch(0x10, 0x19),  ext(0x19)},
    KeyRow{KeyId::q,                  T, ch('q', 0x10),   ch('Q', 0x10),   ch(0x11, 0x10),  ext(0x10)},
    KeyRow{KeyId::r,                  T, ch('r', 0x13),   ch('R', 0x13),   ch(0x12, 0x13),  ext(0x13)},
    KeyRow{KeyId::s,                  T, ch('s', 0x1F),   ch('S', 0x1F),   ch(0x13, 0x1F),  ext(0x1F)},
    KeyRow{KeyId::t,                  T, ch('t', 0x14),   ch('T', 0x14),   ch(0x14, 0x14),  ext(0x14)},
    KeyRow{KeyId::u,                  T, ch('u', 0x16),   ch('U', 0x16),   ch(0x15, 0x16),  ext(0x16)},
    KeyRow{KeyId::v,                  T, ch('v', 0x2F),   ch('V', 0x2F),   ch(0x16, 0x2F),  ext(0x2F)},
    KeyRow{KeyId::w,                  T, ch('w', 0x11),   ch('W', 0x11),   ch(0x17, 0x11),  ext(0x11)},
    KeyRow{KeyId::x,                  T, ch('x', 0x2D),   ch('X', 0x2D),   ch(0x18, 0x2D),  ext(0x2D)},
    KeyRow{KeyId::y,                  T, ch('y', 0x15),   ch('Y', 0x15),   ch(0x19, 0x15),  ext(0x15)},
    KeyRow{KeyId::z,                  T, ch('z', 0x2C),   ch('Z', 0x2C),   ch(0x1A, 0x2C),  ext(0x2C)},
    KeyRow{KeyId::digit_1,            T, ch('1', 0x02),   ch('!', 0x02),   none,            ext(0x78)},
    KeyRow{KeyId::digit_2,            T, ch('2', 0x03),   ch('@', 0x03),   ext(0x03),       ext(0x79)},
    KeyRow{KeyId::digit_3,            T, ch('3', 0x04),   ch('#', 0x04),   none,            ext(0x7A)},
    KeyRow{KeyId::digit_4,            T, ch('4', 0x05),   ch('$', 0x05),   none,            ext(0x7B)},
    KeyRow{KeyId::digit_5,            T, ch('5', 0x06),   ch('%', 0x06),   none,            ext(0x7C)},
    KeyRow{KeyId::digit_6,            T, ch('6', 0x07),   ch('^', 0x07),   ch(0x1E, 0x07),  ext(0x7D)},
    KeyRow{KeyId::digit_7,            T, ch('7', 0x08),   ch('&', 0x08),   none,            ext(0x7E)},
    KeyRow{KeyId::digit_8,            T, ch('8', 0x09),   ch('*', 0x09),   none,            ext(0x7F)},
    KeyRow{KeyId::digit_9,            T, ch('9', 0x0A),   ch('(', 0x0A),   none,            ext(0x80)},
    KeyRow{KeyId::digit_0,            T, ch('0', 0x0B),   ch(')', 0x0B),   none,            ext(0x81)},
    KeyRow{KeyId::minus,              T, ch('-', 0x0C),   ch('_', 0x0C),   ch(0x1F, 0x0C),  ext(0x82)},
    KeyRow{KeyId::equals,             T, ch('=', 0x0D),   ch('+', 0x0D),   none,            ext(0x83)},
    KeyRow{KeyId::left_bracket,       T, ch('[', 0x1A),   ch('{', 0x1A),   ch(0x1B, 0x1A),  ext(0x1A)},
    KeyRow{KeyId::right_bracket,      T, ch(']', 0x1B),   ch('}', 0x1B),   ch(0x1D, 0x1B),  ext(0x1B)},
    KeyRow{KeyId::backslash,          T, ch('\\', 0x2B),  ch('|', 0x2B),   ch(0x1C, 0x2B),  ext(0x2B)},
    KeyRow{KeyId::non_us_backslash,   T, ch('\\', 0x56),  ch('|', 0x56),   none,            none},
    KeyRow{KeyId::semicolon,          T, ch(';', 0x27),   ch(':', 0x27),   none,            ext(0x27)},
    KeyRow{KeyId::apostrophe,         T, ch('\'', 0x28),  ch('"', 0x28),   none,            ext(0x28)},
    KeyRow{KeyId::grave,              T, ch('`', 0x29),   ch('~', 0x29),   none,            ext(0x29)},
    KeyRow{KeyId::comma,              T, ch(',', 0x33),   ch('<', 0x33),   none,            ext(0x33)},
    KeyRow{KeyId::period,             T, ch('.', 0x34),   ch('>', 0x34),   none,            ext(0x34)},
    KeyRow{KeyId::slash,              T, ch('/', 0x35),   ch('?', 0x35),   none,            ext(0x35)},
    KeyRow{KeyId::space,              T, ch(' ', 0x39),   ch(' ', 0x39),   ch(' ', 0x39),   ch(' ', 0x39)},
    KeyRow{KeyId::escape,             K, ch(27, 0x01),    ch(27, 0x01),    ch(27, 0x01),    ext(0x01)},
    KeyRow{KeyId::backspace,          K, ch(8, 0x0E),     ch(8, 0x0E),     ch(0x7F, 0x0E),  ext(0x0E)},
    KeyRow{KeyId::tab,                K, ch(9, 0x0F),     ext(0x0F),       ext(0x94),       ext(0xA5)},
    KeyRow{KeyId::enter,              K, ch(13, 0x1C),    ch(13, 0x1C),    ch(10, 0x1C),    ext(0x1C)},
    KeyRow{KeyId::f1,                 K, ext(0x3B),       ext(0x54),       ext(0x5E),       ext(0x68)},
    KeyRow{KeyId::f2,                 K, ext(0x3C),       ext(0x55),       ext(0x5F),       ext(0x69)},
    KeyRow{KeyId::f3,                 K, ext(0x3D),       ext(0x56),       ext(0x60),       ext(0x6A)},
    KeyRow{KeyId::f4,                 K, ext(0x3E),       ext(0x57),       ext(0x61),       ext(0x6B)},
    KeyRow{KeyId::f5,                 K, ext(0x3F),       ext(0x58),       ext(0x62),       ext(0x6C)},
    KeyRow{KeyId::f6,                 K, ext(0x40),       ext(0x59),       ext(0x63),       ext(0x6D)},
    KeyRow{KeyId::f7,                 K, ext(0x41),       ext(0x5A),       ext(0x64),       ext(0x6E)},
    KeyRow{KeyId::f8,                 K, ext(0x42),       ext(0x5B),       ext(0x65),       ext(0x6F)},
    KeyRow{KeyId::f9,                 K, ext(0x43),       ext(0x5C),       ext(0x66),       ext(0x70)},
    KeyRow{KeyId::f10,                K, ext(0x44),       ext(0x5D),       ext(0x67),       ext(0x71)},
    KeyRow{KeyId::f11,                K, ext(0x85),       ext(0x87),       ext(0x89),       ext(0x8B)},
    KeyRow{KeyId::f12,                K, ext(0x86),       ext(0x88),       ext(0x8A),       ext(0x8C)},
    KeyRow{KeyId::home,               K, ext(0x47),       ext(0x47),       ext(0x77),       ext(0x97)},
    KeyRow{KeyId::up,                 K, ext(0x48),       ext(0x48),       ext(0x8D),       ext(0x98)},
    KeyRow{KeyId::page_up,            K, ext(0x49),       ext(0x49),       ext(0x84),       ext(0x99)},
    KeyRow{KeyId::left,               K, ext(0x4B),       ext(0x4B),       ext(0x73),       ext(0x9B)},
    KeyRow{KeyId::right,              K, ext(0x4D),       ext(0x4D),       ext(0x74),       ext(0x9D)},
    KeyRow{KeyId::end,                K, ext(0x4F),       ext(0x4F),       ext(0x75),       ext(0x9F)},
    KeyRow{KeyId::down,               K, ext(0x50),       ext(0x50),       ext(0x91),       ext(0xA0)},
    KeyRow{KeyId::page_down,          K, ext(0x51),       ext(0x51),       ext(0x76),       ext(0xA1)},
    KeyRow{KeyId::insert,             K, ext(0x52),       ext(0x52),       ext(0x92),       ext(0xA2)},
    KeyRow{KeyId::del,                K, ext(0x53),       ext(0x53),       ext(0x93),       ext(0xA3)},
    KeyRow{KeyId::print_screen,       K, none,            none,            ext(0x72),       none},
    KeyRow{KeyId::keypad_7,           K, ext(0x47),       ch('7', 0x47),   ext(0x77),       none},
    KeyRow{KeyId::keypad_8,           K, ext(0x48),       ch('8', 0x48),   ext(0x8D),       none},
    KeyRow{KeyId::keypad_9,           K, ext(0x49),       ch('9', 0x49),   ext(0x84),       none},
    KeyRow{KeyId::keypad_4,           K, ext(0x4B),       ch('4', 0x4B),   ext(0x73),       none},
    KeyRow{KeyId::keypad_5,           K, ext(0x4C),       ch('5', 0x4C),   ext(0x8F),       none},
    KeyRow{KeyId::keypad_6,           K, ext(0x4D),       ch('6', 0x4D),   ext(0x74),       none},
    KeyRow{KeyId::keypad_1,           K, ext(0x4F),       ch('1', 0x4F),   ext(0x75),       none},
    KeyRow{KeyId::keypad_2,           K, ext(0x50),       ch('2', 0x50),   ext(0x91),       none},
    KeyRow{KeyId::keypad_3,           K, ext(0x51),       ch('3', 0x51),   ext(0x76),       none},
    KeyRow{KeyId::keypad_0,           K, ext(0x52),       ch('0', 0x52),   ext(0x92),       none},
    KeyRow{KeyId::keypad_period,      K, ext(0x53),       ch('.', 0x53),   ext(0x93),       none},
    KeyRow{KeyId::keypad_divide,      K, ch('/', 0x35),   ch('/', 0x35),   ext(0x95),       ext(0xA4)},
    KeyRow{KeyId::keypad_multiply,    K, ch('*', 0x37),   ch('*', 0x37),   ext(0x96),       ext(0x37)},
    KeyRow{KeyId::keypad_minus,       K, ch('-', 0x4A),   ch('-', 0x4A),   ext(0x8E),       ext(0x4A)},
    KeyRow{KeyId::keypad_plus,        K, ch('+', 0x4E),   ch('+', 0x4E),   ext(0x90),       ext(0x4E)},
    KeyRow{KeyId::keypad_enter,       K, ch(13, 0x1C),    ch(13, 0x1C),    ch(10, 0x1C),    ext(0xA6)},};
// clang-format on

bool is_keypad_digit(KeyId key) {
  // Relies on the order of KeyId: keypad_7 to keypad_0 stand next to each other there, in the
  // keypad's own order and not by number, so a key put between them would count as a digit here.
  // The keypad's divide, multiply, minus, plus and Enter stay outside, so Num Lock leaves them as
  // they are.
  return (key >= KeyId::keypad_7 && key <= KeyId::keypad_0) || key == KeyId::keypad_period;
}

}  // namespace

// Scans the table from the start and stops at the first match. Each key has one row, so the order
// of the rows does not affect the result; a second row for the same key would never be reached.
// The pointer leads into the constant table, so it stays valid for the whole run and the caller
// does not own it.
const KeyRow* find_key_row(KeyId key) {
  for (const KeyRow& row : key_rows) {
    if (row.key == key) return &row;
  }
  return nullptr;
}

// One column is chosen whole, never a mix of two: for C with both Ctrl and Alt held, the Alt test
// returns first and gives ext(0x2E), not Ctrl's character 3. The result can be no_key, so a caller
// has to test for that before queuing it.
PcKey key_column(const KeyRow& row, const KeyDown& down, bool num_lock) {
  if (down.alt) return row.with_alt;
  if (down.ctrl) return row.with_ctrl;
  // Shift and Num Lock cancel each other on the keypad's digit keys. For keypad_7 with Num Lock on
  // and no Shift, false != true picks the shifted column, '7'; with Shift as well, true != true is
  // false and gives the plain column, ext(0x47), the same as Home. For other keys the right side
  // is false and Shift alone decides.
  const bool shifted = down.shift != (num_lock && is_keypad_digit(row.key));
  return shifted ? row.shifted : row.plain;
}

// Independent of the table's rows: insert and print_screen are listed here and have a row as well,
// while the other listed keys have none. A key that is not listed, KeyId::none included, counts as
// ordinary, so a new key that must be told apart needs an entry here.
KeyKind key_kind(KeyId key) {
  struct KindOfKey {
    KeyId key;
    KeyKind kind;
  };
  static constexpr KindOfKey kinds[] = {
      {KeyId::shift, KeyKind::shift},
      {KeyId::ctrl, KeyKind::ctrl},
      {KeyId::alt, KeyKind::alt},
      {KeyId::caps_lock, KeyKind::caps_lock},
      {KeyId::num_lock, KeyKind::num_lock},
      {KeyId::scroll_lock, KeyKind::scroll_lock},
      {KeyId::insert, KeyKind::insert},
      {KeyId::pause, KeyKind::pause},
      {KeyId::print_screen, KeyKind::print_screen},
  };
  for (const KindOfKey& entry : kinds) {
    if (entry.key == key) return entry.kind;
  }
  return KeyKind::ordinary;
}

KeyId letter_key(char32_t letter) {
  // Folds capitals onto small letters so that one range check serves both: 'C' is 67, and adding
  // 32 gives 99, 'c'. Letters outside the basic alphabet, such as an accented e, fall through to
  // none below.
  if (letter >= 'A' && letter <= 'Z') letter += 'a' - 'A';
  if (letter < 'a' || letter > 'z') return KeyId::none;
  // Needs a to z to stay together and in order in KeyId. For 'c' the offset is 2, and two past
  // KeyId::a is KeyId::c.
  return static_cast<KeyId>(static_cast<int>(KeyId::a) + static_cast<int>(letter - 'a'));
}

// Sets either key or text_follows, never both. When both are left unset, as for a lone modifier,
// the key-down gives the queue nothing.
TableKey table_key(KeyId key, KeyId layout_letter, const KeyDown& down, bool num_lock) {
  TableKey table;
  // Shift is left out on purpose of this test: a shifted letter is still typing, and the layout
  // supplies its character.
  const bool plain_typing = !down.ctrl && !down.alt;
  // The layout's letter replaces the physical key only with Ctrl or Alt held. Where a layout has A
  // on the US Q key, Ctrl with that key looks up row a and gives character 1 with scan code 0x1E;
  // row q would give 0x11 with 0x10. In plain typing the physical key's own row is used, so its
  // scan code is that of the key's position.
  const KeyRow* row =
      find_key_row(plain_typing || layout_letter == KeyId::none ? key : layout_letter);
  if (row == nullptr) {
    // Keys of other layouts type what the layout gives; modifiers, lock keys
    // and the rest give nothing.
    table.text_follows = plain_typing && down.kind == KeyKind::ordinary;
    // text_scan is still 0 here, as there is no row to take a scan code from. With Ctrl or Alt
    // held the whole result is empty.
    return table;
  }
  if (plain_typing && row->typing == Typing::text) {
    table.text_follows = true;
    // The plain column's scan code also serves a shifted press, because both columns of a text row
    // carry the same one: digit_2 has 0x03 for '2' and for '@'.
    table.text_scan = row->plain.scan;
    return table;
  }
  // Reached by table keys in any state, and by text keys only with Ctrl or Alt held.
  const PcKey pc_key = key_column(*row, down, num_lock);
  // Turns no_key into an empty optional, so that Ctrl with digit_1 queues nothing instead of a
  // pair of zeros.
  if (pc_key != no_key) table.key = pc_key;
  return table;
}

}  // namespace platform
