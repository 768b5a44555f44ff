// Password hashes and the account and session store of pinfall-server, on a private file.
#include "accounts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace pinfall::server {
namespace {

TEST(ServerPasswords, HashRoundTrip) {
    std::string hash = hashPassword("correct horse");
    ASSERT_FALSE(hash.empty());
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_EQ(hash.find("correct horse"), std::string::npos);
    EXPECT_TRUE(passwordMatches(hash, "correct horse"));
    EXPECT_FALSE(passwordMatches(hash, "correct horsE"));
    EXPECT_FALSE(passwordMatches(hash, ""));
    EXPECT_NE(hashPassword("correct horse"), hash) << "each hash has its own salt";
    EXPECT_FALSE(passwordMatches("not a hash", "correct horse"));
}

class AccountStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char pattern[] = "/tmp/pinfall-accounts-XXXXXX";
        dir = mkdtemp(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string dir;
};

TEST_F(AccountStoreTest, NamesAreUniqueWithoutRegardToCase) {
    AccountStore store(dir + "/accounts.db");
    ASSERT_TRUE(store.ok()) << store.error();
    EXPECT_EQ(store.addAccount("Ann", "h1"), SignUp::created);
    EXPECT_EQ(store.addAccount("ann", "h2"), SignUp::nameTaken);
    auto account = store.account("ANN");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->name, "Ann");
    EXPECT_EQ(account->passwordHash, "h1");
    EXPECT_FALSE(store.account("bob"));
}

TEST_F(AccountStoreTest, SessionsLastTheirLifetimeSurviveReopeningAndEndOnSignOut) {
    std::string token;
    {
        AccountStore store(dir + "/accounts.db");
        store.addAccount("ann", "h");
        token = store.openSession("ann", 1000, 60);
        ASSERT_EQ(token.size(), 64u);
        EXPECT_NE(store.openSession("ann", 1000, 60), token);
    }
    AccountStore store(dir + "/accounts.db");
    EXPECT_EQ(store.sessionPlayer(token, 1059), "ann");
    EXPECT_FALSE(store.sessionPlayer(token, 1060)) << "expired";
    EXPECT_FALSE(store.sessionPlayer(std::string(64, '0'), 1000));
    store.closeSession(token);
    EXPECT_FALSE(store.sessionPlayer(token, 1001));
}

TEST_F(AccountStoreTest, TokensAreStoredOnlyAsTheirHash) {
    std::string token;
    {
        AccountStore store(dir + "/accounts.db");
        token = store.openSession("ann", 1000, 60);
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(bytes.find(token), std::string::npos) << entry.path();
    }
}

TEST_F(AccountStoreTest, AnUnwritablePlaceIsReported) {
    AccountStore store(dir + "/missing/accounts.db");
    EXPECT_FALSE(store.ok());
    EXPECT_FALSE(store.error().empty());
}

}  // namespace
}  // namespace pinfall::server
