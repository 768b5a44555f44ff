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

// The action list in PlayerAction order, under the headings of its two families.
void putActionMenu(WINDOW* window) {
    for (int index = 0; index < kPlayerActionCount; ++index) {
        const auto action = static_cast<PlayerAction>(index);
        if (action == PlayerAction::Grab) putText(window, "Attack Target Part\n");
        if (action == PlayerAction::PushForward) putText(window, "Move Your Own Parts\n");
        putText(window, limbLabel(index) + actionName(action) + "\n");
    }
    putText(window, "Press escape to go back\n");
}

void putHeading(WINDOW* window, const std::string& heading) {
    putRoleText(window, Role::Heading, heading);
    putText(window, "\n");
}

// The Back line of a pinned wrestler stands out; the line feed stays plain. The Player's fatigue
// is shown within 0..100 (holdFatigue): the Enemy's turn, drawn in the same frame, may have
// raised it past the limit that the next key's pass applies to the record.
void putLimbLines(WINDOW* window, const Wrestler& wrestler, bool holdFatigue) {
    const bool pinned = isPinned(wrestler);
    for (const Limb& limb : wrestler.limbs) {
        const FatigueCount fatigue =
            holdFatigue ? std::clamp<FatigueCount>(limb.fatigue, 0, 100) : limb.fatigue;
        const std::string line = limbLine(limb, fatigue);
        if (pinned && limb.id == Back) {
            putRoleText(window, Role::Pinned, line.substr(0, line.size() - 1));
            putText(window, "\n");
        } else {
            putText(window, line);
        }
    }
}

void putLimbList(WINDOW* window, const Wrestler& wrestler) {
    for (const Limb& limb : wrestler.limbs) putText(window, limbLabel(limb.id) + limb.name + "\n");
    putText(window, "Press escape to go back\n");
}

void putMenu(WINDOW* window, const Game& game) {
    switch (game.selectionState) {
        case SelectionState::MainChoice:
            putText(window,
                    "1:Choose Body Target\n2:Choose your Body Part to Use\n3:Choose Action\n");
            break;
        case SelectionState::ChooseBodyTarget:
            if (game.player.opponent != nullptr) putLimbList(window, *game.player.opponent);
            break;
        case SelectionState::ChooseAction:
            putActionMenu(window);
            break;
        case SelectionState::ChooseBodyPart:
            putLimbList(window, game.player);
            break;
    }
}

std::string nameOf(const Limb* limb) {
    return limb != nullptr ? limb->name : std::string();
}

void putBodyAwareness(WINDOW* window, const Game& game) {
    const Wrestler& player = game.player;
    const std::string usingName = nameOf(player.usingLimb);
    putText(window, kSeparator);
    putHeading(window, "BODY AWARENESS");
    putText(window, "Targeting: " + nameOf(player.target) + " on " + game.enemy.name + "\n");
    putText(window, "Using: " + usingName + "\n");
    const Limb* gripped = player.usingLimb != nullptr ? player.usingLimb->attachedTo : nullptr;
    if (gripped != nullptr) {
        putText(window, "Selected part " + usingName + " attached to " + gripped->name + "\n");
    } else {
        putText(window, "Selected part " + usingName + " unattached\n");
    }
    putText(window, player.message + "\n");
}

void putTurn(WINDOW* window, const Game& game) {
    putText(window, kSeparator);
    putHeading(window, "TURN");
    putText(window, "Turn Max: " + std::to_string(game.turnMax) + "\n");
    putText(window, "Current Turn: " + std::to_string(game.currentTurn) + "\n");
    putText(window, "Your turn\n" + kSeparator);
}

}  // namespace

std::string limbLine(const Limb& limb) {
    return limbLine(limb, limb.fatigue);
}

std::string limbLine(const Limb& limb, FatigueCount fatigue) {
    return limb.name + " " + postureWords(limb.elevation, limb.facing) + " " + bendWord(limb.bend) +
           ";Fatigue:" + std::to_string(fatigue) + ";Power:" + std::to_string(limb.power) + "\n";
}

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

void drawStatusPanels(WINDOW* statusWindow, const Game& game) {
    putHeading(statusWindow, "STATS");
    putText(statusWindow, kSeparator);
    putLimbLines(statusWindow, game.player, true);
    putText(statusWindow, kSeparator);
    putHeading(statusWindow, "SIGHT");
    putText(statusWindow, game.enemy.message + "\n");
    putLimbLines(statusWindow, game.enemy, false);
    putText(statusWindow, kSeparator);
    putText(statusWindow, std::to_string(game.lastKey));
}

void drawActionPanels(WINDOW* actionWindow, const Game& game) {
    putHeading(actionWindow, "ACTIONS");
    putMenu(actionWindow, game);
    putBodyAwareness(actionWindow, game);
    putTurn(actionWindow, game);
}

// One row at a time: a row of 20 cells goes to curses in one call.
void drawMat(WINDOW* matWindow, const Game& game) {
    std::array<chtype, kMatSize> row{};
    for (int number = 0; number < kMatCells; ++number) {
        const MatCell& cell = game.mat.cells[static_cast<std::size_t>(number)];
        char glyph = cell.glyph;
        Role role = cell.blocked != 0 ? Role::Wall : Role::Plain;
        if (number == game.player.cell) {
            glyph = '@';
            role = Role::Player;
        } else if (number == game.enemy.cell) {
            glyph = '&';
            role = Role::Enemy;
        }
        const auto character = static_cast<chtype>(static_cast<unsigned char>(glyph));
        row[static_cast<std::size_t>(cell.x)] = character | roleAttributes(role);
        if (cell.x == kMatSize - 1) mvwaddchnstr(matWindow, cell.y, 0, row.data(), kMatSize);
    }
}

void drawMatchScreen(const Windows& windows, const Game& game) {
    drawStatusPanels(windows.statusWindow, game);
    drawActionPanels(windows.actionWindow, game);
    drawMat(windows.matWindow, game);
}

}  // namespace pinfall::ui
