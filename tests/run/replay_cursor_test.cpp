// Standing at any key of a long run: forward, back over kept states, jumps between turn ends and
// matches, and the match and turn it stands in, each against a plain replay of the same keys.
#include "run/replay_cursor.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

#include "model/game_copy.h"
#include "run/digest.h"
#include "run/journal_replay.h"
#include "scripted/bout_driver.h"

namespace pinfall::test {
namespace {

constexpr std::uint32_t kSeed = 11;

// A run of the scripted player played plainly: its keys, where its turns ended and its matches
// began, and the state after each key the test looks at.
struct PlainRun {
    std::vector<int> keys;
    std::vector<std::size_t> turnEnds;
    std::vector<std::size_t> matchStarts;
    std::map<std::size_t, std::string> states;
};

PlainRun playPlainly(std::size_t keyCount, const std::vector<std::size_t>& looks) {
    PlainRun run;
    Game game;
    startRun(game, kSeed);
    const auto look = [&] {
        if (std::find(looks.begin(), looks.end(), run.keys.size()) != looks.end()) {
            run.states[run.keys.size()] = stateText(game);
        }
    };
    look();
    while (run.keys.size() < keyCount) {
        const GameScreen before = game.gameScreen;
        run.keys.push_back(nextKey(game, BoutStyle::Pin));
        const PassReport report = runPass(game, run.keys.back());
        if (report.turnEnded()) run.turnEnds.push_back(run.keys.size());
        if (before != GameScreen::Match && game.gameScreen == GameScreen::Match)
            run.matchStarts.push_back(run.keys.size());
        look();
    }
    return run;
}

// The first line where two state texts differ, or an empty text when they are equal: a whole
// state is too long to read in a failure.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream left(a), right(b);
    std::string l, r;
    for (int line = 1; left || right; ++line) {
        l.clear();
        r.clear();
        std::getline(left, l);
        std::getline(right, r);
        if (l != r) return "line " + std::to_string(line) + ": " + l + " | " + r;
    }
    return "";
}

constexpr std::size_t kRunKeys = 3 * kCheckpointSpacing + 100;

TEST(ReplayCursor, StandsAtEveryKeyItIsSentToAsAPlainReplayDoes) {
    // Forward, back within a stretch between kept states, back across several, to both ends.
    const std::vector<std::size_t> seeks = {5,
                                            kCheckpointSpacing + 7,
                                            kCheckpointSpacing - 1,
                                            kCheckpointSpacing,
                                            kRunKeys,
                                            2 * kCheckpointSpacing + 3,
                                            1,
                                            0,
                                            3 * kCheckpointSpacing + 50};
    const PlainRun plain = playPlainly(kRunKeys, seeks);
    ReplayCursor cursor(kSeed);
    cursor.addKeys(plain.keys);
    EXPECT_EQ(firstDifference(stateText(cursor.game()), plain.states.at(0)), "");
    for (const std::size_t key : seeks) {
        cursor.seek(key);
        ASSERT_EQ(cursor.played(), key);
        ASSERT_EQ(firstDifference(stateText(cursor.game()), plain.states.at(key)), "")
            << "after seeking to " << key;
    }
    cursor.seek(kRunKeys + 10);
    EXPECT_EQ(cursor.played(), kRunKeys);
    EXPECT_TRUE(cursor.atEnd());
}

TEST(ReplayCursor, JumpsBetweenTurnEndsAndMatches) {
    const PlainRun plain = playPlainly(kRunKeys, {});
    ASSERT_GE(plain.matchStarts.size(), 3u);
    ASSERT_GE(plain.turnEnds.size(), 10u);
    ReplayCursor cursor(kSeed);
    cursor.addKeys(plain.keys);
    // Forward through every turn end and every match start, found as play goes on.
    for (const std::size_t turnEnd : plain.turnEnds) {
        const std::size_t next = cursor.nextTurnEnd();
        ASSERT_EQ(next, turnEnd);
        cursor.seek(next);
    }
    EXPECT_EQ(cursor.nextTurnEnd(), kRunKeys);
    cursor.seek(0);
    for (std::size_t match = 0; match < plain.matchStarts.size(); ++match) {
        ASSERT_EQ(cursor.nextMatchStart(), plain.matchStarts[match]);
        cursor.seek(plain.matchStarts[match]);
        EXPECT_EQ(cursor.matchNumber(), static_cast<int>(match + 1));
        EXPECT_EQ(cursor.turnNumber(), 1);
    }
    // Back: strictly before where the cursor stands, 0 before the first.
    cursor.seek(kRunKeys);
    for (auto at = plain.turnEnds.rbegin(); at != plain.turnEnds.rend(); ++at) {
        ASSERT_EQ(cursor.previousTurnEnd(), *at);
        cursor.seek(*at);
    }
    EXPECT_EQ(cursor.previousTurnEnd(), 0u);
    cursor.seek(plain.matchStarts[1] + 1);
    EXPECT_EQ(cursor.previousMatchStart(), plain.matchStarts[1]);
    cursor.seek(plain.matchStarts[1]);
    EXPECT_EQ(cursor.previousMatchStart(), plain.matchStarts[0]);
}

TEST(ReplayCursor, CountsTheTurnsOfTheMatchItStandsIn) {
    const PlainRun plain = playPlainly(kCheckpointSpacing, {});
    ReplayCursor cursor(kSeed);
    cursor.addKeys(plain.keys);
    EXPECT_EQ(cursor.matchNumber(), 0);
    const std::size_t second = plain.matchStarts.at(1);
    const auto firstEndInSecond =
        *std::upper_bound(plain.turnEnds.begin(), plain.turnEnds.end(), second);
    cursor.seek(firstEndInSecond - 1);
    EXPECT_EQ(cursor.matchNumber(), 2);
    EXPECT_EQ(cursor.turnNumber(), 1);
    cursor.seek(firstEndInSecond);
    EXPECT_EQ(cursor.turnNumber(), 2);
}

TEST(ReplayCursor, FollowsKeysAddedLater) {
    const PlainRun plain = playPlainly(400, {400});
    ReplayCursor cursor(kSeed);
    cursor.addKeys({plain.keys.begin(), plain.keys.begin() + 150});
    cursor.seek(400);
    EXPECT_EQ(cursor.played(), 150u);
    EXPECT_TRUE(cursor.atEnd());
    cursor.addKeys({plain.keys.begin() + 150, plain.keys.end()});
    EXPECT_FALSE(cursor.atEnd());
    cursor.seek(400);
    EXPECT_EQ(firstDifference(stateText(cursor.game()), plain.states.at(400)), "");
}

TEST(GameCopy, HoldsTheSameStateWithItsOwnLinks) {
    Game game;
    startRun(game, kSeed);
    // A state with a grip, so that links run between the two wrestlers.
    const auto gripped = [](const Game& g) {
        return std::any_of(g.player.limbs.begin(), g.player.limbs.end(),
                           [](const Limb& limb) { return limb.attachedTo != nullptr; });
    };
    ASSERT_GT(playUntil(game, gripped, 2000), 0);
    Game copy;
    copyGame(game, copy);
    EXPECT_EQ(firstDifference(stateText(copy), stateText(game)), "");
    EXPECT_EQ(copy.player.opponent, &copy.enemy);
    EXPECT_EQ(copy.enemy.opponent, &copy.player);
    const auto inCopy = [&](const Limb* limb) {
        return limb == nullptr ||
               (limb >= copy.player.limbs.data() &&
                limb < copy.player.limbs.data() + copy.player.limbs.size()) ||
               (limb >= copy.enemy.limbs.data() &&
                limb < copy.enemy.limbs.data() + copy.enemy.limbs.size());
    };
    for (const Wrestler* wrestler : {&copy.player, &copy.enemy}) {
        EXPECT_TRUE(inCopy(wrestler->target));
        EXPECT_TRUE(inCopy(wrestler->usingLimb));
        for (const Limb& limb : wrestler->limbs) EXPECT_TRUE(inCopy(limb.attachedTo));
        for (const GripPair& pair : wrestler->gripPairs) {
            EXPECT_TRUE(inCopy(pair.enemyLimb) && inCopy(pair.playerLimb));
        }
    }
}

TEST(GameCopy, PlaysOnAsTheOriginalDoes) {
    Game game;
    startRun(game, kSeed);
    playKeys(game, 700);
    Game copy;
    copyGame(game, copy);
    playKeys(game, 300);
    playKeys(copy, 300);
    EXPECT_EQ(firstDifference(stateText(copy), stateText(game)), "");
}

}  // namespace
}  // namespace pinfall::test
