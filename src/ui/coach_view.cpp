// The coach panel: what the game knows, said plainly before the player presses a key.
#include "ui/coach_view.h"

#include "actions/odds.h"
#include "game/screens.h"
#include "rules/turn_clock.h"
#include "ui/windows.h"

namespace pinfall::ui {
namespace {

// A blank column keeps the panel apart from the game's text on its left.
constexpr int kCoachMargin = 1;

// Rows that wrap go on indented by this much.
const std::string kContinuation = "  ";

struct CoachLine {
    Role role;
    std::string lead;  // drawn in the role
    std::string text;  // drawn plain after the lead
};

std::string outOf(int count, int total) {
    return std::to_string(count) + "/" + std::to_string(total);
}

// ", costs 6", ", costs 2 on success" or ", costs 4, 7 on success".
std::string costText(const ActionOdds& odds) {
    const std::string success = std::to_string(odds.successCost);
    if (odds.successCost == odds.failureCost || odds.percent == 100) return ", costs " + success;
    if (odds.failureCost == 0) return ", costs " + success + " on success";
    return ", costs " + std::to_string(odds.failureCost) + ", " + success + " on success";
}

// " 81%, costs 2 on success" for a chance of success and its cost; ": Right Arm is Back" for the
// reason it can't be done, and what trying costs all the same.
std::string oddsText(const Game& game, PlayerAction action) {
    const ActionOdds odds = actionOdds(game, action);
    if (odds.possible) return " " + std::to_string(odds.percent) + "%" + costText(odds);
    if (odds.refusedCost == 0) return ": " + odds.reason;
    return ": " + odds.reason + " (still costs " + std::to_string(odds.refusedCost) + ")";
}

void addOdds(std::vector<CoachLine>& lines, const Game& game) {
    const Wrestler& player = game.player;
    lines.push_back({Role::Heading, "ODDS",
                     ", using " + player.usingLimb->name + " on " + player.target->name});
    for (int index = 0; index < kPlayerActionCount; ++index) {
        const auto action = static_cast<PlayerAction>(index);
        lines.push_back(
            {Role::Plain, "", limbLabel(index) + actionName(action) + oddsText(game, action)});
    }
}

void addLastTurn(std::vector<CoachLine>& lines, const Game& game) {
    if (!game.lastTurn) return;
    lines.push_back({Role::Heading, "LAST TURN", ", what it changed"});
    if (game.lastTurn->empty()) lines.push_back({Role::Plain, "", "Nothing changed"});
    for (const std::string& line : *game.lastTurn) lines.push_back({Role::Plain, "", line});
}

void addMessages(std::vector<CoachLine>& lines, const Game& game) {
    lines.push_back({Role::Heading, "MESSAGES", ", newest first"});
    for (const LoggedMessage& message : newestMessages(game.messageLog, kCoachMessages)) {
        const bool mine = message.side == MessageSide::Player;
        lines.push_back({mine ? Role::Player : Role::Enemy, mine ? "@ " : "& ", message.text});
    }
}

std::vector<CoachLine> matchLines(const Game& game) {
    std::vector<CoachLine> lines;
    lines.push_back({Role::Heading, "COACH", "  (@ you, & Enemy)"});
    lines.push_back({Role::Plain, "",
                     "Enemy pinned " + outOf(game.enemyPinCount, kPinsToDecide) + "  You pinned " +
                         outOf(game.playerPinCount, kPinsToDecide)});
    lines.push_back({Role::Plain, "",
                     "Tournament wins " + outOf(game.tournamentWins, kWinsPerTournament + 1) +
                         "  Enemy level " + std::to_string(game.opponentLevel)});
    addOdds(lines, game);
    addLastTurn(lines, game);
    addMessages(lines, game);
    return lines;
}

// The effect of one more point of power, worked out for the Right Hand: against an equal limb
// every limb shows the same figures, and the Right Hand has every rolled action, Grab included.
void addPowerEffects(std::vector<CoachLine>& lines, const Game& game) {
    lines.push_back({Role::Heading, "ONE POINT MORE", ", against an equal limb"});
    for (const PowerEffect& effect : onePointMore(game.player.limb(RightHand))) {
        const bool harder = effect.percentWithOneMore < effect.percentNow;
        lines.push_back({Role::Plain, "",
                         std::string(actionName(effect.action)) + " " +
                             std::to_string(effect.percentNow) + "% to " +
                             std::to_string(effect.percentWithOneMore) + "%" +
                             (harder ? ", harder" : ", easier")});
    }
    lines.push_back({Role::Plain, "",
                     "Power cuts both ways: your grab, push and own moves get harder, your resist, "
                     "remove and hold down easier."});
}

std::vector<CoachLine> upgradeLines(const Game& game) {
    std::vector<CoachLine> lines;
    lines.push_back({Role::Heading, "COACH", "  Turn Max " + std::to_string(game.turnMax)});
    for (const Limb& limb : game.player.limbs) {
        lines.push_back({Role::Plain, "",
                         limbLabel(limb.id) + limb.name + " Power " + std::to_string(limb.power) +
                             " Fatigue " + std::to_string(limb.fatigue)});
    }
    addPowerEffects(lines, game);
    return lines;
}

std::vector<CoachLine> coachLines(const Game& game) {
    if (game.gameScreen == Match) return matchLines(game);
    if (game.gameScreen == Upgrade) return upgradeLines(game);
    return {};
}

// Breaks a line into rows of at most `width` characters, at a blank where one is near enough.
std::vector<std::string> wrapLine(const std::string& line, std::size_t width) {
    if (width <= kContinuation.size() + 1) return {line};
    std::vector<std::string> rows;
    std::string rest = line;
    while (rest.size() > width) {
        std::size_t cut = rest.rfind(' ', width);
        if (cut == std::string::npos || cut < width / 2) cut = width;
        rows.push_back(rest.substr(0, cut));
        const std::size_t next = rest.find_first_not_of(' ', cut);
        rest = kContinuation + (next == std::string::npos ? "" : rest.substr(next));
    }
    rows.push_back(rest);
    return rows;
}

}  // namespace

std::vector<CoachRow> coachRows(const Game& game, int width, int height) {
    std::vector<CoachRow> rows;
    const auto limit = static_cast<std::size_t>(height);
    for (const CoachLine& line : coachLines(game)) {
        const std::vector<std::string> wrapped =
            wrapLine(line.lead + line.text, static_cast<std::size_t>(width));
        // A line that no longer fits whole is left out, with every line after it.
        if (rows.size() + wrapped.size() > limit) break;
        for (std::size_t i = 0; i < wrapped.size(); ++i) {
            rows.push_back({wrapped[i], line.role, i == 0 ? line.lead.size() : 0});
        }
    }
    return rows;
}

void drawCoachPanel(WINDOW* window, const Game& game) {
    werase(window);
    int row = 0;
    const int width = getmaxx(window) - kCoachMargin;
    for (const CoachRow& coachRow : coachRows(game, width, getmaxy(window))) {
        wmove(window, row++, kCoachMargin);
        putRoleText(window, coachRow.role, coachRow.text.substr(0, coachRow.leadLength));
        putText(window, coachRow.text.substr(coachRow.leadLength));
    }
}

}  // namespace pinfall::ui
