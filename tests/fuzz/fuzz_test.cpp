// The invariant fuzzer: random key codes mixed with the scripted player's keys drive whole runs of
// the game through runPass on many fixed seeds, and the state and the events the pass returns are
// checked after every pass.
//
// PINFALL_FUZZ_KEYS sets the number of keys (default 1,000,000, split over the shards);
// PINFALL_FUZZ_SEED replays the one seed a failure names.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "mat/mat.h"
#include "model/keys.h"
#include "rules/progression.h"
#include "scripted/bout_driver.h"
#include "scripted/fuzz_keys.h"
#include "support/event_check.h"

namespace pinfall::test {
namespace {

constexpr long kDefaultKeys = 1'000'000;
constexpr long kKeysPerSeed = 20'000;
constexpr int kShards = 4;
constexpr std::uint32_t kSeedsPerShard = 1'000'000;
// Below this many keys a shard is too short to be sure of reaching a won tournament.
constexpr long kKeysForCoverage = 40'000;
constexpr long kDefaultLongRunKeys = 250'000;
constexpr std::uint32_t kLongRunSeed = 4'000'000;

long keysFromEnvironment(const char* name, long fallback) {
    const char* text = std::getenv(name);
    if (text == nullptr || *text == '\0') return fallback;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (*end != '\0' || value < 0) {
        ADD_FAILURE() << name << " must be a number of keys, not '" << text << "'";
        return 0;
    }
    return value;
}

// What the fuzzer saw happen; every kind must have happened by the end of a long enough run.
struct Reached {
    long wins = 0;
    long losses = 0;
    long upgrades = 0;
    long nights = 0;
    long tournaments = 0;
    long quits = 0;
};

bool isLimbOf(const Limb* limb, const Wrestler& wrestler) {
    return std::any_of(wrestler.limbs.begin(), wrestler.limbs.end(),
                       [limb](const Limb& own) { return &own == limb; });
}

// The first broken invariant of one wrestler, or an empty text.
std::string wrestlerFault(const Wrestler& self, const Wrestler& other, const Mat& mat) {
    std::ostringstream fault;
    if (self.cell != self.y * kMatSize + self.x) {
        fault << self.name << " cell " << self.cell << " is not y*20+x for " << self.x << ","
              << self.y;
    } else if (!isFloor(mat, self.cell)) {
        fault << self.name << " stands on cell " << self.cell << ", which is not floor";
    } else if (self.opponent != &other) {
        fault << self.name << " has lost its opponent";
    } else if (!isLimbOf(self.target, other)) {
        fault << self.name << " targets no limb of " << other.name;
    } else if (!isLimbOf(self.usingLimb, self)) {
        fault << self.name << " uses no limb of its own";
    }
    if (!fault.str().empty()) return fault.str();
    for (const Limb& limb : self.limbs) {
        const auto bad = [&](const char* what, std::int64_t value) {
            fault << self.name << " " << limb.name << " " << what << " is " << value;
        };
        const int elevation = postureNumber(limb.elevation);
        const int facing = postureNumber(limb.facing);
        const int bend = postureNumber(limb.bend);
        if (elevation != 0 && elevation != 1)
            bad("elevation", elevation);
        else if (facing != 0 && facing != 1)
            bad("facing", facing);
        else if (bend != 0 && bend != 1)
            bad("bend", bend);
        else if (limb.unbraced > 1)
            bad("unbraced", limb.unbraced);
        else if (limb.heldDown > 1)
            bad("heldDown", limb.heldDown);
        else if (limb.fatigue < 0)
            bad("fatigue", limb.fatigue);
        else if (limb.power < 0)
            bad("power", limb.power);
        else if (limb.attachedTo != nullptr && !isLimbOf(limb.attachedTo, other)) {
            fault << self.name << " " << limb.name << " grips no limb of " << other.name;
        }
        if (!fault.str().empty()) return fault.str();
    }
    return {};
}

std::string gameFault(const Game& game, bool enemyActed) {
    std::ostringstream fault;
    if (game.currentTurn < 0 || game.turnMax < 0 || game.enemyPinCount < 0 ||
        game.playerPinCount < 0 || game.enemyLevel < 0 || game.tournamentWins < 0 ||
        game.player.upgradePoints < 0) {
        fault << "a counter is negative: turn " << game.currentTurn << "/" << game.turnMax
              << " pins " << game.enemyPinCount << ":" << game.playerPinCount << " level "
              << game.enemyLevel << " wins " << game.tournamentWins << " points "
              << game.player.upgradePoints;
    } else if (game.gameScreen == GameScreen::Match &&
               (game.enemyPinCount >= 3 || game.playerPinCount >= 3)) {
        fault << "the match goes on with pin counts " << game.enemyPinCount << ":"
              << game.playerPinCount;
    } else if (game.enemy.aiMode < AiMode::Attack || game.enemy.aiMode > AiMode::Rest) {
        fault << "aiMode is " << static_cast<int>(game.enemy.aiMode);
    }
    if (!fault.str().empty()) return fault.str();
    // The match screen holds the Player's fatigue within 0..100 before the turn clock; only the
    // Enemy's turn that follows in the same pass may raise it above 100 until the next key.
    if (!enemyActed) {
        for (const Limb& limb : game.player.limbs) {
            if (limb.fatigue > 100) {
                fault << "Player " << limb.name << " fatigue is " << limb.fatigue;
                return fault.str();
            }
        }
    }
    std::string wrestler = wrestlerFault(game.player, game.enemy, game.mat);
    if (wrestler.empty()) wrestler = wrestlerFault(game.enemy, game.player, game.mat);
    return wrestler;
}

// What one pass did, as the pass reports it, and the points before it.
struct Pass {
    PassReport report;
    int pointsBefore = 0;

