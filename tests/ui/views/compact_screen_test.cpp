// The compact layout read back character by character from a real curses screen at 80x24 and at
// 100x30 against the screens recorded in tests/data/compact_screens.txt: the match in each
// selection state, both limb lists or the one the flip key picks, the screens between matches,
// the help and coach pages turned page by page, the offer to continue a run and the replay viewer.
// PINFALL_RECORD_SCREENS=FILE writes the screens drawn now into FILE instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <memory>

#include "model/messages.h"
#include "support/fixtures.h"
#include "ui/curses_screen.h"
#include "ui/recorded_screens.h"
#include "ui/terminal/key_filter.h"
#include "ui/terminal/terminal.h"
#include "ui/terminal_fixture.h"
#include "ui/views/frame_view.h"
#include "ui/views/help_view.h"
#include "ui/views/resume_view.h"

namespace pinfall::ui {
namespace {

// The macro must expand to a string literal, because the path is formed by joining adjacent
// literals at compile time.
const char* const kRecordedScreens = PINFALL_TEST_DATA "/compact_screens.txt";

// A match well under way: grips both ways, a braced and a held-down limb, a pinned Back, long
// messages on both sides and a few turns in the log.
void setUpMatch(Game& game, SelectionState state) {
    Wrestler& player = game.player;
    Wrestler& enemy = game.enemy;
    // Powers run through 1 to 4 by limb id, so ids 0, 3 and 4 get 1, 4 and 1. The limb lists then
    // show differing numbers instead of one repeated value.
    for (Limb& limb : enemy.limbs) limb.power = limb.id % 4 + 1;
    game.gameScreen = GameScreen::Match;
    game.selectionState = state;
    game.currentTurn = 4;
    game.lastKey = '3';
    // The target and the grips are plain pointers into this same Game, so the object has to stay
    // where it is for as long as the screen is drawn from it.
    player.target = &enemy.limb(Back);
    player.limb(RightHand).attachedTo = &enemy.limb(Back);
    player.limb(RightHand).fatigue = 12;
    player.limb(LeftHand).unbraced = 0;
    enemy.limb(LeftHand).attachedTo = &player.limb(Neck);
    enemy.limb(Neck).fatigue = 130;
    enemy.limb(RightFoot).heldDown = 1;
    test::pinBack(enemy);
    player.message = "Can't resist on at limb because it's not being grabbed by anything!";
    enemy.message = "Enemy tried to grab you but was out of range, and tried again to no avail";
    game.enemyPinCount = 2;
    game.playerPinCount = 1;
    game.tournamentWins = 3;
    // The match is started before anything is logged, and each further turn before its own
    // messages, because an entry is told with the match and turn the log stands at when it is
    // added.
    startLoggedMatch(game.messageLog);
    logMessage(game.messageLog, MessageSide::Player, "You grabbed Back on Enemy using Right Hand");
    // Logs the text assigned to the Enemy above, so that assignment has to come first.
    logMessage(game.messageLog, MessageSide::Enemy, enemy.message);
    // Enough turns that the coach page takes two pages at 80x24.
    for (int turn = 2; turn <= 8; ++turn) {
        startLoggedTurn(game.messageLog);
        logMessage(game.messageLog, MessageSide::Player, "You pushed your Right Hand forward");
        logMessage(game.messageLog, MessageSide::Enemy, "Enemy hesitated too much");
    }
    // Opens one more turn without saying anything in it, so all 16 messages, two from the first
    // turn and 14 from the loop, belong to turns already over.
    startLoggedTurn(game.messageLog);
    game.lastTurn = std::vector<std::string>{"Enemy pinned 2/3", "Enemy: Back bent down"};
}

// Sets only what differs between matches. The limbs, the log and everything else keep their
// startup values, so it expects a game on which setUpMatch has not run.
void setUpBetween(Game& game, GameScreen screen) {
    game.gameScreen = screen;
    game.player.upgradePoints = 7;
    game.tournamentWins = screen == GameScreen::TournamentWon ? 11 : 4;
    // Once a tournament is won its count stands among the counts.
    game.tournamentsWon = screen == GameScreen::TournamentWon ? 1 : 0;
    // Three pins of the Enemy against one of the player. The empty last list means the Enemy's
    // turn after the deciding pin has no changes to tell.
    game.lastMatchEnd = MatchEnd{3, 1, {"Enemy pinned 3/3", "You won the match"}, {}};
}

// Draws from its own game, not the one the base fixture holds, while the terminal is the base's
// and is reset by the test for each screen. The cases reach both through the reference handed to
// them.
struct CompactScreenTest : test::TerminalFixture {
    // A fresh game for each screen, started as the program starts it.
    std::unique_ptr<Game> fresh;
    // Valid only once the test has filled the pointer, which it does before it runs each case.
    Game& current() { return *fresh; }
    // Takes columns first, the reverse of resizeterm. Curses gets the new size first, then the
    // resize key tells the terminal layer about it.
    void resize(int columns, int rows) {
        resizeterm(rows, columns);
        filterKey(terminal, KEY_RESIZE);
    }
    // Reads what curses last put on the physical screen, so the drawing must already have been
    // refreshed. LINES follows the resize, giving 24 or 30 rows.
    std::vector<std::string> shown() {
        std::vector<std::string> rows;
        for (int row = 0; row < LINES; ++row) rows.push_back(test::rowOf(curscr, row));
        return rows;
    }
    // Draws the frame with the keys the terminal layer takes pressed first.
    std::vector<std::string> frame(const std::vector<int>& terminalKeys,
                                   const FrameOverlay* overlay = nullptr) {
        for (int key : terminalKeys) filterKey(terminal, key);
        showFrame(terminal, current(), overlay);
        auto rows = shown();
        // The rows are copied before this, so closing the page cannot change the result. The key
        // is sent only while a page is open.
        if (terminal.helpOpen || terminal.coachOpen) filterKey(terminal, 'x');  // closes
        return rows;
    }
};

// A case keeps no game or terminal of its own: it gets the fixture when it is drawn, so the list
// can be built before the game exists. The name is not owned and has to be a literal.
struct Case {
    const char* name;
    std::function<std::vector<std::string>(CompactScreenTest&)> draw;
};

// Each name, after the size, is the key of a recorded screen. Names therefore have to be unique,
// and renaming a case means recording again.
std::vector<Case> cases() {
    std::vector<Case> list;
    const std::pair<const char*, SelectionState> states[] = {
        {"main choice", SelectionState::MainChoice},
        {"target list", SelectionState::ChooseBodyTarget},
        {"own limb list", SelectionState::ChooseBodyPart},
        {"action list", SelectionState::ChooseAction}};
    for (const auto& [name, state] : states) {
        // The state is captured by value, since the local array is gone by the time the case is
        // drawn.
        list.push_back({name, [state](CompactScreenTest& t) {
                            setUpMatch(t.current(), state);
                            return t.frame({});
                        }});
    }
    list.push_back({"action list, w pressed", [](CompactScreenTest& t) {
                        setUpMatch(t.current(), SelectionState::ChooseAction);
                        auto rows = t.frame({kLimbListKey});
                        // A second press flips the list choice back after the rows have been read;
                        // frame() closes only the help and coach pages.
                        filterKey(t.terminal, kLimbListKey);
                        return rows;
                    }});
    const std::pair<const char*, GameScreen> screens[] = {
        {"title menu", GameScreen::TitleMenu}, {"won match", GameScreen::MatchWon},
        {"lost match", GameScreen::MatchLost}, {"upgrade", GameScreen::Upgrade},
        {"night", GameScreen::Sleep},          {"won tournament", GameScreen::TournamentWon}};
    for (const auto& [name, screen] : screens) {
        list.push_back({name, [screen](CompactScreenTest& t) {
                            setUpBetween(t.current(), screen);
                            return t.frame({});
                        }});
    }
    for (int page = 0; page < 3; ++page) {
        list.push_back({page == 0   ? "match help, page 1"
                        : page == 1 ? "match help, page 2"
                                    : "match help, page 3",
                        [page](CompactScreenTest& t) {
                            setUpMatch(t.current(), SelectionState::MainChoice);
                            std::vector<int> keys{kHelpKey};
                            // Appends one next-page key per page to turn: none for page 0, two for
                            // page 2, giving help, next, next.
                            keys.insert(keys.end(), static_cast<std::size_t>(page), kNextPageKey);
                            return t.frame(keys);
                        }});
    }
    for (int page = 0; page < 2; ++page) {
        list.push_back({page == 0 ? "match coach, page 1" : "match coach, page 2",
                        [page](CompactScreenTest& t) {
                            setUpMatch(t.current(), SelectionState::MainChoice);
                            std::vector<int> keys{kCoachKey};
                            keys.insert(keys.end(), static_cast<std::size_t>(page), kNextPageKey);
                            return t.frame(keys);
                        }});
    }
    list.push_back({"upgrade coach", [](CompactScreenTest& t) {
                        setUpBetween(t.current(), GameScreen::Upgrade);
                        return t.frame({kCoachKey});
                    }});
    list.push_back({"offer to continue", [](CompactScreenTest& t) {
                        setUpMatch(t.current(), SelectionState::MainChoice);
                        // The offer is drawn directly instead of through frame(), so the rows are
                        // read back separately. Its time text is fixed, which keeps the screen the
                        // same on every run.
                        showResumeOffer(t.terminal, offerFor(t.current(), "20261218T082100Z"),
                                        t.current());
                        return t.shown();
                    }});
    list.push_back(
        {"viewer", [](CompactScreenTest& t) {
             setUpMatch(t.current(), SelectionState::ChooseAction);
             const FrameOverlay overlay{{"paused 5/s", "key 12/40", "match 1 turn 2"}, {}};
             return t.frame({}, &overlay);
         }});
    return list;
}

TEST_F(CompactScreenTest, EveryScreenAt80x24And100x30AsRecorded) {
    const test::RecordedScreens recorded = test::readRecordedScreens(kRecordedScreens);
    const char* recordTo = std::getenv("PINFALL_RECORD_SCREENS");
    std::ofstream record;
    if (recordTo != nullptr) record.open(recordTo);
    for (const auto& [columns, rows] : {std::pair{80, 24}, std::pair{100, 30}}) {
        for (const Case& screenCase : cases()) {
            // For example "80x24 main choice", the same text that heads the screen in the recorded
            // file.
            const std::string name =
                std::to_string(columns) + "x" + std::to_string(rows) + " " + screenCase.name;
            SCOPED_TRACE(name);
            fresh = std::make_unique<Game>();
            startUp(*fresh);
            // The windows are destroyed while the terminal still holds their pointers; resetting
            // it first would lose them. The reset also drops open pages and flipped lists, and the
            // resize that follows must come after it.
            destroyWindows(terminal.windows);
            terminal = {};
            resize(columns, rows);
            const std::vector<std::string> now = screenCase.draw(*this);
            // Tests the stream, not the variable, so a path that could not be opened leads to the
            // comparison below.
            if (record.is_open()) {
                record << "== " << name << '\n';
                for (const std::string& row : now) record << row << '\n';
                continue;
            }
            ASSERT_TRUE(recorded.contains(name)) << kRecordedScreens;
            const std::vector<std::string>& before = recorded.at(name);
            // Stops on a differing row count, which keeps the index into the recorded rows within
            // range. Inside the loop a differing row only gets reported, so one run shows all the
            // differences of a screen.
            ASSERT_EQ(now.size(), before.size());
            for (std::size_t row = 0; row < now.size(); ++row) {
                EXPECT_EQ(now[row], before[row]) << "row " << row;
                ASSERT_LE(now[row].size(), static_cast<std::size_t>(columns));
            }
        }
    }
}

}  // namespace
}  // namespace pinfall::ui
