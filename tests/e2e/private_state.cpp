// Every game the end-to-end tests start keeps its journals in a private directory: the whole test
// process gets its own XDG_STATE_HOME (and HOME), which every child inherits, tmux servers
// included.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace pinfall::e2e {
namespace {

class PrivateStateHome : public ::testing::Environment {
  public:
    void SetUp() override {
        char pattern[] = "/tmp/pinfall-e2e-home-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        setenv("HOME", dir_.c_str(), 1);
        setenv("XDG_STATE_HOME", (dir_ + "/state").c_str(), 1);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

  private:
    std::string dir_;
};

const auto* const kPrivateStateHome = ::testing::AddGlobalTestEnvironment(new PrivateStateHome);

}  // namespace
}  // namespace pinfall::e2e
