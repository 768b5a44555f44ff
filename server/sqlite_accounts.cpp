// Accounts and sessions in SQLite.
#include "sqlite_accounts.h"

#include <sqlite3.h>

#include <initializer_list>
#include <vector>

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
    long number(int column) { return static_cast<long>(sqlite3_column_int64(stmt, column)); }
};

// A connection to the database, closed with its owner: the account store and the run index each
// have one.
class SqliteConnection {
  protected:
    explicit SqliteConnection(sqlite3* db) : db_(db) {}
    ~SqliteConnection() { sqlite3_close(db_); }
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;
    sqlite3* db_;
};

class SqliteAccountStore : public AccountStore, private SqliteConnection {
  public:
    explicit SqliteAccountStore(sqlite3* db) : SqliteConnection(db) {}

    SignUp addAccount(const std::string& name, const std::string& passwordHash) override;
    std::optional<Account> account(const std::string& name) override;
    std::string openSession(const std::string& name, std::time_t now, long lifetime) override;
    std::optional<std::string> sessionPlayer(const std::string& token, std::time_t now) override;
    bool closeSession(const std::string& token) override;
    std::string writeProblem() const override { return problem_; }

  private:
    bool mayWrite();
    int wrote(int result);
    std::string problem_;
};

// A database file deleted or moved away while the server runs would take every later write with
// it, unseen until the next start finds an empty database: writes stop as soon as it is noticed.
bool SqliteAccountStore::mayWrite() {
    int moved = 0;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved) {
        problem_ =
            "the database file was deleted or moved while the server ran; nothing more is "
            "written to it";
        return false;
    }
    return true;
}

// Notes why a write failed (a full disk, a read-only file), or that it was stored.
int SqliteAccountStore::wrote(int result) {
    problem_ = result == SQLITE_DONE || result == SQLITE_CONSTRAINT ? "" : sqlite3_errmsg(db_);
    return result;
}