    void count(const Game& game, Reached& reached) const {
        if (report.matchWon()) ++reached.wins;
        if (report.matchWon() && game.gameScreen == GameScreen::TournamentWon)
            ++reached.tournaments;
        if (report.matchLost()) ++reached.losses;
        if (report.screen == GameScreen::Upgrade && game.player.upgradePoints < pointsBefore)
            ++reached.upgrades;
        if (report.screen == GameScreen::Sleep && game.gameScreen == GameScreen::Match)
            ++reached.nights;
        if (game.quitRequested) ++reached.quits;
    }
};

// Plays `keys` keys from program start on `seed`; a quit starts a fresh game, or, with
// `oneGame`, the title menu's exit key is never pressed, so one game plays all the keys. Returns
// false at the first broken invariant, which it reports with the seed and the key.
bool fuzzSeed(std::uint32_t seed, long keys, Reached& reached, bool oneGame = false) {
    auto game = std::make_unique<Game>();
    startSeededGame(*game, seed);
    KeySource source(seed);
    Pass pass;
    for (long played = 0; played < keys; ++played) {
        int key = source.next(*game);
        if (oneGame && game->gameScreen == GameScreen::TitleMenu && key == '2') key = '1';
        pass.pointsBefore = game->player.upgradePoints;
        const GameSeen before = seeGame(*game);
        pass.report = runPass(*game, key);
        pass.count(*game, reached);
        std::string fault = gameFault(*game, pass.report.turnEnded());
        if (fault.empty()) fault = eventsFault(before, *game, pass.report.events);
        if (!fault.empty()) {
            ADD_FAILURE() << "seed " << seed << ", key " << played + 1 << " (code " << key
                          << ") on screen " << pass.report.screen << ": " << fault
                          << "\n  after the pass: " << transcriptLine(*game, key)
                          << "\n  replay with PINFALL_FUZZ_SEED=" << seed;
            return false;
        }
        if (game->quitRequested) {
            // The fresh game rolls on with the same dice, so that the seed replays every key.
            auto fresh = std::make_unique<Game>();
            fresh->dice = std::move(game->dice);
            game = std::move(fresh);
            startUp(*game);
        }
    }
    return true;
}

struct FuzzTest : ::testing::TestWithParam<int> {};

TEST_P(FuzzTest, EveryPassKeepsTheInvariants) {
    const int shard = GetParam();
    Reached reached;
    long keys = 0;
    std::uint32_t seeds = 0;
    const auto start = std::chrono::steady_clock::now();

    if (const long replay = keysFromEnvironment("PINFALL_FUZZ_SEED", -1); replay >= 0) {
        if (shard != 0) GTEST_SKIP() << "a replay runs in the first shard";
        keys = kKeysPerSeed;
        seeds = 1;
        fuzzSeed(static_cast<std::uint32_t>(replay), keys, reached);
    } else {
        const long total = keysFromEnvironment("PINFALL_FUZZ_KEYS", kDefaultKeys);
        keys = total / kShards + (shard < total % kShards ? 1 : 0);
        for (long left = keys; left > 0; left -= kKeysPerSeed, ++seeds) {
            const std::uint32_t seed = static_cast<std::uint32_t>(shard) * kSeedsPerShard + seeds;
            if (!fuzzSeed(seed, std::min(left, kKeysPerSeed), reached)) return;
        }
    }

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf(
        "fuzz shard %d: %ld keys on %u seeds in %.2f s, %.0f keys per second; %ld wins, %ld "
        "losses, %ld upgrades, %ld nights, %ld tournaments, %ld quits\n",
        shard, keys, seeds, seconds, keys / std::max(seconds, 1e-9), reached.wins, reached.losses,
        reached.upgrades, reached.nights, reached.tournaments, reached.quits);
    if (keys < kKeysForCoverage) return;
    EXPECT_GT(reached.wins, 0);
    EXPECT_GT(reached.losses, 0);
    EXPECT_GT(reached.upgrades, 0);
    EXPECT_GT(reached.nights, 0);
    EXPECT_GT(reached.tournaments, 0);
}

INSTANTIATE_TEST_SUITE_P(Shards, FuzzTest, ::testing::Range(0, kShards));

// One game for a long run, never started afresh: whatever grows over a run (powers, Turn Max, the
// Enemy's level, fatigue within its matches) keeps growing. PINFALL_FUZZ_LONG_KEYS sets the keys.
TEST_F(FuzzTest, OneLongRunWithoutRestarts) {
    const long keys = keysFromEnvironment("PINFALL_FUZZ_LONG_KEYS", kDefaultLongRunKeys);
    Reached reached;
    ASSERT_TRUE(fuzzSeed(kLongRunSeed, keys, reached, true));
    EXPECT_EQ(reached.quits, 0);
    if (keys >= kKeysForCoverage) {
        EXPECT_GT(reached.wins, 0);
    }
}

}  // namespace
}  // namespace pinfall::test
