// Filling the places of a message text in.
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
        // A missing opening brace hands npos on to close, so the one test below ends the loop for
        // either missing brace.
        const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) break;
        out.append(text.substr(at, open - at));
        const auto found = places.find(text.substr(open + 1, close - open - 1));
        // A filled-in value is not searched again, so braces inside it stay as they are.
        out.append(found != places.end() ? std::string_view(found->second)
                                         : text.substr(open, close - open + 1));
        at = close + 1;
    }
    // Text after the last place, including an opening brace never closed, is copied unchanged.
    if (at < text.size()) out.append(text.substr(at));
    return out;
}

}  // namespace pinfall
