#pragma once
// A walk's draws fixed before it begins: a 32-byte seed, taken from a source
// the player cannot steer (the kernel's random bytes, or a server's), expanded
// by the generator named `seeded_generator_name`. Anyone holding the seed can
// expand it again and check the walk it gives.
//
// The generator, "chacha20-24": the ChaCha20 block function (RFC 8439) keyed
// by the seed, its nonce all zero and its block counter counting from 0; each
// 32-bit little-endian word of the key stream, in order, is one draw, its top
// 24 bits.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace clock_random {

inline constexpr std::string_view seeded_generator_name = "chacha20-24";

struct WalkSeed {
  std::array<uint8_t, 32> bytes{};
  bool operator==(const WalkSeed&) const = default;
};

// The seed as 64 lower-case hexadecimal digits, and back; a text of any other
// form gives nothing.
std::string seed_text(const WalkSeed& seed);
std::optional<WalkSeed> parse_seed(std::string_view text);

// The stream of one seed's draws.
struct SeededDraws {
  WalkSeed seed;
  uint32_t block = 0;                // the next block of the key stream to make
  std::array<uint32_t, 16> words{};  // the current block's words
  unsigned next = 16;                // the first word of `words` not yet drawn
};

SeededDraws start_draws(const WalkSeed& seed);

// The next draw: 24 bits, 0 to 2^24 - 1.
uint32_t next_seeded_bits(SeededDraws& draws);

// The ChaCha20 block function: the 16 words of the key stream's block
// `counter` for `key` and `nonce`.
std::array<uint32_t, 16> chacha20_block(const std::array<uint8_t, 32>& key, uint32_t counter,
                                        const std::array<uint8_t, 12>& nonce);

}  // namespace clock_random
