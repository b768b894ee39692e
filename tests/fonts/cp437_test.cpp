// Code page 437 against Unicode, both ways.

#include "fonts/cp437.h"

#include <gtest/gtest.h>

namespace {

TEST(Cp437, EveryCodeButZeroRoundTrips) {
  // Zero is left out because U+0000 gives no code on the way back. An int counter can reach 256
  // and end the loop, which a uint8_t would never do.
  for (int code = 1; code < 256; ++code) {
    const char32_t code_point = fonts::unicode_from_cp437(static_cast<uint8_t>(code));
    // The reverse lookup returns an optional, and an empty one equals no code, so a character
    // missing from the table fails here as well.
    EXPECT_EQ(fonts::cp437_from_unicode(code_point), code)
        << "code " << code << " U+" << std::hex << static_cast<uint32_t>(code_point);
  }
}

TEST(Cp437, PrintableAsciiIsItself) {
  // The range stops at 0x7E: code 0x7F is the picture character U+2302, and U+007F itself has no
  // code.
  for (char32_t c = 0x20; c < 0x7F; ++c) {
    EXPECT_EQ(fonts::unicode_from_cp437(static_cast<uint8_t>(c)), c);
    EXPECT_EQ(fonts::cp437_from_unicode(c), c);
  }
}

TEST(Cp437, KnownCharacters) {
  struct Pair {
    uint8_t code;
    char32_t code_point;
  };
  const Pair pairs[] = {
      {0x00, 0x0000}, {0x01, 0x263A}, {0x0D, 0x266A}, {0x1F, 0x25BC}, {0x7F, 0x2302},
      {0x80, 0x00C7}, {0x9E, 0x20A7}, {0x9F, 0x0192}, {0xB0, 0x2591}, {0xB3, 0x2502},
      {0xC4, 0x2500}, {0xDB, 0x2588}, {0xDC, 0x2584}, {0xDF, 0x2580}, {0xE0, 0x03B1},
      {0xE1, 0x00DF}, {0xE6, 0x00B5}, {0xF9, 0x2219}, {0xFA, 0x00B7}, {0xFE, 0x25A0},
      {0xFF, 0x00A0},
  };
  for (const Pair& pair : pairs) {
    // The unary plus promotes the uint8_t to int, so a failure prints the code as a number instead
    // of a raw character.
    EXPECT_EQ(fonts::unicode_from_cp437(pair.code), pair.code_point) << "code " << +pair.code;
  }
}

TEST(Cp437, LookAlikesTypeThePcCharacter) {
  // Several code points may share one code: 0xE1 decodes to U+00DF, yet U+03B2 must also encode to
  // it.
  EXPECT_EQ(fonts::cp437_from_unicode(0x03B2), 0xE1);  // beta
  EXPECT_EQ(fonts::cp437_from_unicode(0x03BC), 0xE6);  // mu
  EXPECT_EQ(fonts::cp437_from_unicode(0x2126), 0xEA);  // ohm sign
}

TEST(Cp437, ControlsAndMissingCharactersTypeNothing) {
  const char32_t none[] = {
      0x0000,   0x0008,   0x000D, 0x001B,  0x001F,  // C0 controls are keys, not text
      0x007F,   0x0085,   0x009F,                   // DEL and C1 controls
      0x20AC,   0x00A4,   0x4E00, 0x1F600,          // euro, currency sign, CJK, emoji
      0x10FFFF, 0x110000,                           // last code point and beyond
  };
  for (char32_t code_point : none) {
    EXPECT_EQ(fonts::cp437_from_unicode(code_point), std::nullopt)
        << "U+" << std::hex << static_cast<uint32_t>(code_point);
  }
}

}  // namespace
