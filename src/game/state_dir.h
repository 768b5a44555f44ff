// The state directory, where the journals live: finding and creating it, and moving files in it
// without ever replacing one.
#pragma once

#include <optional>
#include <string>

namespace pinfall {

// $XDG_STATE_HOME/pinfall, or ~/.local/state/pinfall; empty when no home is known.
std::string defaultStateDir();

// Creates the directory and any missing parent with mode 0700. Returns why it cannot be used, as
// a clause ("cannot create /x: Permission denied"), or an empty text.
std::string makeStateDir(const std::string& dir);

// Renames `from` to `to`; when `to` is taken, to `to`-1, `to`-2 and so on. Never replaces a file.
// Returns the path it went to, or an empty text when it could not be moved.
std::string moveWithoutReplacing(const std::string& from, const std::string& to);

// The process holding a lock on the file open at `fd`, as the kernel lists the locks; none when
// the list cannot be read or names no process.
std::optional<long> lockHolder(int fd);

// The last part of a path.
std::string fileName(const std::string& path);

}  // namespace pinfall
