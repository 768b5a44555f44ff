// The page's own files as the server keeps them: read once at start, each with its compressed
// twin (made at build time beside it as NAME.gz) and a tag of its content, so that a browser gets
// the small copy when it takes gzip and asks again only whether a file has changed.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pinfall::server {

struct StaticFile {
    std::string type;     // the Content-Type
    std::string body;     // as written
    std::string gzipped;  // the .gz twin, or empty when there is none
    std::string tag;      // the ETag of `body`, quotes included; the twin's ends in "-gz"
    std::string gzipTag;
};

// Every file of `dir` the page may ask for (its kinds of file only, no hidden file, no
// subfolder), by its path as requested ("/app.js"); a .gz file only as the twin of another.
std::map<std::string, StaticFile> loadStaticFiles(const std::string& dir);

// The Content-Type for a file name's extension, or nothing for a kind the page does not serve.
std::optional<std::string> staticType(std::string_view fileName);

// The path of a request's target without its query or fragment; "/" is the page itself.
std::string staticPath(std::string_view target);

// Whether an Accept-Encoding header takes gzip (listed, or "*", and not with q=0).
bool acceptsGzip(std::string_view acceptEncoding);

// Whether an If-None-Match header names `tag` (or "*"); weak tags (W/"...") match as well.
bool tagMatches(std::string_view ifNoneMatch, std::string_view tag);

// The tag of a file's content: a 64-bit FNV-1a hash as hex digits in quotes.
std::string contentTag(std::string_view content);

}  // namespace pinfall::server
