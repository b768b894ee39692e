/*
 * Checks how SDL key-down and text events become PC keys, each a character and a scan code, in the
 * key queue. A key-down is first shown to the watch hook, which may take it; otherwise it is
 * queued at once or waits in the typing state for the text event that brings its character. The
 * order of the calls matters, because a text is judged by the key-down before it. The last test
 * covers the rule that tells AltGr typing from Alt with a letter.
 */
#include "platform/sdl/key_events.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/headless/headless.h"

namespace platform::sdl {
namespace {

// The hook is a plain function and cannot reach the fixture, so its record and its answer live out
// here. SetUp resets both for each test.
std::vector<KeyDown> watched;
KeyRoute route_for_watched = KeyRoute::to_queue;

KeyRoute record_key_down(const KeyDown& down) {
  watched.push_back(down);
  return route_for_watched;
}

class KeyEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    headless::install();
    watched.clear();
    route_for_watched = KeyRoute::to_queue;
    set_key_watch_hook(record_key_down);
  }

  // Fills in only the fields set here, the rest being zero, and calls the handler directly, so no
  // window or event loop is needed.
  KeyEffect key_down(SDL_Scancode scancode, SDL_Keycode symbol, uint16_t modifiers = KMOD_NONE) {
    SDL_KeyboardEvent event{};
    event.type = SDL_KEYDOWN;
    event.keysym.scancode = scancode;
    event.keysym.sym = symbol;
    event.keysym.mod = modifiers;
    return handle_key_down(typing, event);
  }

  void text(const char* utf8) {
    SDL_TextInputEvent event{};
    event.type = SDL_TEXTINPUT;
    // The last byte stays zero from the initialisation, so even a text that is too long ends
    // properly.
    std::strncpy(event.text, utf8, sizeof event.text - 1);
    handle_text_input(typing, event);
  }

  // Empties the queue, so a second call returns only the keys added since the first.
  static std::vector<PcKey> queued() {
    std::vector<PcKey> keys;
    while (std::optional<PcKey> key = key_queue().pop()) keys.push_back(*key);
    return keys;
  }

  TypingState typing;
};

TEST_F(KeyEvents, TypedTextIsPairedWithItsKeyDown) {
  key_down(SDL_SCANCODE_D, SDLK_d, KMOD_LSHIFT);
  text("D");
  key_down(SDL_SCANCODE_E, SDLK_e);
  text("\xC3\xA9");  // é, from a layout or a dead key
  // The character comes from the text and the scan code from the key-down: é is 0x82 in code page
  // 437 and the E key is 0x12.
  EXPECT_EQ(queued(), (std::vector<PcKey>{{'D', 0x20}, {0x82, 0x12}}));
  ASSERT_EQ(watched.size(), 2u);
  EXPECT_TRUE(watched[0].shift);
}

TEST_F(KeyEvents, TextAfterAKeyGivenByItsKeyDownIsDropped) {
  // SDL also sends the text "a" for Alt+A; the PC key alone must reach the queue.
  key_down(SDL_SCANCODE_A, SDLK_a, KMOD_LALT);
  text("a");
  // Shift alone gives no character, and a text that follows it is dropped as well.
  key_down(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT);
  text("x");
  EXPECT_EQ(queued(), (std::vector<PcKey>{{0, 0x1E}}));
  EXPECT_EQ(watched.size(), 2u);
}

TEST_F(KeyEvents, KeyTakenByTheWatchIsSwallowedWithItsText) {
  // Taking a key must also drop the text SDL sends for it, or the "p" would still be typed.
  route_for_watched = KeyRoute::taken;
  key_down(SDL_SCANCODE_P, SDLK_p);
  text("p");
  key_down(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_LCTRL);
  EXPECT_TRUE(queued().empty());
  EXPECT_EQ(watched.size(), 2u);
}

TEST_F(KeyEvents, CtrlPrintScreenReachesTheQueueUnlessTaken) {
  key_down(SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN, KMOD_LCTRL);
  EXPECT_EQ(queued(), (std::vector<PcKey>{{0, 0x72}}));
  ASSERT_EQ(watched.size(), 1u);
  EXPECT_EQ(watched[0].kind, KeyKind::print_screen);
}

