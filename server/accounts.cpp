// Accounts and sessions in SQLite; Argon2id password hashes and random tokens from libsodium.
#include "accounts.h"

#include <sodium.h>
#include <sqlite3.h>

#include <array>

namespace pinfall::server {

namespace {

std::string hex(const unsigned char* bytes, std::size_t size) {
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, size);
    out.pop_back();
    return out;
}

// The stored form of a token: its BLAKE2b hash.
std::string tokenKey(const std::string& token) {
    std::array<unsigned char, 32> digest{};
    crypto_generichash(digest.data(), digest.size(),
                       reinterpret_cast<const unsigned char*>(token.data()), token.size(), nullptr,
                       0);
    return hex(digest.data(), digest.size());
}

// One prepared statement, finalized when it goes out of scope.
struct Statement {
    sqlite3_stmt* stmt = nullptr;
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr); }
    ~Statement() { sqlite3_finalize(stmt); }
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

}  // namespace

std::string hashPassword(const std::string& password) {
    std::array<char, crypto_pwhash_STRBYTES> out{};
    if (crypto_pwhash_str(out.data(), password.data(), password.size(),
                          crypto_pwhash_OPSLIMIT_INTERACTIVE,
                          crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return out.data();
}

bool passwordMatches(const std::string& hash, const std::string& password) {
    return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::string newToken() {
    std::array<unsigned char, 32> bytes{};
    randombytes_buf(bytes.data(), bytes.size());
    return hex(bytes.data(), bytes.size());
}

AccountStore::AccountStore(const std::string& path) {
    if (sodium_init() < 0) {
        error_ = "libsodium cannot start";
        return;
    }
    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    sqlite3_busy_timeout(db_, 2000);
    if (!exec("PRAGMA journal_mode=WAL") || !exec("PRAGMA synchronous=NORMAL") ||
        !exec("CREATE TABLE IF NOT EXISTS accounts (name TEXT PRIMARY KEY COLLATE NOCASE, "
              "hash TEXT NOT NULL, created INTEGER NOT NULL)") ||
        !exec("CREATE TABLE IF NOT EXISTS sessions (token TEXT PRIMARY KEY, "
              "name TEXT NOT NULL, expires INTEGER NOT NULL)")) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

AccountStore::~AccountStore() {
    sqlite3_close(db_);
}

bool AccountStore::exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    error_ = message ? message : "sqlite error";
    sqlite3_free(message);
    return false;
}

SignUp AccountStore::addAccount(const std::string& name, const std::string& passwordHash) {
    Statement insert(db_, "INSERT INTO accounts (name, hash, created) VALUES (?, ?, ?)");
    int result = insert.bind(1, name).bind(2, passwordHash).bind(3, time(nullptr)).step();
    if (result == SQLITE_DONE) return SignUp::created;
    return result == SQLITE_CONSTRAINT ? SignUp::nameTaken : SignUp::failed;
}

std::optional<AccountStore::Account> AccountStore::account(const std::string& name) {
    Statement select(db_, "SELECT name, hash FROM accounts WHERE name = ?");
    if (select.bind(1, name).step() != SQLITE_ROW) return std::nullopt;
    return Account{select.text(0), select.text(1)};
}

std::string AccountStore::openSession(const std::string& name, std::time_t now, long lifetime) {
    std::string token = newToken();
    Statement sweep(db_, "DELETE FROM sessions WHERE expires <= ?");
    sweep.bind(1, static_cast<long long>(now)).step();
    Statement insert(db_, "INSERT INTO sessions (token, name, expires) VALUES (?, ?, ?)");
    if (insert.bind(1, tokenKey(token)).bind(2, name).bind(3, now + lifetime).step() != SQLITE_DONE)
        return {};
    return token;
}

std::optional<std::string> AccountStore::sessionPlayer(const std::string& token, std::time_t now) {
    Statement select(db_, "SELECT name FROM sessions WHERE token = ? AND expires > ?");
    if (select.bind(1, tokenKey(token)).bind(2, static_cast<long long>(now)).step() != SQLITE_ROW)
        return std::nullopt;
    return select.text(0);
}

void AccountStore::closeSession(const std::string& token) {
    Statement remove(db_, "DELETE FROM sessions WHERE token = ?");
    remove.bind(1, tokenKey(token)).step();
}

}  // namespace pinfall::server
