/*
 * Expands a 32-byte seed into a stream of 24-bit draws and turns seeds into hexadecimal text and
 * back. start_draws only stores the seed; the first next_seeded_bits finds the words used up and
 * makes block 0. The position lives in the SeededDraws passed by reference, so a copy would draw
 * the same values again.
 */
#include "services/clock_random/seeded_draws.h"

namespace clock_random {
namespace {

uint32_t rotate_left(uint32_t value, int bits) {
  // `bits` must be 1 to 31: at 0 the right shift would be by 32, which is undefined for a 32-bit
  // value.
  return (value << bits) | (value >> (32 - bits));
}

// Inlined: a walk expands some 2,500 blocks.
[[gnu::always_inline]] inline void quarter_round(std::array<uint32_t, 16>& x, int a, int b, int c,
                                                 int d) {
  x[a] += x[b];
  x[d] = rotate_left(x[d] ^ x[a], 16);
  x[c] += x[d];
  x[b] = rotate_left(x[b] ^ x[c], 12);
  x[a] += x[b];
  x[d] = rotate_left(x[d] ^ x[a], 8);
  x[c] += x[d];
  x[b] = rotate_left(x[b] ^ x[c], 7);
}

uint32_t little_endian_word(const uint8_t* bytes) {
  // Put together byte by byte, so the word is the same whatever the host's byte order.
  return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
         uint32_t{bytes[3]} << 24;
}

// Each byte's value as a lower-case hexadecimal digit, or -1; a table, since
// a record's reader parses a seed a line.
constexpr std::array<int8_t, 256> hex_digit_values = [] {
  std::array<int8_t, 256> values{};
  values.fill(-1);
  for (int digit = 0; digit < 10; ++digit) values['0' + digit] = static_cast<int8_t>(digit);
  for (int digit = 0; digit < 6; ++digit) values['a' + digit] = static_cast<int8_t>(10 + digit);
  return values;
}();

int hex_digit_value(char digit) {
  // Where char is signed, a byte from 0x80 up would index below the table without the cast.
  return hex_digit_values[static_cast<unsigned char>(digit)];
}

constexpr std::array<uint8_t, 12> zero_nonce{};

}  // namespace

std::array<uint32_t, 16> chacha20_block(const std::array<uint8_t, 32>& key, uint32_t counter,
                                        const std::array<uint8_t, 12>& nonce) {
  std::array<uint32_t, 16> state{0x61707865, 0x3320646e, 0x79622d32, 0x6b206574};
  for (int i = 0; i < 8; ++i) state[4 + i] = little_endian_word(key.data() + 4 * i);
  state[12] = counter;
  for (int i = 0; i < 3; ++i) state[13 + i] = little_endian_word(nonce.data() + 4 * i);
  std::array<uint32_t, 16> x = state;
  for (int round = 0; round < 10; ++round) {
    // Four quarter rounds mix the columns, the next four the diagonals; ten passes make ChaCha20's
    // 20 rounds.
    quarter_round(x, 0, 4, 8, 12);
    quarter_round(x, 1, 5, 9, 13);
    quarter_round(x, 2, 6, 10, 14);
    quarter_round(x, 3, 7, 11, 15);
    quarter_round(x, 0, 5, 10, 15);
    quarter_round(x, 1, 6, 11, 12);
    quarter_round(x, 2, 7, 8, 13);
    quarter_round(x, 3, 4, 9, 14);
  }
  // The rounds alone can be run backwards; adding the input state stops the block from giving back
  // its key.
  for (int i = 0; i < 16; ++i) x[i] += state[i];
  return x;
}

std::string seed_text(const WalkSeed& seed) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * seed.bytes.size());
  for (const uint8_t byte : seed.bytes) {
    text.push_back(digits[byte >> 4]);
    text.push_back(digits[byte & 0xF]);
  }
  return text;
}

std::optional<WalkSeed> parse_seed(std::string_view text) {
  WalkSeed seed;
  if (text.size() != 2 * seed.bytes.size()) return std::nullopt;
  for (size_t i = 0; i < seed.bytes.size(); ++i) {
    const int high = hex_digit_value(text[2 * i]);
    const int low = hex_digit_value(text[2 * i + 1]);
    // Tested before the digits are joined, since -1 would spoil the byte. "3f" gives 3 << 4 | 15 =
    // 63.
    if (high < 0 || low < 0) return std::nullopt;
    seed.bytes[i] = static_cast<uint8_t>(high << 4 | low);
  }
  return seed;
}

SeededDraws start_draws(const WalkSeed& seed) {
  SeededDraws draws;
  draws.seed = seed;
  return draws;
}

uint32_t next_seeded_bits(SeededDraws& draws) {
  if (draws.next == draws.words.size()) {
    // The counter moves on after use: draws 1 to 16 come from block 0, draw 17 is the first word
    // of block 1.
    draws.words = chacha20_block(draws.seed.bytes, draws.block++, zero_nonce);
    draws.next = 0;
  }
  return draws.words[draws.next++] >> 8;
}

}  // namespace clock_random
