// Prints a key script for the output meter: a seed, then one line per key with the key code and the
// screen shown after it. Played headless through runPass with the bout driver, so the game binary
// started with the same seed and fed the same keys plays the same game.
//
//   pinfall_perf_keys [--seed N] [--min-keys N] [--quick]
//
// The script visits the title menu, the match menus, every action and the arrow keys, a won match,
// the upgrade screen, the night, a match lost to the Enemy, the title menu again and "2:Exit". The
// full script adds won matches, each followed by the night, until it has --min-keys keys.
// Seeds on which the scripted player does not win (or lose) where it must are skipped.
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/keys.h"
#include "scripted/bout_driver.h"

namespace pinfall::test {
namespace {

constexpr int kMaxMatchKeys = 3000;
constexpr std::uint32_t kSeedsToTry = 200;

struct Press {
    int key;
    GameScreen screenAfter;
};

struct Options {
    std::uint32_t seed = 1;
    int minKeys = 300;
    bool quick = false;
};

// The target list (Back) and the own-limb list (Right Hand), each left with Escape.
const std::vector<int> kListKeys = {'1', '4', keys::Escape, '2', '9', keys::Escape};
// The action list: every action, '=' (nothing there), back.
const std::vector<int> kActionKeys = {'3', '1', '2', '3', '4', '5', '6',
                                      '7', '8', '9', '0', '-', '=', keys::Escape};
// The four steps and a key the match screen ignores.
const std::vector<int> kStepKeys = {keys::Left, keys::Right, keys::Up, keys::Down, 'x'};
// After a win: the upgrade screen, two points on the Core, conditioning, one on the Left Foot, 'Q'
// (nothing); to sleep; a key the night ignores; the next match.
const std::vector<int> kUpgradeKeys = {'1', '1', '1', 'q', '=', 'Q', keys::Escape, 'x', '1'};

class Recorder {
  public:
    explicit Recorder(std::uint32_t seed) { startSeededGame(game_, seed); }

    void press(int key) {
        runPass(game_, key);
        presses_.push_back({key, game_.gameScreen});
    }
    void pressAll(const std::vector<int>& keyList) {
        for (int key : keyList) press(key);
    }
    // Lets the scripted player go on until the match is decided; the screen it ends on.
    std::optional<GameScreen> playToDecision(BoutStyle style, int budget = kMaxMatchKeys) {
        for (int i = 0; i < budget; ++i) {
            press(nextKey(game_, style));
            if (game_.gameScreen != GameScreen::Match) return game_.gameScreen;
        }
        return std::nullopt;
    }
    GameScreen screen() const { return game_.gameScreen; }
    const std::vector<Press>& presses() const { return presses_; }

  private:
    Game game_;
    std::vector<Press> presses_;
};

// A lost match from the match screen on, then back to the title menu and out.
bool loseAndExit(Recorder& recorder) {
    if (recorder.playToDecision(BoutStyle::Passive) != GameScreen::MatchLost) return false;
    recorder.pressAll({'7', '1', '2'});  // '7' means nothing after a loss
    return true;
}

std::optional<std::vector<Press>> scriptFor(std::uint32_t seed, const Options& options) {
    auto recorder = std::make_unique<Recorder>(seed);
    recorder->pressAll({'5', '1'});  // a key the title menu ignores, then "1:Play"
    for (const auto* keyList : {&kListKeys, &kActionKeys, &kStepKeys}) recorder->pressAll(*keyList);
    if (recorder->screen() != GameScreen::Match) return std::nullopt;
    if (recorder->playToDecision(BoutStyle::Pin) != GameScreen::MatchWon) return std::nullopt;
    recorder->pressAll(kUpgradeKeys);
    // Further wins, each followed straight by the night, until the script is long enough.
    while (!options.quick && static_cast<int>(recorder->presses().size()) < options.minKeys) {
        if (recorder->playToDecision(BoutStyle::Pin) != GameScreen::MatchWon) return std::nullopt;
        recorder->pressAll({'2', '1'});
    }
    if (!loseAndExit(*recorder)) return std::nullopt;
    return recorder->presses();
}

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--quick") {
            options.quick = true;
        } else if ((arg == "--seed" || arg == "--min-keys") && i + 1 < argc) {
            const unsigned long value = std::strtoul(argv[++i], nullptr, 10);
            if (arg == "--seed") options.seed = static_cast<std::uint32_t>(value);
            if (arg == "--min-keys") options.minKeys = static_cast<int>(value);
        } else {
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace
}  // namespace pinfall::test

int main(int argc, char** argv) {
    using namespace pinfall::test;
    const auto options = parse(argc, argv);
    if (!options) {
        std::cerr << "usage: pinfall_perf_keys [--seed N] [--min-keys N] [--quick]\n";
        return 2;
    }
    for (std::uint32_t seed = options->seed; seed < options->seed + kSeedsToTry; ++seed) {
        const auto script = scriptFor(seed, *options);
        if (!script) continue;
        std::cout << "seed " << seed << "\n";
        for (const Press& press : *script)
            std::cout << press.key << " " << screenNumber(press.screenAfter) << "\n";
        return 0;
    }
    std::cerr << "pinfall_perf_keys: no seed from " << options->seed << " gives a full script\n";
    return 1;
}
