// The offer to continue a run and the notices of the title screen: what the offer tells of the run
// it continues, and notices broken into lines at word boundaries.
#include "ui/views/resume_view.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "ui/terminal/text_wrap.h"

namespace pinfall::ui {
namespace {

TEST(WrapText, BreaksAtSpacesAndLongWordsAfterTheirMarks) {
    const struct {
        const char* text;
        std::size_t width;
        std::vector<std::string> lines;
    } cases[] = {
        {"one two three", 7, {"one two", "three"}},
        {"a /state/pinfall/current.journal.broken-20261216T031043Z b",
         20,
         {"a", "/state/pinfall/", "current.journal.", "broken-", "20261216T031043Z b"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},  // no mark to break after: cut
    };
    for (const auto& c : cases) EXPECT_EQ(wrapText(c.text, c.width), c.lines) << c.text;
}

// Stopped between matches, the offer tells the counts of the screen it continues on: the pins that
// decided the last match and the coming Enemy's level, as that screen's corner does.
TEST(ResumeOfferText, TellsTheCountsOfTheScreenItContinuesOn) {
    Game game;
    game.gameScreen = GameScreen::MatchWon;
    game.opponentLevel = 10;
    game.enemyLevel = 11;
    game.tournamentWins = 10;
    game.lastMatchEnd = MatchEnd{3, 1, {}, {}};
    const std::vector<std::string> text = resumeOfferText(offerFor(game, "20261216T031043Z"));
    const std::vector<std::string> counts(text.begin() + 2, text.begin() + 6);
    EXPECT_EQ(counts, (std::vector<std::string>{"Enemy pinned 3/3", "You were pinned 1/3",
                                                "Tournament 10/11", "Next Enemy level 11"}));
    EXPECT_EQ(text.back(), "Tab coach");

    game.gameScreen = GameScreen::Match;
    const std::vector<std::string> inMatch = resumeOfferText(offerFor(game, "20261216T031043Z"));
    EXPECT_NE(std::find(inMatch.begin(), inMatch.end(), "Enemy level 10"), inMatch.end());
}

}  // namespace
}  // namespace pinfall::ui