SignUp SqliteAccountStore::addAccount(const std::string& name, const std::string& passwordHash) {
    if (!mayWrite()) return SignUp::failed;
    Statement insert(db_, "INSERT INTO accounts (name, hash, created) VALUES (?, ?, ?)");
    int result = wrote(insert.bind(1, name).bind(2, passwordHash).bind(3, time(nullptr)).step());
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
    if (!mayWrite()) return {};
    std::string token = newToken();
    Statement sweep(db_, "DELETE FROM sessions WHERE expires <= ?");
    sweep.bind(1, static_cast<long long>(now)).step();
    Statement insert(db_, "INSERT INTO sessions (token, name, expires) VALUES (?, ?, ?)");
    if (wrote(insert.bind(1, storedTokenKey(token)).bind(2, name).bind(3, now + lifetime).step()) !=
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

bool SqliteAccountStore::closeSession(const std::string& token) {
    if (!mayWrite()) return false;
    Statement remove(db_, "DELETE FROM sessions WHERE token = ?");
    return wrote(remove.bind(1, storedTokenKey(token)).step()) == SQLITE_DONE;
}

class SqliteRunIndex : public FinishedRunIndex, private SqliteConnection {
  public:
    explicit SqliteRunIndex(sqlite3* db) : SqliteConnection(db) {}

    bool addRuns(const std::vector<FinishedRun>& runs) override;
    std::set<std::string> runsOf(const std::string& name) override;
    std::vector<FinishedRun> bestRuns(std::size_t most) override;
};

bool SqliteRunIndex::addRuns(const std::vector<FinishedRun>& runs) {
    // One transaction for all: a single write to the file, however many runs.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    Statement insert(db_,
                     "INSERT OR IGNORE INTO run_records (name, run, start, ending, opponent, won, "
                     "lost, tournaments, streak, keys) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    bool stored = true;
    for (const FinishedRun& run : runs) {
        insert.bind(1, run.name).bind(2, run.run).bind(3, run.start).bind(4, run.ending);
        insert.bind(5, run.opponent);
        int column = 6;
        for (long figure : {run.won, run.lost, run.tournaments, run.streak, run.keys})
            insert.bind(column++, static_cast<long long>(figure));
        stored = stored && insert.step() == SQLITE_DONE;
        sqlite3_reset(insert.stmt);
    }
    if (!stored) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::set<std::string> SqliteRunIndex::runsOf(const std::string& name) {
    std::set<std::string> runs;
    Statement select(db_, "SELECT run FROM run_records WHERE name = ?");
    select.bind(1, name);
    while (select.step() == SQLITE_ROW) runs.insert(select.text(0));
    return runs;
}

std::vector<FinishedRun> SqliteRunIndex::bestRuns(std::size_t most) {
    std::vector<std::string> opponents;
    Statement each(db_, "SELECT DISTINCT opponent FROM run_records ORDER BY opponent");
    while (each.step() == SQLITE_ROW) opponents.push_back(each.text(0));
    std::vector<FinishedRun> runs;
    for (const std::string& opponent : opponents) {
        Statement select(db_,
                         "SELECT name, run, start, ending, won, lost, tournaments, streak, keys "
                         "FROM run_records WHERE opponent = ? AND keys > 0 ORDER BY "
                         "tournaments DESC, won DESC, streak DESC, name, run LIMIT ?");
        select.bind(1, opponent).bind(2, static_cast<long long>(most));
        while (select.step() == SQLITE_ROW)
            runs.push_back({select.text(0), select.text(1), select.text(2), select.text(3),
                            select.number(4), select.number(5), select.number(6), select.number(7),
                            select.number(8), opponent});
    }
    return runs;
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

// The database file opened (created) with the write-ahead log and `schema` run; nothing, and
// `error` saying why, when it cannot be.
sqlite3* openDatabase(const std::string& path, std::initializer_list<const char*> schema,
                      std::string& error) {
    sqlite3* db = nullptr;
    // "unix-excl": the database is this process's alone while it runs, and the write-ahead log's
    // index lives in the process's memory instead of a shared "-shm" file mapped into it: a
    // mapped file that someone truncates or makes read-only kills the process with SIGBUS.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        "unix-excl") != SQLITE_OK) {
        error = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 2000);
    if (!execAll(db, {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=NORMAL"}, error) ||
        !execAll(db, schema, error)) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

}  // namespace

std::unique_ptr<AccountStore> openSqliteAccountStore(const std::string& path, std::string& error) {
    if (!startCrypto()) {
        error = "libsodium cannot start";
        return nullptr;
    }
    sqlite3* db =
        openDatabase(path,
                     {"CREATE TABLE IF NOT EXISTS accounts (name TEXT PRIMARY KEY COLLATE NOCASE, "
                      "hash TEXT NOT NULL, created INTEGER NOT NULL)",
                      "CREATE TABLE IF NOT EXISTS sessions (token TEXT PRIMARY KEY, "
                      "name TEXT NOT NULL, expires INTEGER NOT NULL)"},
                     error);
    return db ? std::make_unique<SqliteAccountStore>(db) : nullptr;
}

std::unique_ptr<FinishedRunIndex> openSqliteRunIndex(const std::string& path, std::string& error) {
    // The ranking's index lets each opponent's best be read in order, stopping at the most asked
    // for. The index of an older server, which kept no opponent, goes: the server reads every
    // summary into the new one as it starts (`RunIndexer::indexAll`), opponents and all.
    sqlite3* db = openDatabase(
        path,
        {"DROP TABLE IF EXISTS finished_runs",
         "CREATE TABLE IF NOT EXISTS run_records (name TEXT NOT NULL, run TEXT NOT NULL, "
         "start TEXT NOT NULL, ending TEXT NOT NULL, opponent TEXT NOT NULL, "
         "won INTEGER NOT NULL, lost INTEGER NOT NULL, tournaments INTEGER NOT NULL, "
         "streak INTEGER NOT NULL, keys INTEGER NOT NULL, PRIMARY KEY (name, run))",
         "CREATE INDEX IF NOT EXISTS run_records_best ON run_records "
         "(opponent, tournaments DESC, won DESC, streak DESC, name, run)"},
        error);
    return db ? std::make_unique<SqliteRunIndex>(db) : nullptr;
}

}  // namespace pinfall::server
