// The rules of pinfall-server that need no network: which player names are valid, how large a
// request or a frame may be, how often one may try to sign in, and how the small JSON messages of
// the page and the cookie header are read. Everything here is pure and cheap to test.
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pinfall::server {

// Bounds on what a client may send.
inline constexpr std::size_t kMaxNameLength = 20;
inline constexpr std::size_t kMinPasswordLength = 8;
inline constexpr std::size_t kMaxPasswordLength = 128;
inline constexpr std::size_t kMaxRequestBody = 4 * 1024;    // an API request's JSON
inline constexpr std::size_t kMaxRequestHeader = 8 * 1024;  // all header lines together
inline constexpr std::size_t kMaxFrame = 4 * 1024;          // one WebSocket message
inline constexpr int kMinTerminalSide = 2;
inline constexpr int kMaxColumns = 1000;
inline constexpr int kMaxRows = 1000;
// Sign-ins and sign-ups waiting for the password hash: one more is answered 503 at once, so that a
// burst of attempts cannot keep an honest one waiting for long (a hash takes tens of milliseconds).
inline constexpr std::size_t kMostWaitingHashes = 16;

// A player name: 1 to 20 ASCII letters, digits, '-' and '_'. Only a valid name is ever used in a
// path or on a command line.
bool validName(std::string_view name);

// A name as the accounts find it, without regard to case: what the per-name limit counts, so that
// "Ann" and "ANN" share one player's attempts.
std::string foldedName(std::string_view name);

// The file name of a finished run's journal in a player's runs/ folder, as the records list it:
// at most 100 letters, digits, '-', '_' and '.', ending in ".journal", not starting with a dot.
bool validRunName(std::string_view run);

// A password the server accepts: 8 to 128 bytes without NUL.
bool validPassword(std::string_view password);

// The string value of `key` in a flat JSON object such as {"name":"ann","password":"x"}; nothing
// when the text is not such an object, the key is missing or its value is not a string. Escapes
// \" \\ \/ \b \f \n \r \t and \uXXXX (as UTF-8) are read.
std::optional<std::string> jsonString(std::string_view json, std::string_view key);

// A control message of the page: {"resize":[cols,rows]} with sides within the bounds above.
struct TerminalSize {
    int columns = 0;
    int rows = 0;
};
std::optional<TerminalSize> resizeMessage(std::string_view json);

// The text as a JSON string literal, quotes included.
std::string jsonQuoted(std::string_view text);

// The value of cookie `name` in a Cookie header ("a=1; b=2"), or empty.
std::string cookieValue(std::string_view header, std::string_view name);

// A session token as the cookie carries it: 64 lower-case hex digits (256 bits).
bool validToken(std::string_view token);

// Whether an Origin header names the host the request was sent to (http or https), so that a page
// of another site cannot open a connection with the player's cookie.
bool sameOrigin(std::string_view origin, std::string_view host);

// A public origin as the --origin option gives it and a browser sends it: "http://" or "https://",
// a host name or address and an optional port, nothing after; lower-cased. Nothing when it is
// not one.
std::optional<std::string> publicOrigin(std::string_view text);

// The checks against a name of another site pointed at this server (DNS rebinding). With no public
// origin named, every Host is answered and an Origin must name the request's own Host (as
// sameOrigin); with some, the Host must be one of theirs and an Origin one of them exactly.
bool hostAnswered(std::string_view host, const std::vector<std::string>& origins);
bool originAllowed(std::string_view origin, std::string_view host,
                   const std::vector<std::string>& origins);
// Whether the Host is that of an https public origin: a TLS proxy in front serves it.
bool httpsHost(std::string_view host, const std::vector<std::string>& origins);

// Whether a Content-Type header says JSON ("application/json", parameters allowed).
bool jsonContentType(std::string_view header);

// Attempts allowed per key (a name or an address): a bucket of `burst` attempts that refills at
// one attempt every `refill`. Keys whose bucket is full again are forgotten, so the table stays
// as small as the number of recent tries.
class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;
    RateLimiter(int burst, Clock::duration refill) : burst_(burst), refill_(refill) {}
    // Takes one attempt for `key` at `now`; false when its bucket is empty.
    bool allow(const std::string& key, Clock::time_point now);
    std::size_t trackedKeys() const { return buckets_.size(); }

  private:
    struct Bucket {
        double tokens = 0;
        Clock::time_point updated;
    };
    double refilled(const Bucket& bucket, Clock::time_point now) const;
    void forgetFull(Clock::time_point now);
    int burst_;
    Clock::duration refill_;
    std::map<std::string, Bucket> buckets_;
};

// Log lines that can come by the thousand (refused frames, requests, sign-ins): the first line of
// each kind in a period is written, the rest only counted, and when the period is over one line
// says how many were left out.
class RepeatedLines {
  public:
    using Clock = std::chrono::steady_clock;
    explicit RepeatedLines(Clock::duration period) : period_(period) {}
    // Whether a line of `kind` is written now; false when it is only counted.
    bool take(const std::string& kind, Clock::time_point now);
    // For each kind whose period is over by `now` with lines left out, "KIND: N more in S s";
    // those kinds start afresh.
    std::vector<std::string> ended(Clock::time_point now);

  private:
    struct Seen {
        Clock::time_point since;
        long more = 0;
    };
    Clock::duration period_;
    std::map<std::string, Seen> kinds_;
};

}  // namespace pinfall::server
