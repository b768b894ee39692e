/*
 * Makes a uniquely named directory for a test and removes it again, and reads whole files. The
 * constructor tries random names until one can be created; the destructor clears up without ever
 * reporting an error.
 */
#include "tests/support/temporary_directory.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>

namespace test_support {

TemporaryDirectory::TemporaryDirectory(const std::string& prefix) {
  std::random_device entropy;
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::filesystem::path candidate =
        base / (prefix + "_" + std::to_string(entropy() % 1'000'000'000));
    std::error_code error;
    // False for a name already taken as well as for a failure, so both lead to another attempt, up
    // to 100.
    if (std::filesystem::create_directory(candidate, error)) {
      std::filesystem::permissions(candidate, std::filesystem::perms::owner_all, error);
      path_ = candidate.generic_string();
      return;
    }
  }
  throw std::runtime_error("no temporary directory could be made");
}

TemporaryDirectory::~TemporaryDirectory() {
  // A test may have taken the owner's write permission away.
  std::error_code ignored;
  // The error_code overloads keep filesystem errors from being thrown out of the destructor.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, ignored);
  std::filesystem::remove_all(path_, ignored);
}

std::string file_text(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace test_support
