// Names, bounds, the JSON and cookie readers and the sign-in rate limits of pinfall-server.
#include "server_rules.h"

#include <gtest/gtest.h>

#include "server_options.h"

namespace pinfall::server {
namespace {

// The length runs from 1 to 20: twenty letters pass, the empty name and twenty-one fail. Only
// ASCII letters count, so the UTF-8 bytes of the accented name are refused, as is a newline at the
// very end. The name with a NUL is built with its length, 3; from the bare literal it would stop
// at the NUL and be the valid name "a".
TEST(ServerNames, OnlyShortNamesOfLettersDigitsDashAndUnderscore) {
    struct Case {
        std::string name;
        bool valid;
    } cases[] = {
        {"ann", true},
        {"A-b_9", true},
        {std::string(20, 'x'), true},
        {"", false},
        {std::string(21, 'x'), false},
        {"../etc", false},
        {"a/b", false},
        {"a b", false},
        {".", false},
        {"ann\n", false},
        {std::string("a\0b", 3), false},
        {"\xc3\xa9t\xc3\xa9", false},
        {"-rf", true},  // never on a command line but as part of a path under players/
    };
    for (const auto& c : cases) EXPECT_EQ(validName(c.name), c.valid) << c.name;
}

// The bound of 100 counts the ending too: 92 letters and the 8 characters of ".journal" pass, 93
// letters make 101 and fail. Something must stand before the ending, and a lone dot is not enough.
// Socket::startTerminal puts the run's name behind "runs/", so a slash must not get through.
TEST(ServerNames, RunsAreJournalFileNamesOfTheRunsFolder) {
    struct Case {
        std::string run;
        bool valid;
    } cases[] = {
        {"20261216T031043Z-42.journal", true},
        {"20261216T031043Z-42-1.journal", true},
        {"20261216T031043Z-42.journal.summary", false},
        {".journal", false},
        {"..journal", false},
        {"../current.journal", false},
        {"a/b.journal", false},
        {std::string(92, 'a') + ".journal", true},
        {std::string(93, 'a') + ".journal", false},
        {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(validRunName(c.run), c.valid) << c.run;
}

// Five characters are too few and eight are enough, a space among them; a password of exactly
// kMaxPasswordLength is still accepted.
TEST(ServerNames, PasswordsAreBoundedAndWithoutNul) {
    EXPECT_FALSE(validPassword("short"));
    EXPECT_TRUE(validPassword("eight ch"));
    EXPECT_TRUE(validPassword(std::string(kMaxPasswordLength, 'p')));
    EXPECT_FALSE(validPassword(std::string(kMaxPasswordLength + 1, 'p')));
    // Ten bytes are long enough, so it is the NUL alone that gets this one refused.
    EXPECT_FALSE(validPassword(std::string("password\0x", 10)));
}

TEST(ServerJson, ReadsStringFieldsOfAFlatObjectOnly) {
    struct Case {
        std::string json;
        std::optional<std::string> name;
    } cases[] = {
        {R"({"name":"ann","password":"x"})", "ann"},
        {R"( { "password" : "x" , "name" : "b\"o\\b" } )", "b\"o\\b"},
        {R"({"name":"caf\u00e9"})", "caf\xc3\xa9"},
        {R"({"name":"first","name":"second"})", "first"},
        {R"({"name":12})", std::nullopt},
        {R"({"name":["ann"]})", std::nullopt},
        {R"({"other":"ann"})", std::nullopt},
        {R"({"name":"ann")", std::nullopt},
        {R"({"name":"ann"} trailing)", std::nullopt},
        {R"({"name":"ann",})", std::nullopt},
        {R"({"name":{"nested":1}})", std::nullopt},
        {"{\"name\":\"a\nb\"}", std::nullopt},
        {R"({"name":"\u12"})", std::nullopt},
        {"", std::nullopt},
        {"[]", std::nullopt},
        {std::string(5000, '{'), std::nullopt},
    };
    // Both sides are optionals, so a refusal cannot pass for an empty string.
    for (const auto& c : cases) EXPECT_EQ(jsonString(c.json, "name"), c.name) << c.json;
}

// Columns come first, then rows. 1000 is the largest side allowed and a single row is too few;
// 99999999999 does not fit an int and must be refused, not cut down to a number in range.
// Socket::onMessage drops a refused message and keeps the size it had.
TEST(ServerJson, ResizeTakesTwoSidesWithinBounds) {
    struct Case {
        std::string json;
        std::optional<std::pair<int, int>> size;
    } cases[] = {
        {R"({"resize":[120,30]})", std::pair{120, 30}},
        {R"({"resize":[ 200 , 60 ],"x":"y"})", std::pair{200, 60}},
        {R"({"resize":[1000,1000]})", std::pair{1000, 1000}},
        {R"({"resize":[1001,30]})", std::nullopt},
        {R"({"resize":[120,1]})", std::nullopt},
        {R"({"resize":[-5,30]})", std::nullopt},
        {R"({"resize":[120]})", std::nullopt},
        {R"({"resize":[120,30,1]})", std::nullopt},
        {R"({"resize":[99999999999,30]})", std::nullopt},
        {R"({"resize":"120x30"})", std::nullopt},
        {R"({"resize":[1.5,30]})", std::nullopt},
    };
    for (const auto& c : cases) {
        auto size = resizeMessage(c.json);
        // A mismatch ends the test here, so further down both sizes are present or neither is, and
        // *c.size never reads an empty optional.
        ASSERT_EQ(size.has_value(), c.size.has_value()) << c.json;
        if (size) {
            EXPECT_EQ(std::pair(size->columns, size->rows), *c.size) << c.json;
        }
    }
}

// jsonString refuses a raw line feed within a string, so jsonQuoted has to escape it, and the
// quote and the backslash too, or the text would end early or change on the way back.
TEST(ServerJson, QuotedTextReadsBackUnchanged) {
    for (std::string text : {"plain", "quote \" and \\ slash", "line\nfeed\x01"}) {
        auto read = jsonString("{\"name\":" + jsonQuoted(text) + "}", "name");
        EXPECT_EQ(read, text);
    }
}

// The name must match as a whole: one letter more before or after it makes it another cookie. A
// cookie that is not there reads as an empty string.
TEST(ServerCookies, FindsTheSessionCookieAmongOthers) {
    EXPECT_EQ(cookieValue("a=1; pinfall_session=abc; b=2", "pinfall_session"), "abc");
    EXPECT_EQ(cookieValue("pinfall_session=abc", "pinfall_session"), "abc");
    EXPECT_EQ(cookieValue("xpinfall_session=abc", "pinfall_session"), "");
    EXPECT_EQ(cookieValue("pinfall_sessionx=abc", "pinfall_session"), "");
    EXPECT_EQ(cookieValue("", "pinfall_session"), "");
    // 64 lower-case characters pass and 63 are too few. The last case has the full 64, so there it
    // is the quote that is refused, not the length.
    EXPECT_TRUE(validToken(std::string(64, 'a')));
    EXPECT_FALSE(validToken(std::string(63, 'a')));
    EXPECT_FALSE(validToken(std::string(64, 'A')));
    EXPECT_FALSE(validToken(std::string(63, 'a') + "'"));
}

// What follows "://" must equal the Host to its end: the fourth origin begins with the right host
// and port but goes on, and is refused. An empty Host matches nothing, neither "null", which
// browsers send for a page with an opaque origin, nor a scheme with nothing after it.
TEST(ServerOrigin, OnlyThePagesOwnHost) {
    EXPECT_TRUE(sameOrigin("http://127.0.0.1:8080", "127.0.0.1:8080"));
    EXPECT_TRUE(sameOrigin("https://games.example:443", "games.example:443"));
    EXPECT_FALSE(sameOrigin("http://evil.example", "127.0.0.1:8080"));
    EXPECT_FALSE(sameOrigin("http://127.0.0.1:8080.evil.example", "127.0.0.1:8080"));
    EXPECT_FALSE(sameOrigin("", "127.0.0.1:8080"));
    EXPECT_FALSE(sameOrigin("null", ""));
    EXPECT_FALSE(sameOrigin("http://", ""));
}

// An accepted origin comes back in lower case. Even a lone "/" at the end is a path and is
// refused. A colon needs a host before it and a port after it, but the colons inside the brackets
// of an IPv6 address start no port.
TEST(ServerOrigin, PublicOriginsAreSchemeHostAndPortOnly) {
    EXPECT_EQ(publicOrigin("https://Pinfall.Example"), "https://pinfall.example");
    EXPECT_EQ(publicOrigin("http://10.0.0.5:8080"), "http://10.0.0.5:8080");
    EXPECT_EQ(publicOrigin("http://[::1]:8080"), "http://[::1]:8080");
    for (const char* bad :
         {"pinfall.example", "https://", "https://pinfall.example/", "https://pinfall.example/play",
          "ftp://pinfall.example", "https://user@pinfall.example",
          "https://pinfall.example:", "https://:443", "https://a b"})
        EXPECT_FALSE(publicOrigin(bad)) << bad;
}

// A name of another site pointed at the server (DNS rebinding) sends its own Host and Origin; the
// public origins named let only theirs through.
TEST(ServerOrigin, NamedPublicOriginsDecideHostAndOrigin) {
    const std::vector<std::string> none;
    const std::vector<std::string> named = {"https://pinfall.example", "http://10.0.0.5:8080"};
    struct Case {
        const char* host;
        const char* origin;
        bool hostWithout, originWithout;  // with no public origin named
        bool hostWith, originWith, https;
    };
    const Case cases[] = {
        {"pinfall.example", "https://pinfall.example", true, true, true, true, true},
        {"PINFALL.example", "https://Pinfall.Example", true, false, true, true, true},
        {"10.0.0.5:8080", "http://10.0.0.5:8080", true, true, true, true, false},
        {"rebound.example:8080", "http://rebound.example:8080", true, true, false, false, false},
        {"pinfall.example", "http://pinfall.example", true, true, true, false, true},
        {"pinfall.example", "https://evil.example", true, false, true, false, true},
        {"10.0.0.5", "http://10.0.0.5", true, true, false, false, false},
        {"", "", true, false, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(hostAnswered(c.host, none), c.hostWithout) << c.host;
        EXPECT_EQ(originAllowed(c.origin, c.host, none), c.originWithout) << c.origin;
        EXPECT_EQ(hostAnswered(c.host, named), c.hostWith) << c.host;
        EXPECT_EQ(originAllowed(c.origin, c.host, named), c.originWith) << c.origin;
        EXPECT_EQ(httpsHost(c.host, named), c.https) << c.host;
        // The https answer comes from the scheme of the named origin, so with none named no host
        // here counts as https.
        EXPECT_FALSE(httpsHost(c.host, none)) << c.host;
    }
}

// Case, surrounding spaces and parameters after the semicolon do not matter, but the type must
// match whole: application/jsonp and application/json-seq merely begin with it. The plain text,
// urlencoded and multipart types are those an HTML form can send.
TEST(ServerRequests, OnlyJsonBodies) {
    for (const char* json : {"application/json", "application/json; charset=utf-8",
                             "Application/JSON", " application/json ;charset=UTF-8"})
        EXPECT_TRUE(jsonContentType(json)) << json;
    for (const char* other :
         {"", "text/plain", "application/x-www-form-urlencoded", "multipart/form-data; boundary=x",
          "application/jsonp", "application/json-seq", "text/json"})
        EXPECT_FALSE(jsonContentType(other)) << other;
}

TEST(ServerRateLimit, ABurstThenOneAttemptPerRefill) {
    using namespace std::chrono_literals;
    // Three attempts at once, then one regained every 10 s. After the burst "ann" has 0 left; at 9
    // s she has 0.9, which is too little; at 10 s she has 1, spends it and is refused again. The
    // refusal at 9 s costs nothing, or the attempt at 10 s would fail.
    RateLimiter limiter(3, 10s);
    // The time is handed in with each call, so the test moves it by adding to t and never sleeps.
    auto t = RateLimiter::Clock::time_point{} + 1000s;
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.allow("ann", t)) << i;
    EXPECT_FALSE(limiter.allow("ann", t));
    EXPECT_TRUE(limiter.allow("bob", t)) << "each key has its own bucket";
    EXPECT_FALSE(limiter.allow("ann", t + 9s)) << "nine tenths of an attempt regained";
    EXPECT_TRUE(limiter.allow("ann", t + 10s));
    EXPECT_FALSE(limiter.allow("ann", t + 10s));
}

TEST(ServerRateLimit, AFloodOfKeysIsForgottenOnceRefilled) {
    using namespace std::chrono_literals;
    // Each key of the flood spends one of its two attempts, and address0 both. At one attempt a
    // second the slowest bucket, address0, is full again after 2 s, so at 5 s all are. A full
    // bucket allows just what a new one would, so forgetting it changes no answer, and only "late"
    // is left.
    RateLimiter limiter(2, 1s);
    auto t = RateLimiter::Clock::time_point{} + 1000s;
    for (int i = 0; i < 10000; ++i) EXPECT_TRUE(limiter.allow("address" + std::to_string(i), t));
    EXPECT_TRUE(limiter.allow("address0", t));
    EXPECT_FALSE(limiter.allow("address0", t)) << "the flood keeps each key's own count";
    limiter.allow("late", t + 5s);
    EXPECT_EQ(limiter.trackedKeys(), 1u) << "every refilled bucket forgotten";
}

TEST(ServerLog, RepeatedLinesAreWrittenOnceAPeriodThenCounted) {
    using namespace std::chrono_literals;
    RepeatedLines lines(10s);
    auto start = RepeatedLines::Clock::now();
    // Each step: the kind of a line and when it comes (or nothing: only the period's end asked),
    // whether it is written, and the count lines by then.
    struct Step {
        const char* kind;
        std::chrono::seconds at;
        bool written;
        std::vector<std::string> ended;
    };
    // A period belongs to one kind and starts with its written line. The frames at 1 s and 2 s are
    // held back and counted, and the period from 0 s ends at 10 s with "2 more". That count is
    // given once: it does not come back at 13 s, and the frame at 14 s starts a new period.
    const Step steps[] = {
        {"refused a frame", 0s, true, {}},
        {"refused a frame", 1s, false, {}},
        {"refused a frame", 2s, false, {}},
        {"refused a request", 3s, true, {}},
        {nullptr, 9s, false, {}},
        {nullptr, 10s, false, {"refused a frame: 2 more in 10 s"}},
        {nullptr, 13s, false, {}},  // one request alone: no count line
        {"refused a frame", 14s, true, {}},
    };
    for (const Step& step : steps) {
        // A row checks one of its two expectations: a line's row whether it is written, a row
        // without a kind the count lines.
        if (step.kind)
            EXPECT_EQ(lines.take(step.kind, start + step.at), step.written) << step.at.count();
        else
            EXPECT_EQ(lines.ended(start + step.at), step.ended) << step.at.count();
    }
}

TEST(ServerOptions, ReadsTheCommandLine) {
    std::string error;
    bool help = false;
    auto options = parseServerOptions(
        {"--listen", "0.0.0.0:9000", "--data", "/tmp/d", "--max-games", "3", "--max-watchers", "4",
         "--game", "/bin/game", "--allow-root", "--game-user", "games", "--origin",
         "https://Pinfall.example", "--origin", "http://10.0.0.5:8080"},
        error, help);
    // The options are read through the pointer below, so a refusal has to end the test here.
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(options->host, "0.0.0.0");
    EXPECT_EQ(options->port, 9000);
    EXPECT_EQ(options->dataDir, "/tmp/d");
    EXPECT_EQ(options->maxGames, 3u);
    EXPECT_EQ(options->maxWatchers, 4u);
    EXPECT_EQ(options->gamePath, "/bin/game");
    EXPECT_TRUE(options->allowRoot);
    EXPECT_EQ(options->gameUser, "games");
    // --origin may be given more than once; the origins keep their order and are held in lower
    // case.
    EXPECT_EQ(options->publicOrigins,
              (std::vector<std::string>{"https://pinfall.example", "http://10.0.0.5:8080"}));
    // The first list is spelled out as a vector because bare braces alone give the loop no element
    // type to deduce. The ports 0 and 70000 lie outside 1 to 65535, and "--data" lacks its value.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--listen", "8080"},
                                         {"--listen", "host:0"},
                                         {"--listen", "host:70000"},
                                         {"--max-games", "0"},
                                         {"--max-games", "-1"},
                                         {"--data"},
                                         {"--origin", "pinfall.example"},
                                         {"--bogus", "x"}}) {
        // A mistake and --help both yield no options; help is what tells them apart, so a mistake
        // must leave it false.
        EXPECT_FALSE(parseServerOptions(bad, error, help)) << bad[0];
        EXPECT_FALSE(help);
    }
    EXPECT_FALSE(parseServerOptions({"--help"}, error, help));
    EXPECT_TRUE(help);
}

// Socket::open drops a client after four times this value without an answer and pings at half of
// that: the default of 30 gives 120 s and 60 s, the 2 gives 8 s and 4 s. Zero would leave no time
// to answer at all.
TEST(ServerOptions, IdleSecondsAreBounded) {
    std::string error;
    bool help = false;
    EXPECT_EQ(parseServerOptions({}, error, help)->idleSeconds, 30);
    EXPECT_EQ(parseServerOptions({"--idle-seconds", "2"}, error, help)->idleSeconds, 2);
    for (const char* bad : {"0", "86401", "-1", "x"})
        EXPECT_FALSE(parseServerOptions({"--idle-seconds", bad}, error, help)) << bad;
}

}  // namespace
}  // namespace pinfall::server
