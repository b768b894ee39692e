// The protocol's bodies: what is read, and the reason for each refusal.

#include "server/protocol.h"

#include <gtest/gtest.h>

namespace {

constexpr const char* player = "0123456789abcdef0123456789abcdef";

// Wraps the members in an object that already has a valid player, adding the comma only when there
// are members: "games":10 becomes an object with player and games. Tests of other fields therefore
// can't fail because of the player.
std::string body(const std::string& members) {
  return "{\"player\":\"" + std::string(player) + "\"" + (members.empty() ? "" : "," + members) +
         "}";
}

TEST(Protocol, AGameIsReadWithOrWithoutItsSession) {
  const server::GameAskedRead plain =
      server::read_game_asked(body(R"("game":"00000000000000000000000000000001","choice":"down")"));
  ASSERT_EQ(plain.error, "");
  EXPECT_EQ(plain.asked.player_id, player);
  EXPECT_EQ(plain.asked.choice, server::Choice::down);
  EXPECT_TRUE(plain.asked.session.empty());
  const server::GameAskedRead in_session = server::read_game_asked(body(
      R"("game":"00000000000000000000000000000001","choice":"up","session":"abcdefabcdefabcdefabcdefabcdefab","place":3)"));
  ASSERT_EQ(in_session.error, "");
  EXPECT_EQ(in_session.asked.session, "abcdefabcdefabcdefabcdefabcdefab");
  EXPECT_EQ(in_session.asked.place, 3);
}

TEST(Protocol, ABodyThatBreaksARuleIsRefusedWithItsReason) {
  const std::string game = R"("game":"00000000000000000000000000000001")";
  // Each body is paired with a fragment of its reason, not the full text, so the rest of a message
  // can be reworded freely. Apart from the bodies that are not objects, a case leaves out or
  // spoils a field so that the fragment shows which rule spoke.
  const std::pair<std::string, std::string> refused[] = {
      {"", "not a JSON object"},
      {"[1,2]", "not a JSON object"},
      {"{\"player\":", "not a JSON object"},
      {R"({"choice":"up"})", "\"player\" must be"},
      {R"({"player":"0123456789ABCDEF0123456789ABCDEF","game":"00000000000000000000000000000001","choice":"up"})",
       "\"player\" must be"},
      {body(game), "\"choice\" must be"},
      {body(game + R"(,"choice":"UP")"), "\"choice\" must be"},
      {body(R"("choice":"up")"), "\"game\" must be"},
      {body(game + R"(,"choice":"up","extra":1)"), "unknown field \"extra\""},
      {body(game + R"(,"choice":"up","session":"abcdefabcdefabcdefabcdefabcdefab")"),
       "go together"},
      {body(game + R"(,"choice":"up","session":"abc","place":1)"), "\"session\" must be"},
      {body(game + R"(,"choice":"up","session":"abcdefabcdefabcdefabcdefabcdefab","place":0)"),
       "\"place\" must be a whole number from 1 to 1000"},
      {body(game + R"(,"choice":"up","session":"abcdefabcdefabcdefabcdefabcdefab","place":2.5)"),
       "\"place\" must be"},
  };
  for (const auto& [text, reason] : refused) {
    const server::GameAskedRead read = server::read_game_asked(text);
    // The body and the actual error are printed on failure, because the loop gives every case the
    // same source line.
    EXPECT_NE(read.error.find(reason), std::string::npos) << text << ": " << read.error;
  }
  EXPECT_EQ(server::read_session_asked(body(R"("games":10)")).asked.games, 10);
  // 1001 is the first number past the upper bound. The next check sends 10 as a string, which must
  // be refused although the same value as a number is accepted above.
  EXPECT_NE(server::read_session_asked(body(R"("games":1001)")).error.find("from 1 to 1000"),
            std::string::npos);
  EXPECT_NE(server::read_session_asked(body(R"("games":"10")")).error.find("\"games\""),
            std::string::npos);
}

TEST(Protocol, TextThatIsNotUtf8IsRefusedAndARefusalIsAlwaysJson) {
  // The bytes ff and fe can't occur in UTF-8, so the text is refused as a whole before its field
  // name is looked at.
  EXPECT_NE(server::read_game_asked("{\"\xff\xfe\":1}").error.find("not a JSON object"),
            std::string::npos);
  // The doubled backslash puts a JSON escape in the text, so this body parses and its field name
  // holds a real control character. The answer repeats that name, and must escape it again to
  // remain valid JSON.
  const server::GameAskedRead control = server::read_game_asked("{\"a\\u0007b\":1}");
  EXPECT_NE(control.error.find("unknown field"), std::string::npos);
  EXPECT_EQ(server::error_answer(control.error), "{\"error\":\"unknown field \\\"a\\u0007b\\\"\"}");
  // A byte that is not UTF-8 comes out as U+FFFD, whose three bytes are ef bf bd, instead of
  // making the serializer fail.
  EXPECT_EQ(server::error_answer("\xff"), "{\"error\":\"\xef\xbf\xbd\"}");
}

}  // namespace
