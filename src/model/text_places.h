// The places of a message text: {name} stands for a word filled in where the text is said.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace pinfall {

using Places = std::map<std::string, std::string, std::less<>>;

// `text` with every {name} replaced by `value`.
std::string fillPlace(std::string_view text, std::string_view name, std::string_view value);

// `text` with every {name} that `places` holds replaced by its value; the others stay as written.
std::string fillPlaces(std::string_view text, const Places& places);

}  // namespace pinfall
