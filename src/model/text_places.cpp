// Filling the places of a message text in, and reading them back out.
#include "model/text_places.h"

namespace pinfall {

std::string fillPlace(std::string_view text, std::string_view name, std::string_view value) {
    return fillPlaces(text, Places{{std::string(name), std::string(value)}});
}

std::string fillPlaces(std::string_view text, const Places& places) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) break;
        out.append(text.substr(at, open - at));
        const auto found = places.find(text.substr(open + 1, close - open - 1));
        out.append(found != places.end() ? std::string_view(found->second)
                                         : text.substr(open, close - open + 1));
        at = close + 1;
    }
    if (at < text.size()) out.append(text.substr(at));
    return out;
}

bool matchPlaces(std::string_view pattern, std::string_view text, Places& places) {
    const std::size_t open = pattern.find('{');
    const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
    if (close == std::string_view::npos) return pattern == text;
    if (text.substr(0, open) != pattern.substr(0, open)) return false;
    text.remove_prefix(open);
    const std::string name(pattern.substr(open + 1, close - open - 1));
    const std::string_view rest = pattern.substr(close + 1);
    if (const auto known = places.find(name); known != places.end()) {
        return text.starts_with(known->second) &&
               matchPlaces(rest, text.substr(known->second.size()), places);
    }
    for (std::size_t length = 0; length <= text.size(); ++length) {
        places[name] = std::string(text.substr(0, length));
        if (matchPlaces(rest, text.substr(length), places)) return true;
    }
    places.erase(name);
    return false;
}

}  // namespace pinfall
