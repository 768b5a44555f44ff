// The accounts and sessions of pinfall-server behind one small interface, so that the server does
// not care where they are kept (one SQLite file on one host, a shared database on several), and
// the password hashing (Argon2id) and session tokens every store shares. Passwords are never
// stored; session tokens are stored only as their hash, so a copy of the store signs nobody in.
#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace pinfall::server {

// Argon2id with libsodium's interactive limits; empty when memory for it cannot be had. Slow on
// purpose (tens of milliseconds): call it away from the event loop.
std::string hashPassword(const std::string& password);
bool passwordMatches(const std::string& hash, const std::string& password);

// 256 random bits as 64 lower-case hex digits.
std::string newToken();

// The form a store keeps a session token in: its BLAKE2b hash as 64 hex digits.
std::string storedTokenKey(const std::string& token);

// Makes libsodium ready; false when it cannot start. Every store calls it before it opens.
bool startCrypto();

enum class SignUp { created, nameTaken, failed };

struct Account {
    std::string name;  // as it was signed up
    std::string passwordHash;
};

// What the server asks of the place accounts and sessions are kept. Calls come from the event
// loop only, one at a time.
class AccountStore {
  public:
    virtual ~AccountStore() = default;

    // Names are unique without regard to case: "Ann" and "ann" are one player.
    virtual SignUp addAccount(const std::string& name, const std::string& passwordHash) = 0;
    // The account of a name in any case.
    virtual std::optional<Account> account(const std::string& name) = 0;

    // A new session for the player, valid for `lifetime` seconds; returns its token (empty when
    // it cannot be stored).
    virtual std::string openSession(const std::string& name, std::time_t now, long lifetime) = 0;
    // The player a valid, unexpired token belongs to.
    virtual std::optional<std::string> sessionPlayer(const std::string& token, std::time_t now) = 0;
    virtual void closeSession(const std::string& token) = 0;
};

}  // namespace pinfall::server
