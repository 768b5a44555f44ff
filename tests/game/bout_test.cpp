// Whole bouts played headless through runPass on fixed seeds: a golden transcript that catches any
// change in the order of the draws, and whole matches won and lost with the screens that follow.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "mat/mat.h"
#include "model/dice.h"
#include "model/keys.h"
#include "scripted/bout_driver.h"

namespace pinfall::test {
namespace {

constexpr std::uint32_t kTranscriptSeed = 2024;
constexpr int kTranscriptKeys = 300;
const char* const kTranscriptFile = PINFALL_TEST_DATA "/bout_transcript.txt";

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Set PINFALL_REGENERATE_TRANSCRIPT (scripts/regen-transcript.sh does) to rewrite the file after an
// intended change.
TEST(GoldenBout, ReplaysTheCommittedTranscript) {
    Game game;
    startSeededGame(game, kTranscriptSeed);
    std::ostringstream transcript;
    playKeys(game, kTranscriptKeys, BoutStyle::Pin, &transcript);
    dice::clearScript(game.dice);

    if (std::getenv("PINFALL_REGENERATE_TRANSCRIPT") != nullptr) {
        std::ofstream(kTranscriptFile) << transcript.str();
        GTEST_SKIP() << "wrote " << kTranscriptFile;
    }
    std::ifstream file(kTranscriptFile);
    ASSERT_TRUE(file) << "missing " << kTranscriptFile;
    std::stringstream expected;
    expected << file.rdbuf();

    const std::vector<std::string> want = linesOf(expected.str());
    const std::vector<std::string> got = linesOf(transcript.str());
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        // The first difference is the one that explains the rest.
        ASSERT_EQ(got[i], want[i]) << "first difference at pass " << i + 1;
    }
}

struct WholeMatchTest : ::testing::Test {
    Game game;
    void TearDown() override { dice::clearScript(game.dice); }

    // Presses one key and checks which screen served it.
    void press(int key, GameScreen servedBy) { EXPECT_EQ(runPass(game, key).screen, servedBy); }

