// The state directory, where the journals live: where it is and creating it.
#pragma once

#include <string>

namespace pinfall {

// $XDG_STATE_HOME/pinfall, or ~/.local/state/pinfall; empty when no home is known.
std::string defaultStateDir();

// Creates the directory and any missing parent with mode 0700. Returns why it cannot be used, as
// a clause ("cannot create /x: Permission denied"), or an empty text.
std::string makeStateDir(const std::string& dir);

}  // namespace pinfall
