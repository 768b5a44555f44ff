// The accounts and sessions of pinfall-server, and the index of finished runs the records come
// from, behind small interfaces, so that the server does not care where they are kept (one SQLite
// file on one host, a shared database on several); and the password hashing (Argon2id) and session
// tokens every store shares. Passwords are never
// stored; session tokens are stored only as their hash, so a copy of the store signs nobody in.
#pragma once

#include <cstddef>
#include <ctime>
#include <optional>
#include <set>
#include <string>
#include <vector>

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
    // False when the session's end cannot be stored.
    virtual bool closeSession(const std::string& token) = 0;

    // Why the last write was refused, in words for the log (a full disk, a database deleted while
    // the server runs); empty when it was stored.
    virtual std::string writeProblem() const = 0;
};

// A finished run as the records list it: whose it is, its journal's file name in the player's
// runs/, and the figures of the summary beside it, with the opponent it faced.
struct FinishedRun {
    std::string name;
    std::string run;
    std::string start;
    std::string ending;
    long won = 0;
    long lost = 0;
    long tournaments = 0;
    long streak = 0;
    long keys = 0;
    std::string opponent = "classic";
    bool operator==(const FinishedRun&) const = default;
};

// The finished runs of every player, kept in the accounts' database as the runs end, so that the
// best are read without looking at the others. Calls come from one thread at a time (the
// server's file worker).
class FinishedRunIndex {
  public:
    virtual ~FinishedRunIndex() = default;

    // Adds the runs; one already there (the same name and run) stays as it is. False when they
    // cannot be stored.
    virtual bool addRuns(const std::vector<FinishedRun>& runs) = 0;
    // The runs of the player already there, by run.
    virtual std::set<std::string> runsOf(const std::string& name) = 0;
    // The `most` best runs against each opponent, one opponent's after another's in the order of
    // their names, so that the figures of different opponents are never ranked together: most
    // tournaments, then wins, then streak (then name and run); runs that ended before their first
    // move (no key) are not among them.
    virtual std::vector<FinishedRun> bestRuns(std::size_t most) = 0;
};

}  // namespace pinfall::server
