#pragma once
// SHA-256 (OpenSSL's), as lower-case hexadecimal digits: the hash of the
// game log's chain and of the published player ids.

#include <string>
#include <string_view>

namespace server {

// The 64 hexadecimal digits of the SHA-256 hash of `bytes`.
std::string sha256_hex(std::string_view bytes);

}  // namespace server
