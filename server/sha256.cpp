/*
 * Asks OpenSSL for the digest in one call, then spells it out as text.
 */
#include "server/sha256.h"

#include <openssl/evp.h>

#include <array>
#include <new>

namespace server {

std::string sha256_hex(std::string_view bytes) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  // EVP_Digest fails only when OpenSSL cannot allocate its context.
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
    throw std::bad_alloc();
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * length);
  // Each byte gives two digits, the high half first: 0xa7 becomes "a7", and 0x05 keeps its zero as
  // "05".
  for (unsigned int i = 0; i < length; ++i) {
    text += digits[digest[i] >> 4];
    text += digits[digest[i] & 15];
  }
  return text;
}

}  // namespace server
