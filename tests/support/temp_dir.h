// A private directory under /tmp for one test, removed with everything in it afterwards.
#pragma once

#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace pinfall::test {

// Journals flush to disk at every turn end; tests that play thousands of turns and do not test
// the flushing itself keep their files in memory when the machine has a memory file system.
inline std::string memoryOrTmp() {
    return std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
}

class TempDir {
  public:
    explicit TempDir(const std::string& base = "/tmp") {
        std::string pattern = base + "/pinfall-test-XXXXXX";
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        // A test may have taken permissions away; give them back so everything can go.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
            chmod(entry.path().c_str(), 0700);
        }
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

  private:
    std::string path_;
};

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void writeWholeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

}  // namespace pinfall::test
