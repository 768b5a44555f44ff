// The page's files as served: which request path names which file, when the gzip twin is sent,
// when a browser's copy is still good, and what is read from the page's folder.
#include "static_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace pinfall::server {
namespace {

// The target is cut at its first "?" or "#", so a second "?" belongs to the query. What is left is
// then looked at: "/?" becomes "/" and so names the index page.
TEST(StaticFiles, TheQueryAndFragmentNameNoOtherFile) {
    struct Case {
        std::string target, path;
    } cases[] = {
        {"/", "/index.html"},     {"/?utm_source=x", "/index.html"},
        {"/#top", "/index.html"}, {"/app.js?v=2", "/app.js"},
        {"/app.js", "/app.js"},   {"/xterm.css?a=1?b=2", "/xterm.css"},
        {"/?", "/index.html"},
    };
    for (const auto& c : cases) EXPECT_EQ(staticPath(c.target), c.path) << c.target;
}

// A weight of zero refuses gzip however it is written, 0 or 0.000. An entry for gzip itself
// outweighs "*", even when the star comes first. Names are compared whole and without case, so
// "gzipped" is no gzip, and an empty header gets the plain file.
TEST(StaticFiles, GzipOnlyWhenTheBrowserTakesIt) {
    struct Case {
        std::string header;
        bool gzip;
    } cases[] = {
        {"gzip, deflate, br, zstd", true},
        {"GZIP", true},
        {"deflate,gzip;q=0.5", true},
        {"x-gzip", true},
        {"*", true},
        {"", false},
        {"identity", false},
        {"br", false},
        {"gzip;q=0", false},
        {"gzip; q=0.000, br", false},
        {"*, gzip;q=0", false},
        {"*;q=0", false},
        {"gzipped", false},
    };
    for (const auto& c : cases) EXPECT_EQ(acceptsGzip(c.header), c.gzip) << c.header;
}

// The quotes are part of the tag, so the bare 0123abcd does not match, while the weak mark W/
// before it is ignored. One match in a list is enough.
TEST(StaticFiles, ABrowsersCopyIsGoodWhenItsTagIsNamed) {
    const std::string tag = "\"0123abcd\"";
    struct Case {
        std::string header;
        bool matches;
    } cases[] = {
        {"\"0123abcd\"", true},
        {"W/\"0123abcd\"", true},
        {"\"other\", \"0123abcd\"", true},
        {"*", true},
        {"", false},
        {"\"0123abcd-gz\"", false},
        {"0123abcd", false},
        {"\"other\"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(tagMatches(c.header, tag), c.matches) << c.header;
}

TEST(StaticFiles, TheTagFollowsTheContent) {
    EXPECT_EQ(contentTag("a"), contentTag("a"));
    EXPECT_NE(contentTag("a"), contentTag("b"));
    EXPECT_EQ(contentTag("").size(), 18u);
}

// Left out are the folder, though its name ends in .js, the hidden script, the text file and the
// twin that has no file to go with.
TEST(StaticFiles, OnlyThePagesKindsOfFileAreLoadedEachWithItsTwin) {
    test::TempDir temp;
    const std::filesystem::path dir = temp.path();
    std::filesystem::create_directories(dir / "sub.js");
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
    };
    write("index.html", "<p>page</p>");
    write("app.js", "let a;");
    write("app.js.gz", "compressed");
    write("favicon.svg", "<svg/>");
    write(".hidden.js", "secret");
    write("notes.txt", "not served");
    write("lonely.js.gz", "a twin without its file");
    auto files = loadStaticFiles(dir.string());
    // The folder goes before anything is checked, so the bodies must have been read into memory
    // while loading.
    std::filesystem::remove_all(dir);

    std::vector<std::string> paths;
    for (const auto& [path, file] : files) paths.push_back(path);
    // The paths are compared in sorted order, the order in which the loaded files are walked.
    EXPECT_EQ(paths, (std::vector<std::string>{"/app.js", "/favicon.svg", "/index.html"}));
    const StaticFile& app = files.at("/app.js");
    EXPECT_EQ(app.type, "text/javascript; charset=utf-8");
    EXPECT_EQ(app.body, "let a;");
    EXPECT_EQ(app.gzipped, "compressed");
    EXPECT_EQ(app.tag, contentTag("let a;"));
    // The two forms differ in their bytes, so each needs its own tag, or a browser holding one
    // could be told that it is good for the other.
    EXPECT_NE(app.gzipTag, app.tag);
    // A file without a twin is still loaded; its empty gzipped text is the sign that there is
    // none.
    EXPECT_TRUE(files.at("/index.html").gzipped.empty());
    EXPECT_EQ(files.at("/favicon.svg").type, "image/svg+xml");
}

// A folder that is not there gives an empty result and throws nothing.
TEST(StaticFiles, AMissingFolderServesNothing) {
    EXPECT_TRUE(loadStaticFiles("/nonexistent/pinfall-page").empty());
}

}  // namespace
}  // namespace pinfall::server