    // The Enemy that sleep builds, with its power draws scripted: the first pool is 10 x level,
    // so a Core of 10 x level is only possible from that level on (a larger roll aborts).
    void sleepUntilTheNextMatch(int level) {
        ASSERT_EQ(game.gameScreen, GameScreen::Sleep);
        std::vector<int> split(kLimbCount, 0);
        split[0] = 10 * level - 1;
        dice::scriptRolls(game.dice, split);
        press('1', GameScreen::Sleep);
        EXPECT_EQ(dice::scriptedRollsLeft(game.dice), 0u);
        EXPECT_EQ(game.gameScreen, GameScreen::Match);
        EXPECT_EQ(game.enemy.limb(Core).power, 10 * level);
        EXPECT_EQ(game.enemy.aiMode, AiMode::Attack);
        EXPECT_EQ(game.enemy.cell, 230);
        EXPECT_EQ(game.player.cell, 250);
        EXPECT_EQ(game.currentTurn, 0);
        EXPECT_EQ(game.enemyPinCount, 0);
        EXPECT_EQ(game.playerPinCount, 0);
        EXPECT_EQ(game.selectionState, SelectionState::MainChoice);
    }
};

TEST_F(WholeMatchTest, WinsTwiceAndTheEnemyGrowsALevelPerWin) {
    startSeededGame(game, 2);
    ASSERT_GT(playToMatchEnd(game, 400), 0);
    ASSERT_EQ(game.gameScreen, GameScreen::MatchWon);
    EXPECT_EQ(game.player.message, "You pinned your enemy!");
    EXPECT_EQ(game.enemyLevel, 1);
    EXPECT_EQ(game.tournamentWins, 1);
    EXPECT_EQ(game.player.upgradePoints, 10);
    EXPECT_EQ(game.enemyPinCount, 0);

    press('1', GameScreen::MatchWon);
    EXPECT_EQ(game.gameScreen, GameScreen::Upgrade);
    press('9', GameScreen::Upgrade);
    press('9', GameScreen::Upgrade);
    EXPECT_EQ(game.player.limb(RightHand).power, 3);
    EXPECT_EQ(game.player.upgradePoints, 8);
    press(keys::Escape, GameScreen::Upgrade);
    sleepUntilTheNextMatch(1);
    EXPECT_EQ(game.player.limb(RightHand).power, 3);  // the Player keeps its limbs

    ASSERT_GT(playToMatchEnd(game, 400), 0);
    ASSERT_EQ(game.gameScreen, GameScreen::MatchWon);
    EXPECT_EQ(game.enemyLevel, 2);
    EXPECT_EQ(game.tournamentWins, 2);
    EXPECT_EQ(game.player.upgradePoints, 18);
    press('2', GameScreen::MatchWon);
    sleepUntilTheNextMatch(2);
    EXPECT_EQ(game.player.upgradePoints, 18);  // unspent points carry over
}

TEST_F(WholeMatchTest, LosesAfterAWinAndStartsAfreshFromTheTitle) {
    startSeededGame(game, 6);
    ASSERT_GT(playToMatchEnd(game, 400), 0);
    ASSERT_EQ(game.gameScreen, GameScreen::MatchWon);
    press('1', GameScreen::MatchWon);
    for (int point = 0; point < 8; ++point) press('9', GameScreen::Upgrade);
    press('q', GameScreen::Upgrade);
    EXPECT_EQ(game.turnMax, 11);
    EXPECT_EQ(game.player.upgradePoints, 0);
    press(keys::Escape, GameScreen::Upgrade);
    sleepUntilTheNextMatch(1);

    ASSERT_GT(playToMatchEnd(game, 400, BoutStyle::Passive), 0);
    ASSERT_EQ(game.gameScreen, GameScreen::MatchLost);
    EXPECT_EQ(game.player.message, "You got pinned!?");
    EXPECT_EQ(game.tournamentWins, 1);  // a loss keeps the wins of the tournament
    EXPECT_EQ(game.enemyLevel, 0);
    EXPECT_EQ(game.turnMax, 10);
    EXPECT_EQ(game.player.upgradePoints, 0);
    EXPECT_EQ(game.enemyPinCount, 0);
    EXPECT_EQ(game.playerPinCount, 0);
    EXPECT_EQ(game.player.cell, 250);
    for (const Limb& limb : game.player.limbs) EXPECT_EQ(limb.power, 1) << limb.name;
    for (const Limb& limb : game.enemy.limbs) EXPECT_EQ(limb.power, 1) << limb.name;

    press('1', GameScreen::MatchLost);
    EXPECT_EQ(game.gameScreen, GameScreen::TitleMenu);
    press('1', GameScreen::TitleMenu);
    EXPECT_EQ(game.gameScreen, GameScreen::Match);
    EXPECT_EQ(game.player.target, &game.enemy.limb(Core));
    EXPECT_EQ(game.player.usingLimb, &game.player.limb(RightHand));
    EXPECT_EQ(game.currentTurn, 0);
}

TEST_F(WholeMatchTest, TheDriverClosesTheDistanceEvenWhileLyingOnTheMat) {
    startSeededGame(game, 11);
    press('1', GameScreen::TitleMenu);
    placeAt(game.player, 3, 12);
    game.player.limb(RightArm).elevation = Elevation::OnMat;  // no step until it is lifted
    EXPECT_EQ(nextStrategicKey(game), '2');
    const int keysPlayed = playUntil(
        game, [](const Game& now) { return inReach(now.player, now.enemy); }, 40);
    EXPECT_GT(keysPlayed, 0);
    EXPECT_EQ(game.player.limb(RightArm).elevation, Elevation::InAir);
    EXPECT_LT(game.player.x, game.enemy.x);  // both moved: the Player right, the Enemy left
    EXPECT_GT(game.player.x, 3);
}

}  // namespace
}  // namespace pinfall::test
