// The lines of an asciicast v2 recording: JSON a player can read, whatever bytes a frame holds.
#include "app/replay_export.h"

#include <gtest/gtest.h>

#include "game/game.h"
#include "rules/progression.h"
#include "ui/terminal/offscreen_terminal.h"
#include "ui/views/frame_view.h"

namespace pinfall::app {
namespace {

TEST(Cast, EventsEscapeWhatJsonCannotHoldRaw) {
    struct Case {
        double seconds;
        std::string bytes;
        std::string line;
    };
    const std::vector<Case> cases = {
        {0, "", "[0.000, \"o\", \"\"]\n"},
        {1.25, "plain", "[1.250, \"o\", \"plain\"]\n"},
        {2, "\x1b[H\x1b[2J", "[2.000, \"o\", \"\\u001b[H\\u001b[2J\"]\n"},
        {3, "a\"b\\c", "[3.000, \"o\", \"a\\\"b\\\\c\"]\n"},
        {4, "\r\n\t\x7f", "[4.000, \"o\", \"\\u000d\\u000a\\u0009\\u007f\"]\n"},
        {5, "caf\xc3\xa9", "[5.000, \"o\", \"caf\xc3\xa9\"]\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(castOutputEvent(c.seconds, c.bytes), c.line);
    // The title goes through escaping too: the quotes around the 1 each gain a backslash.
    EXPECT_EQ(castHeader(160, 40, "run \"1\""),
              "{\"version\": 2, \"width\": 160, \"height\": 40, \"title\": \"run \\\"1\\\"\", "
              "\"env\": {\"TERM\": \"xterm-256color\"}}\n");
}

TEST(Cast, OffscreenScreenIsTheGamesFrameAtItsSize) {
    Game game;
    startUp(game);
    ui::OffscreenTerminal screen(160, 40);
    // The returned bytes are what a real terminal would be sent, while the screen keeps the
    // resulting rows for the checks below.
    const std::string bytes = ui::showOffscreenFrame(screen, game);
    EXPECT_FALSE(bytes.empty());
    const std::vector<std::string> rows = screen.rows();
    ASSERT_EQ(rows.size(), 40u);
    std::string text;
    for (const std::string& row : rows) {
        EXPECT_LE(row.size(), 160u);
        text += row + "\n";
    }
    EXPECT_NE(text.find("SELECT WHAT TO DO"), std::string::npos) << text;
    // The same frame again sends nothing.
    EXPECT_EQ(ui::showOffscreenFrame(screen, game), "");
}

}  // namespace
}  // namespace pinfall::app
