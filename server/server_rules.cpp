// Names, bounds, sign-in rate limits and the small JSON and cookie readers of pinfall-server.
#include "server_rules.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace pinfall::server {

// The size is tested before the characters because all_of is true for an empty range. The ranges
// are spelled out rather than left to isalnum, whose answer depends on the locale.
bool validName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_';
    });
}

// Does not check the name: bytes outside A to Z, valid or not, pass through unchanged, so "Ann_1"
// becomes "ann_1".
std::string foldedName(std::string_view name) {
    // Names are ASCII, and the accounts compare them as SQLite's NOCASE does: ASCII letters only.
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

bool validRunName(std::string_view run) {
    constexpr std::string_view kEnding = ".journal";
    // The name must be longer than the ending, which keeps the subtraction below from wrapping and
    // leaves at least one character in front: "a.journal" is the shortest accepted.
    if (run.size() <= kEnding.size() || run.size() > 100 || run.front() == '.') return false;
    if (run.substr(run.size() - kEnding.size()) != kEnding) return false;
    // A slash is not in the set, so the name cannot lead into another folder.
    return std::all_of(run.begin(), run.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

// The bounds count bytes, not characters: a letter that UTF-8 writes in two bytes counts twice.
bool validPassword(std::string_view password) {
    return password.size() >= kMinPasswordLength && password.size() <= kMaxPasswordLength &&
           password.find('\0') == std::string_view::npos;
}

namespace {

// A reader of one JSON text, enough for flat objects whose values are strings, numbers, literals
// or arrays of those. Nesting deeper than an array in an object is refused.
struct JsonReader {
    // A view only: the caller's text must outlive the reader. The read methods move `at` forward
    // and never put it back, so after a failure the reader is of no further use.
    std::string_view text;
    std::size_t at = 0;

    void skipSpace() {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\r'))
            ++at;
    }
    // Skips white space before the character it looks for. On a mismatch that space stays consumed
    // but the character does not, so the caller can try another one.
    bool eat(char c) {
        skipSpace();
        if (at < text.size() && text[at] == c) {
            ++at;
            return true;
        }
        return false;
    }
    // Codes come from hex4 and are at most 0xFFFF, so three bytes are the longest form needed. For
    // example 0xE9 takes the middle branch: 0xC0 | 3 and 0x80 | 0x29 give C3 A9.
    static void appendUtf8(std::string& out, unsigned code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }
    bool hex4(unsigned& code) {
        // All four digits must be there before any is read, so the loop needs no bounds check of
        // its own.
        if (at + 4 > text.size()) return false;
        code = 0;
        for (int i = 0; i < 4; ++i) {
            char c = text[at++];
            int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                        : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                    : -1;
            if (digit < 0) return false;
            code = code * 16 + static_cast<unsigned>(digit);
        }
        return true;
    }
    std::optional<std::string> string() {
        if (!eat('"')) return std::nullopt;
        std::string out;
        while (at < text.size()) {
            char c = text[at++];
            if (c == '"') return out;
            // A raw control character must be written as an escape in JSON. The cast keeps bytes
            // from 0x80 up, negative where char is signed, from being taken for one.
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (at >= text.size()) return std::nullopt;
            char escape = text[at++];
            // The two strings run in parallel: the letter's position in the first picks the
            // character in the second. 'n' is at position 5, where kTo holds the newline.
            static constexpr std::string_view kFrom = "\"\\/bfnrt", kTo = "\"\\/\b\f\n\r\t";
            if (auto pos = kFrom.find(escape); pos != std::string_view::npos) {
                out += kTo[pos];
            } else if (unsigned code = 0; escape == 'u' && hex4(code)) {
                appendUtf8(out, code);
            } else {
                return std::nullopt;
            }
        }
        // The text ended before the closing quote.
        return std::nullopt;
    }
    std::optional<long long> number() {
        skipSpace();
        std::size_t start = at;
        if (at < text.size() && text[at] == '-') ++at;
        while (at < text.size() && std::isdigit(static_cast<unsigned char>(text[at]))) ++at;
        std::size_t digits = at - start - (text[start] == '-' ? 1 : 0);
        // At most nine digits, so stoll cannot overflow and throw. "-5" spans two characters, of
        // which one is a digit; a lone "-" has none and is refused.
        if (digits == 0 || digits > 9) return std::nullopt;
        // Reading stops at the first character that is no digit. In "1.5" that is the dot, which
        // the caller then refuses because it expects a comma or a closing bracket.
        return std::stoll(std::string(text.substr(start, at - start)));
    }
    // A scalar value: a string, an integer or a literal, its text or number dropped.
    bool scalar() {
        skipSpace();
        if (at >= text.size()) return false;
        if (text[at] == '"') return string().has_value();
        for (std::string_view word : {"true", "false", "null"}) {
            // Compares only the word's length, so "truex" passes here; the leftover "x" then fails
            // in readObject, which wants ',' or '}'.
            if (text.substr(at, word.size()) == word) {
                at += word.size();
                return true;
            }
        }
        return number().has_value();
    }
    // A value of the object: a scalar or an array of integers, read into `numbers`.
    bool value(std::string* out, std::vector<long long>* numbers) {
        skipSpace();
        if (at < text.size() && text[at] == '[') {
            ++at;
            // The empty array is taken here, since the loop below demands a number first, and so
            // also after each comma.
            if (eat(']')) return true;
            do {
                auto n = number();
                if (!n) return false;
                if (numbers) numbers->push_back(*n);
            } while (eat(','));
            return eat(']');
        }
        if (out && at < text.size() && text[at] == '"') {
            auto s = string();
            if (!s) return false;
            *out = std::move(*s);
            return true;
        }
        // Reached by numbers and literals, and by strings when no `out` was given. The value is
        // checked and skipped, leaving `out` untouched.
        return scalar();
    }
};

// Reads the whole object; for `key` fills the string or the array it holds. False when the text
// is not one flat object.
bool readObject(std::string_view json, std::string_view key, std::string* text, bool& found,
                std::vector<long long>* numbers) {
    JsonReader reader{json};
    found = false;
    if (!reader.eat('{')) return false;
    if (!reader.eat('}')) {
        do {
            auto name = reader.string();
            if (!name || !reader.eat(':')) return false;
            // The first fitting value wins when a key is repeated. One of the wrong type resets
            // `found` below, so a later duplicate can still be taken.
            bool wanted = *name == key && !found;
            std::string value;
            std::vector<long long> values;
            if (!reader.value(&value, &values)) return false;
            if (wanted) {
                found = true;
                if (text) *text = value;
                if (numbers) *numbers = values;
                // A key given as the wrong type counts as missing.
                bool isString = json[reader.at - 1] == '"';
                // value() stops right behind the last character of what it read, so that character
                // tells the type: '"' for a string, ']' for an array, a digit or letter for the
                // rest.
                if (text && !isString) found = false;
                if (numbers && json[reader.at - 1] != ']') found = false;
            }
        } while (reader.eat(','));
        if (!reader.eat('}')) return false;
    }
    reader.skipSpace();
    // Only white space may follow the closing brace. `found` can already be true when this is
    // false, so callers must test both.
    return reader.at == json.size();
}

}  // namespace

std::optional<std::string> jsonString(std::string_view json, std::string_view key) {
    std::string value;
    bool found = false;
    if (!readObject(json, key, &value, found, nullptr) || !found) return std::nullopt;
    return value;
}

std::optional<TerminalSize> resizeMessage(std::string_view json) {
    std::vector<long long> sides;
    bool found = false;
    if (!readObject(json, "resize", nullptr, found, &sides) || !found || sides.size() != 2)
        return std::nullopt;
    // The bounds are checked while the sides are still long long, before the casts to int.
    // {"resize":[80,24]} gives 80 columns and 24 rows.
    if (sides[0] < kMinTerminalSide || sides[0] > kMaxColumns || sides[1] < kMinTerminalSide ||
        sides[1] > kMaxRows)
        return std::nullopt;
    return TerminalSize{static_cast<int>(sides[0]), static_cast<int>(sides[1])};
}

std::string jsonQuoted(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            static constexpr char kHex[] = "0123456789abcdef";
            out += "\\u00";
            out += kHex[(c >> 4) & 0xF];
            out += kHex[c & 0xF];
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// For "a=1; b=2" and "b", the first pair does not match, the header shrinks to " b=2", the space
// is dropped and "2" is returned. The first match wins; an empty cookie and a missing one look
// alike.
std::string cookieValue(std::string_view header, std::string_view name) {
    while (!header.empty()) {
        std::size_t end = header.find(';');
        std::string_view pair = header.substr(0, end);
        while (!pair.empty() && pair.front() == ' ') pair.remove_prefix(1);
        // The pair must be longer than the name, so that pair[name.size()] exists. The '=' test
        // keeps "ab=1" from answering for "a".
        if (pair.size() > name.size() && pair.substr(0, name.size()) == name &&
            pair[name.size()] == '=')
            return std::string(pair.substr(name.size() + 1));
        if (end == std::string_view::npos) break;
        header.remove_prefix(end + 1);
    }
    return {};
}

bool validToken(std::string_view token) {
    return token.size() == 64 && std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

bool sameOrigin(std::string_view origin, std::string_view host) {
    if (host.empty()) return false;
    for (std::string_view scheme : {"http://", "https://"}) {
        // The lengths are compared first, so the substr calls stay in range and nothing may follow
        // the host. Case and port must match exactly.
        if (origin.size() == scheme.size() + host.size() &&
            origin.substr(0, scheme.size()) == scheme && origin.substr(scheme.size()) == host)
            return true;
    }
    return false;
}

namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The host and port of an origin, after its scheme.
std::string_view authorityOf(std::string_view origin) {
    return origin.substr(origin.find("://") + 3);
}

}  // namespace

std::optional<std::string> publicOrigin(std::string_view text) {
    std::string origin = lowerCase(text);
    // rfind with position 0 looks only at the start of the text. An unknown scheme leaves this
    // empty, which is refused below.
    std::string_view scheme = origin.rfind("https://", 0) == 0  ? "https://"
                              : origin.rfind("http://", 0) == 0 ? "http://"
                                                                : "";
    std::string_view authority = std::string_view(origin).substr(scheme.size());
    if (scheme.empty() || authority.empty() || authority.front() == ':' || authority.back() == ':')
        return std::nullopt;
    // With no slash in the set, a path or even a trailing "/" is refused. Colon and brackets admit
    // a port and an IPv6 address.
    bool plain = std::all_of(authority.begin(), authority.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
               c == ':' || c == '[' || c == ']';
    });
    if (!plain) return std::nullopt;
    return origin;
}

bool hostAnswered(std::string_view host, const std::vector<std::string>& origins) {
    if (origins.empty()) return true;
    std::string lower = lowerCase(host);
    return std::any_of(origins.begin(), origins.end(),
                       [&](const std::string& origin) { return authorityOf(origin) == lower; });
}

bool originAllowed(std::string_view origin, std::string_view host,
                   const std::vector<std::string>& origins) {
    if (origins.empty()) return sameOrigin(origin, host);
    // `host` plays no part once origins are named; hostAnswered is the check that covers it.
    return std::find(origins.begin(), origins.end(), lowerCase(origin)) != origins.end();
}

bool httpsHost(std::string_view host, const std::vector<std::string>& origins) {
    std::string lower = lowerCase(host);
    // With no public origins this is false, whatever the host.
    return std::any_of(origins.begin(), origins.end(), [&](const std::string& origin) {
        return origin.rfind("https://", 0) == 0 && authorityOf(origin) == lower;
    });
}

bool jsonContentType(std::string_view header) {
    // Without a ';' find gives npos and substr takes the whole header. "Application/JSON;
    // charset=utf-8" is accepted.
    std::string_view type = header.substr(0, header.find(';'));
    while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
    while (!type.empty() && type.front() == ' ') type.remove_prefix(1);
    return lowerCase(type) == "application/json";
}

// Computes the level without storing it. With a burst of 5 and a refill of 60 s, a bucket at 2
// tokens holds 2 + 90/60 = 3.5 after 90 s; the minimum stops it at 5.
double RateLimiter::refilled(const Bucket& bucket, Clock::time_point now) const {
    double gained = std::chrono::duration<double>(now - bucket.updated).count() /
                    std::chrono::duration<double>(refill_).count();
    return std::min<double>(burst_, bucket.tokens + gained);
}

// Dropping a full bucket changes no answer: allow() would create the same full bucket again for
// that key.
void RateLimiter::forgetFull(Clock::time_point now) {
    std::erase_if(buckets_,
                  [&](const auto& entry) { return refilled(entry.second, now) >= burst_; });
}

bool RateLimiter::allow(const std::string& key, Clock::time_point now) {
    // Sweep now and then, so that a flood of distinct keys costs memory only for the time a
    // bucket takes to refill.
    if (buckets_.size() >= 4096) forgetFull(now);
    // A new key starts full and dated `now`, so the refill below adds nothing to it. The sweep
    // comes first, so it cannot erase the entry in use.
    auto [it, added] = buckets_.try_emplace(key, Bucket{static_cast<double>(burst_), now});
    Bucket& bucket = it->second;
    bucket.tokens = refilled(bucket, now);
    // Stored even when the attempt is refused, together with the tokens, so that the same time is
    // not credited twice and fractions add up until a whole token is there.
    bucket.updated = now;
    if (bucket.tokens < 1.0) return false;
    bucket.tokens -= 1.0;
    return true;
}

// Does not look at whether the period is over: a kind stays quiet until ended() removes it, so
// ended() has to be called regularly. `now` counts only for the first line, which starts the
// period.
bool RepeatedLines::take(const std::string& kind, Clock::time_point now) {
    auto [it, first] = kinds_.try_emplace(kind, Seen{now, 0});
    if (first) return true;
    ++it->second.more;
    return false;
}

std::vector<std::string> RepeatedLines::ended(Clock::time_point now) {
    std::vector<std::string> lines;
    // Rounded up, so a period of 1500 ms is reported as 2 s.
    long seconds = static_cast<long>(std::chrono::ceil<std::chrono::seconds>(period_).count());
    for (auto it = kinds_.begin(); it != kinds_.end();) {
        if (now - it->second.since < period_) {
            ++it;
            continue;
        }
        if (it->second.more > 0)
            lines.push_back(it->first + ": " + std::to_string(it->second.more) + " more in " +
                            std::to_string(seconds) + " s");
        // Kinds with nothing left out are removed too, without a line, so their next line is
        // written again. erase returns the following entry, which keeps the loop valid.
        it = kinds_.erase(it);
    }
    return lines;
}

}  // namespace pinfall::server
