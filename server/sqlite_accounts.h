// The account store of one host: accounts, sessions and the index of finished runs in one SQLite
// file with the write-ahead log.
#pragma once

#include <memory>
#include <string>

#include "accounts.h"

namespace pinfall::server {

// Opens (creating) the database file; nothing, and `error` saying why, when it cannot.
std::unique_ptr<AccountStore> openSqliteAccountStore(const std::string& path, std::string& error);

// The index of finished runs in the same file, on a connection of its own (for the thread that
// keeps it).
std::unique_ptr<FinishedRunIndex> openSqliteRunIndex(const std::string& path, std::string& error);

}  // namespace pinfall::server
