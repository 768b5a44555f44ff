// Drawing of the match screen, a read-only view of the game.
#include "ui/views/match_view.h"

#include <algorithm>
#include <array>

#include "actions/odds.h"
#include "actions/selection.h"
#include "game/screens.h"
#include "mat/posture.h"
#include "rules/counter_texts.h"
#include "rules/progression.h"
#include "rules/turn_clock.h"
#include "ui/terminal/colors.h"

namespace pinfall::ui {
namespace {

const std::string kSeparator = "--------------------\n";

// The heading's role covers its text alone; the line feed is put separately as plain text.
void putHeading(WINDOW* window, const std::string& heading) {
    putRoleText(window, Role::Heading, heading);
    putText(window, "\n");
}

// Expects lines without a line feed and adds one to each, unlike limbLine, whose text already ends
// in one.
void putLines(WINDOW* window, const std::vector<std::string>& lines) {
    for (const std::string& line : lines) putText(window, line + "\n");
}

// The Back line of a pinned wrestler stands out; the line feed stays plain.
void putLimbLines(WINDOW* window, const Wrestler& wrestler, bool holdFatigue) {
    const bool pinned = isPinned(wrestler);
    for (const Limb& limb : wrestler.limbs) {
        const std::string line = limbLine(limb, shownFatigue(limb, holdFatigue));
        if (pinned && limb.id == Back) {
            // Drops the line feed limbLine ends with, so the highlight stops at the text; the feed
            // follows on its own.
            putRoleText(window, Role::Pinned, line.substr(0, line.size() - 1));
            putText(window, "\n");
        } else {
            putText(window, line);
        }
    }
}

// The action list in PlayerAction order, under the headings of its two families.
std::vector<std::string> actionMenuLines() {
    // The headings are extra rows that take no number: each label comes from the action's index,
    // so it stays right wherever a heading is put in. The cast needs the PlayerAction values to
    // run from 0 without gaps.
    std::vector<std::string> lines;
    for (int index = 0; index < kPlayerActionCount; ++index) {
        const auto action = static_cast<PlayerAction>(index);
        if (action == PlayerAction::Grab) lines.emplace_back("Attack Target Part");
        if (action == PlayerAction::PushForward) lines.emplace_back("Move Your Own Parts");
        lines.push_back(limbLabel(index) + actionName(action));
    }
    lines.emplace_back(kGoBackLine);
    return lines;
}

// Labels come from the limb's id and not from its place in the list.
std::vector<std::string> limbListLines(const Wrestler& wrestler) {
    std::vector<std::string> lines;
    for (const Limb& limb : wrestler.limbs) lines.push_back(limbLabel(limb.id) + limb.name);
    lines.emplace_back(kGoBackLine);
    return lines;
}

// Lets the lines below be built before anything is chosen: a null limb gives an empty name.
std::string nameOf(const Limb* limb) {
    return limb != nullptr ? limb->name : std::string();
}

}  // namespace

// Limits only what is displayed; the limb keeps its count. With holdFatigue a fatigue of 130 shows
// as 100, without it as 130.
FatigueCount shownFatigue(const Limb& limb, bool holdFatigue) {
    return holdFatigue ? std::clamp<FatigueCount>(limb.fatigue, 0, 100) : limb.fatigue;
}

std::vector<std::string> menuLines(const Game& game) {
    switch (game.selectionState) {
        case SelectionState::MainChoice:
            return {"1:Choose Body Target", "2:Choose your Body Part to Use", "3:Choose Action"};
        case SelectionState::ChooseBodyTarget:
            // The targets are the opponent's limbs. With no opponent set, control falls to the
            // empty list at the end.
            if (game.player.opponent != nullptr) return limbListLines(*game.player.opponent);
            break;
        case SelectionState::ChooseAction:
            return actionMenuLines();
        case SelectionState::ChooseBodyPart:
            return limbListLines(game.player);
    }
    return {};
}

std::vector<std::string> awarenessLines(const Game& game) {
    const Wrestler& player = game.player;
    const std::string usingName = nameOf(player.usingLimb);
    // The grip is looked up through the limb in use, so a grip held by another of the Player's
    // limbs isn't mentioned here.
    const Limb* gripped = player.usingLimb != nullptr ? player.usingLimb->attachedTo : nullptr;
    return {"Targeting: " + nameOf(player.target) + " on " + game.enemy.name, "Using: " + usingName,
            gripped != nullptr ? "Selected part " + usingName + " attached to " + gripped->name
                               : "Selected part " + usingName + " unattached",
            player.message};
}

std::vector<std::string> turnLines(const Game& game) {
    return {"Turn Max: " + std::to_string(game.turnMax),
            "Current Turn: " + std::to_string(game.currentTurn), "Your turn"};
}

namespace {

// The separator goes above the block only; putTurn, which follows, draws its own above and the
// closing one below.
void putBodyAwareness(WINDOW* window, const Game& game) {
    putText(window, kSeparator);
    putHeading(window, "BODY AWARENESS");
    putLines(window, awarenessLines(game));
}

void putTurn(WINDOW* window, const Game& game) {
    putText(window, kSeparator);
    putHeading(window, "TURN");
    putLines(window, turnLines(game));
    putText(window, kSeparator);
}

}  // namespace

std::string limbLine(const Limb& limb) {
    return limbLine(limb, limb.fatigue);
}

// The closing line feed is part of the result, and putLimbLines relies on it when it cuts the last
// character off.
std::string limbLine(const Limb& limb, FatigueCount fatigue) {
    return limb.name + " " + postureWords(limb.elevation, limb.facing) + " " + bendWord(limb.bend) +
           ";Fatigue:" + std::to_string(fatigue) + ";Power:" + std::to_string(limb.power) + "\n";
}

// With enemyLevel 3 and opponentLevel 2, the screens after a win give 3, while a lost match gives
// 2.
int comingEnemyLevel(const Game& game) {
    switch (game.gameScreen) {
        // The night builds the next Enemy at the level the wins have raised.
        case GameScreen::MatchWon:
        case GameScreen::Upgrade:
        case GameScreen::Sleep:
        case GameScreen::TournamentWon:
            return game.enemyLevel;
        // The title menu's match goes on against the Enemy already built.
        case GameScreen::Match:
        case GameScreen::TitleMenu:
        case GameScreen::MatchLost:
            break;
    }
    return game.opponentLevel;
}

// During a match the counts are the running ones. On other screens they come from the record of
// the last match's end, if there is one, and the level is that of the Enemy to come, marked
// "Next".
std::vector<std::string> matchStateLines(const Game& game) {
    int enemyPins = game.enemyPinCount;
    int playerPins = game.playerPinCount;
    std::string level = enemyLevelText(game.opponentLevel);
    if (game.gameScreen != GameScreen::Match) {
        if (game.lastMatchEnd) {
            enemyPins = game.lastMatchEnd->enemyPins;
            playerPins = game.lastMatchEnd->playerPins;
        }
        level = "Next " + enemyLevelText(comingEnemyLevel(game));
    }
    std::vector<std::string> lines = {pinCountText(Side::Enemy, enemyPins),
                                      pinCountText(Side::Player, playerPins),
                                      tournamentText(game.tournamentWins)};
    // Once a tournament is won its count stands beside the next one, which starts again at 0.
    if (game.tournamentsWon > 0) lines.push_back(tournamentsWonText(game.tournamentsWon));
    lines.push_back(level);
    return lines;
}

// Nothing here moves the cursor to a set row: each text goes on where the last one stopped, so the
// order of the calls is the layout, and the cursor must start at the top.
void drawStatusPanels(WINDOW* statusWindow, const Game& game) {
    putHeading(statusWindow, "STATS");
    putText(statusWindow, kSeparator);
    // The Player's fatigue is shown held to 0..100; the Enemy's, further down, is shown as it
    // stands.
    putLimbLines(statusWindow, game.player, true);
    putText(statusWindow, kSeparator);
    putHeading(statusWindow, "SIGHT");
    putText(statusWindow, game.enemy.message + "\n");
    putLimbLines(statusWindow, game.enemy, false);
    putText(statusWindow, kSeparator);
    putText(statusWindow, std::to_string(game.lastKey));
}

// The menu's length changes with the selection state, so the blocks below it move up and down with
// it.
void drawActionPanels(WINDOW* actionWindow, const Game& game) {
    putHeading(actionWindow, "ACTIONS");
    putLines(actionWindow, menuLines(game));
    putBodyAwareness(actionWindow, game);
    putTurn(actionWindow, game);
}

// One row at a time: a row of 20 cells goes to curses in one call.
void drawMat(WINDOW* matWindow, const Game& game) {
    // One buffer serves all the rows: each cell is stored at its x, and the row is sent when the
    // last column is reached. This needs the cells in row order, with x rising to kMatSize - 1
    // before the next row starts.
    std::array<chtype, kMatSize> row{};
    for (int number = 0; number < kMatCells; ++number) {
        const MatCell& cell = game.mat.cells[static_cast<std::size_t>(number)];
        char glyph = cell.glyph;
        Role role = cell.blocked != 0 ? Role::Wall : Role::Plain;
        // A wrestler's glyph and role replace those of the cell, walls included. The Player is
        // tested first, so if both stood on one cell '@' would show.
        if (number == game.player.cell) {
            glyph = '@';
            role = Role::Player;
        } else if (number == game.enemy.cell) {
            glyph = '&';
            role = Role::Enemy;
        }
        // The step through unsigned char keeps a glyph with its high bit set from being
        // sign-extended into the attribute bits, which are joined on below.
        const auto character = static_cast<chtype>(static_cast<unsigned char>(glyph));
        row[static_cast<std::size_t>(cell.x)] = character | roleAttributes(role);
        // mvwaddchnstr neither wraps nor advances the cursor, so a row that fills the window's
        // width can't spill over or scroll it.
        if (cell.x == kMatSize - 1) mvwaddchnstr(matWindow, cell.y, 0, row.data(), kMatSize);
    }
}

// Fills the three windows without refreshing them; the caller must queue them and update the
// terminal.
void drawMatchScreen(const Windows& windows, const Game& game) {
    drawStatusPanels(windows.statusWindow, game);
    drawActionPanels(windows.actionWindow, game);
    drawMat(windows.matWindow, game);
}

}  // namespace pinfall::ui
