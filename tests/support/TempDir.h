#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// A fresh directory that becomes the working directory for the test's life,
// since the game reads and writes files relative to it.
class TempDir {
  public:
    TempDir() {
        char pattern[] = "/tmp/dezzaro-test-XXXXXX";
        path_ = mkdtemp(pattern);
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~TempDir() {
        std::filesystem::current_path(previous_);
        std::filesystem::remove_all(path_);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
    std::filesystem::path previous_;
};
