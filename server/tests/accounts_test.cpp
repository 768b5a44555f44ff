// Password hashes and the account stores of pinfall-server, each on a private folder, tested
// through the interface the server uses.
#include "accounts.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "sqlite_accounts.h"
#include "support/temp_dir.h"

namespace pinfall::server {
namespace {

TEST(ServerPasswords, HashRoundTrip) {
    std::string hash = hashPassword("correct horse");
    ASSERT_FALSE(hash.empty());
    // Searching backwards from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u) << hash;
    EXPECT_EQ(hash.find("correct horse"), std::string::npos);
    EXPECT_TRUE(passwordMatches(hash, "correct horse"));
    EXPECT_FALSE(passwordMatches(hash, "correct horsE"));
    EXPECT_FALSE(passwordMatches(hash, ""));
    // Equal passwords give different strings, so a password has to be checked with passwordMatches
    // and not by hashing it again and comparing.
    EXPECT_NE(hashPassword("correct horse"), hash) << "each hash has its own salt";
    EXPECT_FALSE(passwordMatches("not a hash", "correct horse"));
}

// Each kind of store, opened on a file of a private folder.
struct StoreKind {
    const char* name;
    // Both functions take the folder and choose the file name themselves, so the tests stay free
    // of any one store's layout.
    std::function<std::unique_ptr<AccountStore>(const std::string& dir, std::string& error)> open;
    std::function<std::unique_ptr<FinishedRunIndex>(const std::string& dir, std::string& error)>
        openRuns;
};

const StoreKind kStoreKinds[] = {
    {"SQLite",
     [](const std::string& dir, std::string& error) {
         return openSqliteAccountStore(dir + "/accounts.db", error);
     },
     [](const std::string& dir, std::string& error) {
         // The same file name as above puts the index and the accounts in one database, on two
         // connections.
         return openSqliteRunIndex(dir + "/accounts.db", error);
     }},
};

// GoogleTest finds this by argument lookup and prints the kind's name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const StoreKind& kind, std::ostream* out) {
    *out << kind.name;
}

class ServerAccountStore : public ::testing::TestWithParam<StoreKind> {
  protected:
    std::unique_ptr<AccountStore> open(const std::string& where) {
        std::string error;
        auto store = GetParam().open(where, error);
        // The ASSERT macros return without a value and cannot be used in a function that returns
        // one. A failure is only recorded here, so each caller has to check the pointer before
        // using it.
        EXPECT_TRUE(store) << error;
        return store;
    }
    test::TempDir temp;
    // Members are initialised in the order they are declared, so the temporary folder has to stand
    // above the path taken from it.
    std::string dir = temp.path();
};

// The SQLite store's own faults, on its file in a private folder.
class ServerSqliteAccounts : public ::testing::Test {
  protected:
    std::unique_ptr<AccountStore> open() {
        std::string error;
        auto store = openSqliteAccountStore(dir + "/accounts.db", error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    test::TempDir temp;
    std::string dir = temp.path();
};

TEST_P(ServerAccountStore, NamesAreUniqueWithoutRegardToCase) {
    auto store = open(dir);
    ASSERT_TRUE(store);
    EXPECT_EQ(store->addAccount("Ann", "h1"), SignUp::created);
    // The second sign-up must also leave the first untouched: the lookup below still finds the
    // spelling "Ann" and the hash "h1".
    EXPECT_EQ(store->addAccount("ann", "h2"), SignUp::nameTaken);
    auto account = store->account("ANN");
    ASSERT_TRUE(account);
    EXPECT_EQ(account->name, "Ann");
    EXPECT_EQ(account->passwordHash, "h1");
    EXPECT_FALSE(store->account("bob"));
}

TEST_P(ServerAccountStore, SessionsLastTheirLifetimeSurviveReopeningAndEndOnSignOut) {
    std::string token;
    {
        // This store is destroyed at the end of the block, so the one opened after it can know the
        // token only from the file.
        auto store = open(dir);
        ASSERT_TRUE(store);
        store->addAccount("ann", "h");
        token = store->openSession("ann", 1000, 60);
        ASSERT_EQ(token.size(), 64u);
        // Same player, same time and same lifetime, yet another token: it cannot be derived from
        // these alone.
        EXPECT_NE(store->openSession("ann", 1000, 60), token);
    }
    auto store = open(dir);
    ASSERT_TRUE(store);
    // Opened at 1000 for 60 seconds, the session holds through 1059 and is over at 1060, so the
    // end itself is excluded.
    EXPECT_EQ(store->sessionPlayer(token, 1059), "ann");
    EXPECT_FALSE(store->sessionPlayer(token, 1060)) << "expired";
    EXPECT_FALSE(store->sessionPlayer(std::string(64, '0'), 1000));
    store->closeSession(token);
    // The time 1001 lies well within the lifetime, so only the sign-out can have ended the
    // session.
    EXPECT_FALSE(store->sessionPlayer(token, 1001));
}

TEST_P(ServerAccountStore, TokensAreStoredOnlyAsTheirHash) {
    std::string token;
    {
        auto store = open(dir);
        ASSERT_TRUE(store);
        token = store->openSession("ann", 1000, 60);
    }
    // Every file in the folder is searched, not just the database, so a token left in a side file
    // such as the log would be found too.
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        std::string bytes = test::readWholeFile(entry.path());
        EXPECT_EQ(bytes.find(token), std::string::npos) << entry.path();
    }
}

TEST_P(ServerAccountStore, AnUnwritablePlaceIsReported) {
    std::string error;
    // The folder "missing" is not created, so the database file has no parent to be created in.
    EXPECT_FALSE(GetParam().open(dir + "/missing", error));
    EXPECT_FALSE(error.empty());
}

TEST_P(ServerAccountStore, FinishedRunsAreKeptOnceAndTheBestReadInOrder) {
    // This connection stays open to the end of the test, so the index is written and read while
    // another one holds the same file.
    auto accounts = open(dir);  // beside the accounts, in the same place
    std::string error;
    auto index = GetParam().openRuns(dir, error);
    ASSERT_TRUE(index) << error;
    // name, run, start, ending, won, lost, tournaments, streak, keys
    const FinishedRun ann1{"ann", "1.journal", "T1", "loss", 5, 1, 1, 4, 90};
    const FinishedRun ann2{"ann", "2.journal", "T2", "exit", 5, 0, 1, 5, 70};
    const FinishedRun bob3{"bob", "3.journal", "T3", "loss", 1, 2, 2, 1, 9};
    const FinishedRun bob4{"bob", "4.journal", "T4", "loss", 1, 2, 2, 1, 9};
    const FinishedRun empty{"dee", "5.journal", "T5", "abandoned", 0, 0, 0, 0, 0};
    EXPECT_TRUE(index->addRuns({ann1, bob4, ann2, empty}));
    // Name and run are those of ann1, which identify a run. Had the record been replaced, its 9
    // tournaments would put it first in the list below.
    FinishedRun changed = ann1;
    changed.tournaments = 9;
    EXPECT_TRUE(index->addRuns({bob3, changed})) << "a run already kept stays as it was";
    // Bob's 2 tournaments beat Ann's 1 in spite of her 5 wins. Ann's runs tie on tournaments and
    // wins, so the streak of 5 goes before the 4. Bob's two have equal figures and come out as T3,
    // then T4, although T4 was added first. The run with no keys is left out.
    EXPECT_EQ(index->bestRuns(10), (std::vector<FinishedRun>{bob3, bob4, ann2, ann1}));
    EXPECT_EQ(index->bestRuns(2), (std::vector<FinishedRun>{bob3, bob4}));
    EXPECT_EQ(index->runsOf("ann"), (std::set<std::string>{"1.journal", "2.journal"}));
    EXPECT_TRUE(index->runsOf("cy").empty());
    EXPECT_TRUE(index->addRuns({}));
    // The old connection is closed before the new one opens, so the last check reads what the file
    // kept.
    index.reset();
    index = GetParam().openRuns(dir, error);
    ASSERT_TRUE(index) << error;
    EXPECT_EQ(index->bestRuns(1), (std::vector<FinishedRun>{bob3})) << "kept across opening";
}

// The database file deleted, or moved away and replaced, under a running server: its writes would
// go to a file no later start opens, so every write is refused and says why; what it stored is
// still read.
TEST_F(ServerSqliteAccounts, ADatabaseFileGoneWhileOpenRefusesWrites) {
    // The first way leaves nothing at the path, the second an empty file of the same name, so a
    // store that only looked whether the file exists would miss the second.
    const std::function<void(const std::string&)> ways[] = {
        [](const std::string& path) { std::filesystem::remove(path); },
        [](const std::string& path) {
            std::filesystem::rename(path, path + ".old");
            std::ofstream(path) << "";
        },
    };
    for (const auto& takeAway : ways) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        auto store = open();
        ASSERT_TRUE(store);
        ASSERT_EQ(store->addAccount("ann", "h"), SignUp::created);
        std::string token = store->openSession("ann", 1000, 60);
        EXPECT_EQ(store->writeProblem(), "");
        takeAway(dir + "/accounts.db");
        // The name is free, so the refusal has to be told apart from nameTaken.
        EXPECT_EQ(store->addAccount("bob", "h"), SignUp::failed);
        EXPECT_NE(store->writeProblem().find("deleted or moved"), std::string::npos)
            << store->writeProblem();
        // An empty token is how openSession reports that no session was stored.
        EXPECT_EQ(store->openSession("ann", 1000, 60), "");
        EXPECT_FALSE(store->closeSession(token));
        // On POSIX systems an open file outlives its name, so the connection can still read the
        // old contents.
        EXPECT_EQ(store->account("ann")->name, "ann");
        EXPECT_EQ(store->sessionPlayer(token, 1001), "ann");
    }
}

// The write-ahead log's index was a file mapped into the server: truncated or swapped for a
// read-only one under it, the next write died of SIGBUS. Whatever lies at that name now, the store
// goes on.
TEST_F(ServerSqliteAccounts, APlantedSharedMemoryFileIsNoHarm) {
    const std::function<void(const std::string&)> plants[] = {
        [](const std::string& shm) { std::ofstream(shm, std::ios::trunc) << ""; },
        [](const std::string& shm) {
            std::filesystem::remove(shm);
            std::ofstream(shm) << "";
            chmod(shm.c_str(), 0444);
        },
    };
    for (const auto& plant : plants) {
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        // The block runs in a child process, so a deadly signal there fails this check and does
        // not end the whole test program. It also leaves through std::exit, which does not destroy
        // local variables: the store is never closed, and the next start has to find bob in what
        // was already written.
        EXPECT_EXIT(
            {
                auto store = open();
                store->addAccount("ann", "h");
                plant(dir + "/accounts.db-shm");
                bool stored = store->addAccount("bob", "h") == SignUp::created &&
                              store->openSession("bob", 1000, 60).size() == 64 &&
                              store->account("ann");
                std::exit(stored ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "");
        auto store = open();
        ASSERT_TRUE(store);
        EXPECT_TRUE(store->account("bob")) << "stored for the next start";
    }
}

// The name becomes part of each test's name, where GoogleTest takes only letters, digits and
// underscores; a new kind must be named accordingly.
INSTANTIATE_TEST_SUITE_P(Stores, ServerAccountStore, ::testing::ValuesIn(kStoreKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pinfall::server
