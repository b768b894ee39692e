/*
 * Runs a table of typed lines through take_answer and compares the results with the expected
 * answer or nullopt. An opening quote needs no closing one, but a comma outside quotes or text
 * after the closing quote gets the line refused.
 */
#include "services/input/answer_form.h"

#include <gtest/gtest.h>

namespace {

struct Case {
  std::string line;
  std::optional<std::string> answer;  // nullopt: not accepted
};

TEST(TakeAnswer, TypedLinesAndTheirAnswers) {
  const Case cases[] = {
      {"d", "d"},
      {"  D  ", "D"},
      {"Down", "Down"},
      {"D U", "D U"},
      {"\"D\"", "D"},
      {"\"D", "D"},
      {"\" D\"", " D"},
      {"\"a, b \"  ", "a, b "},
      {"", ""},
      {"    ", ""},
      {"\"\"", ""},
      {" \t x\t", "x\t"},  // only spaces are trimmed at the end
      {"x,", std::nullopt},
      {"D,U", std::nullopt},
      {",", std::nullopt},
      {"\"D\"x", std::nullopt},
      {"\"D\" ,", std::nullopt},
      {"a\"b", "a\"b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(input::take_answer(c.line), c.answer) << '[' << c.line << ']';
  }
}

}  // namespace
