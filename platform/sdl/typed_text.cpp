#include "platform/sdl/typed_text.h"

#include <cstdint>
#include <optional>

#include "fonts/cp437.h"

namespace platform::sdl {
namespace {

struct Decoded {
  std::optional<char32_t> code_point;  // nothing for a malformed sequence
  size_t length;                       // bytes taken, at least 1
};

size_t sequence_length(uint8_t lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Decodes the UTF-8 sequence at the start of `text`; a malformed one takes one
// byte so that decoding resumes at the next.
Decoded decode_one(std::string_view text) {
  const auto lead = static_cast<uint8_t>(text[0]);
  const size_t length = sequence_length(lead);
  if (length == 0 || length > text.size()) return {std::nullopt, 1};
  if (length == 1) return {lead, 1};
  char32_t code_point = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    const auto next = static_cast<uint8_t>(text[i]);
    if ((next & 0xC0) != 0x80) return {std::nullopt, 1};
    code_point = (code_point << 6) | (next & 0x3F);
  }
  constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  if (code_point < shortest[length] || code_point > 0x10FFFF || surrogate) return {std::nullopt, 1};
  return {code_point, length};
}

}  // namespace

std::string cp437_from_typed_text(std::string_view utf8) {
  std::string typed;
  while (!utf8.empty()) {
    const Decoded decoded = decode_one(utf8);
    utf8.remove_prefix(decoded.length);
    if (!decoded.code_point) continue;
    const std::optional<uint8_t> code = fonts::cp437_from_unicode(*decoded.code_point);
    if (code && *code >= 0x20) typed.push_back(static_cast<char>(*code));
  }
  return typed;
}

}  // namespace platform::sdl
