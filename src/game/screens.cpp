// The screens between matches: their keys, the help they give and the text they print.
#include "game/screens.h"

#include <array>

#include "actions/selection.h"
#include "model/keys.h"
#include "rules/counter_texts.h"
#include "rules/progression.h"

namespace pinfall {
namespace {

// A fixed table drives the screens around a match: each row holds a screen's names, its keys with
// their help, and a function that builds its text. A key press goes through handleScreenKey, which
// finds the row, takes the first key that matches and calls its handler. The small handlers here
// share one signature so the table can point at them, and they change the Game through showScreen,
// the progression calls or the quit flag. screenText reads the same row, so keys, help and text
// stay together.
template <GameScreen next>
void goTo(Game& game, int /*key*/) {
    showScreen(game, next);
}

void quit(Game& game, int /*key*/) {
    game.quitRequested = true;
}

void buyPowerWith(Game& game, int key) {
    // limbForKey gives a usable limb here because matches() lets a key through to this handler
    // only when that result is not negative.
    buyPower(game, limbForKey(key));
}

void buyConditioningWith(Game& game, int /*key*/) {
    buyConditioning(game);
}

void wrestleNextMatch(Game& game, int /*key*/) {
    startNextMatch(game);
}

// Builds the text afresh from the player on each call, so points and limb powers are those of the
// moment it is asked for.
std::vector<std::string> upgradeText(const Game& game) {
    const Wrestler& player = game.player;
    std::vector<std::string> text{"LIMBS TO UPGRADE\n",
                                  "Upgrade Points: " + std::to_string(player.upgradePoints) + "\n"};
    for (const Limb& limb : player.limbs) {
        text.push_back(limbLabel(limb.id) + limb.name + " Power: " + std::to_string(limb.power) +
                       "\n");
    }
    text.push_back("Press Q to increase conditiong\n");
    text.push_back("Press escape to go to sleep\n");
    return text;
}

using Text = std::vector<std::string>;

// The upgrade keys' help tells their prices from the progression's constants; defined before the
// table that points at them.
const std::string kBuyPowerHelp = "+1 power to that limb, for " + pointsText(kPowerCost);
// The table stores only the c_str() pointer, so this text must be a named object that lives as
// long as the table; a temporary would leave the help pointer dangling.
const std::string kBuyConditioningHelp =
    "+1 Turn Max (conditioning), for " + pointsText(kConditioningCost) + "; only the lower-case q";

// Rows are found by their screen value, not their position, but the first row doubles as the
// fallback of screenFacts. The array size must grow with a new row. Within a row the order of keys
// counts, since the first match wins.
const std::array<ScreenFacts, 7> kScreens{{
    {GameScreen::TitleMenu,
     "the title menu",
     "the title menu",
     {{'1', "1", "play a match", goTo<GameScreen::Match>}, {'2', "2", "exit the game", quit}},
     [](const Game&) -> Text {
         return {"SELECT WHAT TO DO\n", "1:Play\n", "2:Exit\n"};
     }},
    {GameScreen::Match,
     "a match",
     "a match",
     {{kMatchKey, "arrow keys", "step one cell; up is forwards, toward where the Enemy starts",
       nullptr},
      {kMatchKey, "Escape", "back to the main choice", nullptr},
      {kMatchKey, "main choice",
       "1 choose the Enemy limb to target, 2 choose your own limb to use, 3 choose an action",
       nullptr},
      {kMatchKey, "limb lists",
       "1 to 9, 0, - and = pick a limb in the order listed; the list stays open", nullptr},
      {kMatchKey, "action list",
       "1 to 9, 0 and - run the actions below with your limb on the target", nullptr}},
     nullptr},
    {GameScreen::MatchWon,
     "after a won match",
     "a won match",
     {{'1', "1", "spend your points on the upgrade screen", goTo<GameScreen::Upgrade>},
      {'2', "2", "go to bed and keep the points", goTo<GameScreen::Sleep>}},
     [](const Game&) -> Text {
         // The points shown come from kPointsPerWin, so the message follows that constant when it
         // changes.
         return {"YOU WON, " + std::to_string(kPointsPerWin) +
                     " POWER POINTS GAINED, SELECT WHAT TO DO NEXT\n",
                 "1:Select limb to focus on to increase muscle growth overnight\n",
                 "2:Go to bed immediately and not use your current points\n"};
     }},
    {GameScreen::MatchLost,
     "after a lost match",
     "a lost match",
     {{'1', "1", "back to the title menu, with a fresh wrestler", goTo<GameScreen::TitleMenu>}},
     [](const Game&) -> Text {
         return {"YOU LOST\n", "Press 1 to return to menu"};
     }},
    {GameScreen::Upgrade,
     "the upgrade screen",
     "the upgrade screen",
     {{kAnyLimbKey, "1 to 9, 0, -, =", kBuyPowerHelp.c_str(), buyPowerWith},
      {'q', "q", kBuyConditioningHelp.c_str(), buyConditioningWith},
      {keys::Escape, "Escape", "go to sleep", goTo<GameScreen::Sleep>}},
     upgradeText},
    {GameScreen::Sleep,
     "the night",
     "the night before a match",
     {{'1', "1", "wrestle the next match of the tournament", wrestleNextMatch}},
     [](const Game&) -> Text {
         return {"You slept through the night, back to the tournament\n",
                 "Press 1 to wrestle your next match\n"};
     }},
    {GameScreen::TournamentWon,
     "after a won tournament",
     "a won tournament",
     {{'1', "1", "keep wrestling: on to the screen after a won match", goTo<GameScreen::MatchWon>},
      {'2', "2", "back to the title menu", goTo<GameScreen::TitleMenu>}},
     [](const Game&) -> Text {
         return {"You won the tournament!\n", "Press 1 to continue wrestling\n",
                 "Press 2 to return to menu\n"};
     }},
}};

bool matches(const ScreenKey& screenKey, int key) {
    // The limb marker is -1, not a real key code, so it has to be handled before the plain
    // comparison: one entry then answers to every key that limbForKey maps to a limb, index 0
    // included.
    if (screenKey.key == kAnyLimbKey) return limbForKey(key) >= 0;
    return screenKey.key == key;
}

}  // namespace

const ScreenFacts& screenFacts(GameScreen screen) {
    for (const ScreenFacts& facts : kScreens) {
        if (facts.screen == screen) return facts;
    }
    // Reached only for a value without a row, such as a number cast to GameScreen; the title menu
    // then stands in, so callers always get a valid reference.
    return kScreens.front();
}

void handleScreenKey(Game& game, GameScreen screen, int key) {
    for (const ScreenKey& screenKey : screenFacts(screen).keys) {
        // Match keys have no handler and exist for the help alone. Skipping them first keeps the
        // call below from going through a null pointer, so on the Match screen every key does
        // nothing here.
        if (screenKey.run == nullptr || !matches(screenKey, key)) continue;
        screenKey.run(game, key);
        // One press runs at most one handler, even if a later entry would match too; a key that
        // matches none is ignored.
        return;
    }
}

std::vector<std::string> screenText(const Game& game, GameScreen screen) {
    const ScreenFacts& facts = screenFacts(screen);
    // Match has a null text function, which gives an empty list instead of a call.
    return facts.text == nullptr ? std::vector<std::string>{} : facts.text(game);
}

}  // namespace pinfall
