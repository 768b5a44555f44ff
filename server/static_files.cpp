// The page's files, their compressed twins and tags, and the small header rules of serving them.
#include "static_files.h"

#include <cctype>
#include <cstdint>
#include <cstdio>

#include "store/files.h"

namespace pinfall::server {

namespace {

// The whole of a plain file (through a link), however long: the page's files are the server's own.
std::optional<std::string> readPlainFile(const std::string& path) {
    const std::optional<FileFacts> facts = factsOf(path);
    // A failed lookup and a file that is not plain both give nothing, which loadStaticFiles takes
    // as a name to skip or as a twin that is not there.
    if (!facts || !facts->plain) return std::nullopt;
    return readSmallFile(path, facts->size);
}

// The result is a view into the same characters, so it must not outlive the header it was cut
// from.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// Calls `each` with every comma-separated item of a header, trimmed.
template <typename Each>
void forEachItem(std::string_view header, Each each) {
    // For "gzip, ,br" the callback gets "gzip" and "br"; the blank item is dropped.
    while (!header.empty()) {
        std::size_t comma = header.find(',');
        std::string_view item = trimmed(header.substr(0, comma));
        if (!item.empty()) each(item);
        // This has to come before the removal below: npos + 1 wraps to 0, so nothing would be
        // removed and the loop would not end.
        if (comma == std::string_view::npos) break;
        header.remove_prefix(comma + 1);
    }
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts keep bytes above 127 from reaching tolower as negative values, which is undefined.
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Whether an item's parameters ("gzip;q=0", "gzip; q=0.000") refuse it.
bool refusedByQuality(std::string_view parameters) {
    std::size_t q = parameters.find("q=");
    if (q == std::string_view::npos) return false;
    std::string_view value = trimmed(parameters.substr(q + 2));
    // "0" and "0.000" hold nothing but zeros and dots and so refuse; "0.5" stops at its 5 and does
    // not.
    return !value.empty() && value.find_first_not_of("0.") == std::string_view::npos;
}

}  // namespace

std::optional<std::string> staticType(std::string_view fileName) {
    // std::less<> lets the map be searched with a string_view, without building a string first.
    static const std::map<std::string, std::string, std::less<>> kTypes = {
        {".html", "text/html; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".mjs", "text/javascript; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".svg", "image/svg+xml"},
        {".ico", "image/x-icon"}};
    // The last dot counts: "app.js.gz" gives ".gz", which the table lacks, so a twin is not listed
    // as a file of its own.
    std::size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return std::nullopt;
    auto found = kTypes.find(fileName.substr(dot));
    if (found == kTypes.end()) return std::nullopt;
    return found->second;
}

std::map<std::string, StaticFile> loadStaticFiles(const std::string& dir) {
    std::map<std::string, StaticFile> files;
    for (const std::string& name : namesIn(dir)) {
        auto type = staticType(name);
        if (name.front() == '.' || !type) continue;
        auto body = readPlainFile(dir + "/" + name);
        if (!body) continue;
        StaticFile file{*type, std::move(*body), "", "", ""};
        // The body has been moved into the file by now, so it is hashed from there.
        file.tag = contentTag(file.body);
        if (auto gzipped = readPlainFile(dir + "/" + name + ".gz")) {
            file.gzipped = std::move(*gzipped);
            // The closing quote is cut off and put back after the suffix: "12ab" in quotes becomes
            // "12ab-gz" in quotes. The two copies differ in bytes, so they need different tags.
            file.gzipTag = file.tag.substr(0, file.tag.size() - 1) + "-gz\"";
        }
        files["/" + name] = std::move(file);
    }
    return files;
}

std::string staticPath(std::string_view target) {
    // "/app.js?v=2#top" gives "/app.js"; with neither mark the whole target is kept.
    std::string_view path = target.substr(0, target.find_first_of("?#"));
    if (path == "/" || path.empty()) return "/index.html";
    return std::string(path);
}

bool acceptsGzip(std::string_view acceptEncoding) {
    bool gzip = false, star = false, gzipRefused = false;
    forEachItem(acceptEncoding, [&](std::string_view item) {
        std::size_t semicolon = item.find(';');
        std::string_view coding = trimmed(item.substr(0, semicolon));
        bool refused =
            semicolon != std::string_view::npos && refusedByQuality(item.substr(semicolon + 1));
        if (equalsIgnoringCase(coding, "gzip") || equalsIgnoringCase(coding, "x-gzip"))
            (refused ? gzipRefused : gzip) = true;
        else if (coding == "*" && !refused)
            star = true;
    });
    // The flags are weighed only after the whole header is read, so order does not matter: "*,
    // gzip;q=0" is refused, because the explicit refusal outweighs the star.
    return gzip || (star && !gzipRefused);
}

bool tagMatches(std::string_view ifNoneMatch, std::string_view tag) {
    bool matched = false;
    forEachItem(ifNoneMatch, [&](std::string_view item) {
        if (item.substr(0, 2) == "W/") item.remove_prefix(2);
        if (item == "*" || item == tag) matched = true;
    });
    return matched;
}

std::string contentTag(std::string_view content) {
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    // The unsigned char keeps high bytes from being sign-extended into the hash. FNV-1a needs the
    // xor before the multiplication, which wraps at 64 bits.
    for (unsigned char c : content) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    char hex[19];
    // Padding to 16 digits keeps the leading zeros, so each tag is 18 characters long with its
    // quotes.
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return "\"" + std::string(hex) + "\"";
}

}  // namespace pinfall::server
