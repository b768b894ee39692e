/*
 * Checks the helpers that copy, upper-case and compare answers. Upper-casing leaves the neighbours
 * of a to z and bytes above 127 alone, and comparing pads nothing. The cases with a zero byte show
 * that the length, not a terminator, ends a text.
 */
#include "services/input/text_helpers.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

TEST(ToUpper, ChangesOnlyTheAsciiSmallLetters) {
  struct Case {
    std::string source, upper;
  };
  for (const Case& c : {Case{"aZ{", "AZ{"}, Case{"", ""}, Case{"d", "D"},
                        Case{"`az{@AZ[", "`AZ{@AZ["}, Case{"\x82\xE1 p\0q"s, "\x82\xE1 P\0Q"s}}) {
    EXPECT_EQ(input::to_upper(c.source), c.upper) << c.source;
  }
}

TEST(TextEquals, NeedsTheSameLengthAndBytes) {
  struct Case {
    std::string a, b;
    bool equal;
  };
  for (const Case& c :
       {Case{"D", "D", true}, Case{"D", "D ", false}, Case{"", "", true}, Case{"d", "D", false},
        Case{"", "P", false}, Case{"a\0b"s, "a\0c"s, false}, Case{"\xFF", "\xFF", true}}) {
    EXPECT_EQ(input::text_equals(c.a, c.b), c.equal) << c.a << " / " << c.b;
  }
}

TEST(AssignText, GivesTheTargetItsOwnCopy) {
  std::string target = "old text that is longer";
  std::string source = "UP  ";
  input::assign_text(target, source);
  source[0] = 'X';
  EXPECT_EQ(target, "UP  ");
  input::assign_text(target, "");
  EXPECT_EQ(target, "");
}

TEST(AssignText, FromAPartOfItself) {
  std::string target = "DOWN and more";
  // The view points into target's own buffer, so an assignment that cleared target first would
  // lose the text it has to copy.
  input::assign_text(target, std::string_view(target).substr(0, 4));
  EXPECT_EQ(target, "DOWN");
}

}  // namespace
