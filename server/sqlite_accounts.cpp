// Accounts and sessions in SQLite.
#include "sqlite_accounts.h"

#include <sqlite3.h>

#include <initializer_list>

namespace pinfall::server {

namespace {

// One prepared statement, finalized when it goes out of scope.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement& bind(int index, const std::string& text) {
        sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                          SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bind(int index, long long number) {
        sqlite3_bind_int64(stmt, index, number);
        return *this;
    }
    int step() { return stmt ? sqlite3_step(stmt) : SQLITE_ERROR; }
    std::string text(int column) {
        auto* value = sqlite3_column_text(stmt, column);
        return value ? reinterpret_cast<const char*>(value) : "";
    }
};

class SqliteAccountStore : public AccountStore {
  public:
    explicit SqliteAccountStore(sqlite3* db) : db_(db) {}
    ~SqliteAccountStore() override { sqlite3_close(db_); }
    SqliteAccountStore(const SqliteAccountStore&) = delete;
    SqliteAccountStore& operator=(const SqliteAccountStore&) = delete;

    SignUp addAccount(const std::string& name, const std::string& passwordHash) override;
    std::optional<Account> account(const std::string& name) override;
    std::string openSession(const std::string& name, std::time_t now, long lifetime) override;
    std::optional<std::string> sessionPlayer(const std::string& token, std::time_t now) override;
    void closeSession(const std::string& token) override;

  private:
    sqlite3* db_;
};

SignUp SqliteAccountStore::addAccount(const std::string& name, const std::string& passwordHash) {
    Statement insert(db_, "INSERT INTO accounts (name, hash, created) VALUES (?, ?, ?)");
    int result = insert.bind(1, name).bind(2, passwordHash).bind(3, time(nullptr)).step();
    if (result == SQLITE_DONE) return SignUp::created;
    return result == SQLITE_CONSTRAINT ? SignUp::nameTaken : SignUp::failed;
}

std::optional<Account> SqliteAccountStore::account(const std::string& name) {
    Statement select(db_, "SELECT name, hash FROM accounts WHERE name = ?");
    if (select.bind(1, name).step() != SQLITE_ROW) return std::nullopt;
    return Account{select.text(0), select.text(1)};
}

std::string SqliteAccountStore::openSession(const std::string& name, std::time_t now,
                                            long lifetime) {
    std::string token = newToken();
    Statement sweep(db_, "DELETE FROM sessions WHERE expires <= ?");
    sweep.bind(1, static_cast<long long>(now)).step();
    Statement insert(db_, "INSERT INTO sessions (token, name, expires) VALUES (?, ?, ?)");
    if (insert.bind(1, storedTokenKey(token)).bind(2, name).bind(3, now + lifetime).step() !=
        SQLITE_DONE)
        return {};
    return token;
}

std::optional<std::string> SqliteAccountStore::sessionPlayer(const std::string& token,
                                                             std::time_t now) {
    Statement select(db_, "SELECT name FROM sessions WHERE token = ? AND expires > ?");
    if (select.bind(1, storedTokenKey(token)).bind(2, static_cast<long long>(now)).step() !=
        SQLITE_ROW)
        return std::nullopt;
    return select.text(0);
}

void SqliteAccountStore::closeSession(const std::string& token) {
    Statement remove(db_, "DELETE FROM sessions WHERE token = ?");
    remove.bind(1, storedTokenKey(token)).step();
}

// Runs each statement; the first failure's message in `error`.
bool execAll(sqlite3* db, std::initializer_list<const char*> statements, std::string& error) {
    for (const char* sql : statements) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) continue;
        error = message ? message : "sqlite error";
        sqlite3_free(message);
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<AccountStore> openSqliteAccountStore(const std::string& path, std::string& error) {
    if (!startCrypto()) {
        error = "libsodium cannot start";
        return nullptr;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    if (!execAll(db,
                 {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL",
                  "CREATE TABLE IF NOT EXISTS accounts (name TEXT PRIMARY KEY COLLATE NOCASE, "
                  "hash TEXT NOT NULL, created INTEGER NOT NULL)",
                  "CREATE TABLE IF NOT EXISTS sessions (token TEXT PRIMARY KEY, "
                  "name TEXT NOT NULL, expires INTEGER NOT NULL)"},
                 error)) {
        sqlite3_close(db);
        return nullptr;
    }
    return std::make_unique<SqliteAccountStore>(db);
}

}  // namespace pinfall::server