TEST_F(KeyEvents, AltEnterTogglesFullScreenAndNeverReachesTheProgram) {
  EXPECT_EQ(key_down(SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT), KeyEffect::full_screen_toggle);
  EXPECT_EQ(key_down(SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT),
            KeyEffect::full_screen_toggle);
  // The watch does not see Alt+Enter either, so the toggle is decided before the hook is called.
  EXPECT_TRUE(watched.empty());
  EXPECT_TRUE(queued().empty());
  EXPECT_EQ(key_down(SDL_SCANCODE_RETURN, SDLK_RETURN), KeyEffect::delivered);
  EXPECT_EQ(queued(), (std::vector<PcKey>{{13, 0x1C}}));
}

TEST_F(KeyEvents, CtrlNumLockPutsBackTheNumLockStateSdlFlipped) {
  // This state belongs to SDL and not to the fixture, so the test sets it back to none before it
  // ends.
  SDL_SetModState(KMOD_NUM);  // as SDL leaves it after flipping Num Lock on the key-down
  key_down(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, KMOD_LCTRL | KMOD_NUM);
  // With Ctrl the flip is undone, so Num Lock is off again as it was before the key-down.
  EXPECT_EQ(SDL_GetModState() & KMOD_NUM, 0);
  // Num Lock alone toggles as usual.
  SDL_SetModState(KMOD_NUM);
  key_down(SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, KMOD_NUM);
  EXPECT_NE(SDL_GetModState() & KMOD_NUM, 0);
  SDL_SetModState(KMOD_NONE);
  ASSERT_EQ(watched.size(), 2u);
  EXPECT_EQ(watched[0].kind, KeyKind::num_lock);
  EXPECT_TRUE(watched[0].ctrl);
}

TEST_F(KeyEvents, EveryCharacterOfOneTextEventIsQueued) {
  key_down(SDL_SCANCODE_INTERNATIONAL1, SDLK_UNKNOWN);
  text(
      "a\xE2\x82\xAC"
      "b");  // the euro sign has no code page 437 character
  // The euro sign is skipped without ending the event, so 'b' still arrives. Both characters carry
  // the scan code of the one key-down, here 0.
  EXPECT_EQ(queued(), (std::vector<PcKey>{{'a', 0}, {'b', 0}}));
}

TEST(AltGr, RightAltTypingACharacterOfItsOwnIsTyping) {
  struct Case {
    const char* name;
    SDL_Keycode symbol;
    uint16_t modifiers;
    const char* text;
    bool typing;
  };
  // Typing needs right Alt without Ctrl and a character that code page 437 has and that is not the
  // key's own letter. Case does not count: "Q" from the Q key is still Alt. The ö key has the
  // symbol 0xF6, its Unicode number, and its text is the same letter in UTF-8.
  const Case cases[] = {
      {"German AltGr+Q", SDLK_q, KMOD_RALT, "@", true},
      {"German AltGr+7", SDLK_7, KMOD_RALT, "{", true},
      {"German AltGr+M", SDLK_m, KMOD_RALT, "\xC2\xB5", true},  // micro sign, in code page 437
      {"with Shift too", SDLK_q, KMOD_RALT | KMOD_LSHIFT, "@", true},
      {"US right Alt+Q types the letter: Alt", SDLK_q, KMOD_RALT, "q", false},
      {"US right Alt+Shift+Q", SDLK_q, KMOD_RALT | KMOD_LSHIFT, "Q", false},
      {"German right Alt+ö", 0xF6, KMOD_RALT, "\xC3\xB6", false},
      {"left Alt", SDLK_q, KMOD_LALT, "@", false},
      {"Ctrl with right Alt", SDLK_q, KMOD_RALT | KMOD_LCTRL, "@", false},
      {"no text", SDLK_F1, KMOD_RALT, "", false},
      {"a character code page 437 lacks", SDLK_e, KMOD_RALT, "\xE2\x82\xAC", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The scan code stays zero, so the answer rests on the symbol, the modifiers and the text.
    SDL_Keysym key{};
    key.sym = c.symbol;
    key.mod = c.modifiers;
    EXPECT_EQ(is_alt_gr_typing(key, c.text), c.typing);
  }
}

}  // namespace
}  // namespace platform::sdl
