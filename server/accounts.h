// The accounts and sessions of pinfall-server in one SQLite file (write-ahead log), and the
// password hashing (Argon2id). Passwords are never stored; session tokens are stored only as
// their hash, so a copy of the file signs nobody in.
#pragma once

#include <ctime>
#include <optional>
#include <string>

struct sqlite3;

namespace pinfall::server {

// Argon2id with libsodium's interactive limits; empty when memory for it cannot be had. Slow on
// purpose (tens of milliseconds): call it away from the event loop.
std::string hashPassword(const std::string& password);
bool passwordMatches(const std::string& hash, const std::string& password);

// 256 random bits as 64 lower-case hex digits.
std::string newToken();

enum class SignUp { created, nameTaken, failed };

class AccountStore {
  public:
    // Opens (creating) the database file; `error` says why when it cannot.
    explicit AccountStore(const std::string& path);
    ~AccountStore();
    AccountStore(const AccountStore&) = delete;
    AccountStore& operator=(const AccountStore&) = delete;

    bool ok() const { return db_ != nullptr; }
    const std::string& error() const { return error_; }

    // Names are unique without regard to case: "Ann" and "ann" are one player.
    SignUp addAccount(const std::string& name, const std::string& passwordHash);
    // The name as it was signed up and its password hash.
    struct Account {
        std::string name;
        std::string passwordHash;
    };
    std::optional<Account> account(const std::string& name);

    // A new session for the player, valid for `lifetime` seconds; returns its token.
    std::string openSession(const std::string& name, std::time_t now, long lifetime);
    // The player a valid, unexpired token belongs to.
    std::optional<std::string> sessionPlayer(const std::string& token, std::time_t now);
    void closeSession(const std::string& token);

  private:
    bool exec(const char* sql);
    sqlite3* db_ = nullptr;
    std::string error_;
};

}  // namespace pinfall::server
