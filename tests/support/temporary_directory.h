#pragma once
// A fresh directory in the system's temporary directory for one test,
// removed with everything in it when the test is done; and reading a file
// whole.

#include <string>

namespace test_support {

class TemporaryDirectory {
 public:
  explicit TemporaryDirectory(const std::string& prefix);  // throws when none can be made
  ~TemporaryDirectory();
  TemporaryDirectory(const TemporaryDirectory&) = delete;
  TemporaryDirectory& operator=(const TemporaryDirectory&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The file's bytes; empty when it cannot be read.
std::string file_text(const std::string& path);

}  // namespace test_support
