/*
 * Checks cp437_from_typed_text, which turns typed UTF-8 into code page 437 bytes. Whatever has no
 * printable place there, or is not valid UTF-8, disappears without a substitute, and the text
 * after it must still come through.
 */
#include "platform/sdl/typed_text.h"

#include <gtest/gtest.h>

namespace platform::sdl {
namespace {

TEST(TypedText, BecomesCodePage437) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string cp437;
  };
  // Some literals are split because a hex escape takes in every hex digit after it: \x1B followed
  // by b would be read as one number.
  const Case cases[] = {
      {"ASCII", "Down 1,2", "Down 1,2"},
      {"accented letters", "\xC3\xA9\xC3\x9F", "\x82\xE1"},
      {"house sign", "\xE2\x8C\x82", "\x7F"},
      {"missing from the code page", "x\xE2\x82\xACy", "xy"},
      {"control characters",
       "a\x01\x0D\x1B"
       "b",
       "ab"},
      {"symbols of the control codes", "\xE2\x99\xAA\xE2\x86\x90", ""},  // ♪ is 13, ← is 27
      {"four-byte sequence", "\xF0\x9F\x98\x80z", "z"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cp437_from_typed_text(c.utf8), c.cp437);
  }
}

// An overlong form is dropped whole: C0 AF must not turn into the slash it would encode.
TEST(TypedText, MalformedBytesAreSkippedAndDecodingResumes) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string cp437;
  };
  const Case cases[] = {
      {"stray continuation byte",
       "a\x80"
       "b",
       "ab"},
      {"invalid lead byte",
       "a\xFF"
       "b",
       "ab"},
      {"truncated at the end", "a\xC3", "a"},
      {"lead byte without continuation",
       "\xC3"
       "a",
       "a"},
      {"overlong encoding",
       "\xC0\xAF\xE0\x80\xAF"
       "c",
       "c"},
      {"surrogate",
       "\xED\xA0\x80"
       "d",
       "d"},
      {"beyond Unicode",
       "\xF4\x90\x80\x80"
       "e",
       "e"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cp437_from_typed_text(c.utf8), c.cp437);
  }
}

}  // namespace
}  // namespace platform::sdl
