// The coach panel and page: what the game knows, said plainly before the player presses a key.
#include "ui/views/coach_view.h"

#include <algorithm>

#include "actions/odds.h"
#include "actions/selection.h"
#include "game/screens.h"
#include "model/messages.h"
#include "opponent/lookahead.h"
#include "rules/progression.h"
#include "rules/turn_clock.h"
#include "ui/terminal/text_wrap.h"
#include "ui/terminal/windows.h"
#include "ui/views/help_view.h"
#include "ui/views/match_view.h"

namespace pinfall::ui {
namespace {

// A blank column keeps the panel apart from the game's text on its left.
constexpr int kCoachMargin = 1;

// Rows that wrap go on indented by this much.
const std::string kContinuation = "  ";

// The page's columns: at least this wide, with blanks between them.
constexpr int kPageColumnWidth = 58;
constexpr int kPageGap = 2;

struct CoachLine {
    Role role;
    std::string lead;  // drawn in the role
    std::string text;  // drawn plain after the lead
};

using Lines = std::vector<CoachLine>;

// How the page says it closes, on its first row.
const std::string kClosing = "  any key but Ctrl-R closes it";

// The coach in parts: the part on top is shown whole; the last turn and the messages below it
// share the rows that are left.
struct CoachParts {
    Lines top;
    Lines lastTurn;
    Lines messages;
};

// ", costs 6", ", costs 2 on success" or ", costs 4, 7 on success".
std::string costText(const ActionOdds& odds) {
    const std::string success = std::to_string(odds.successCost);
    if (odds.successCost == odds.failureCost || odds.percent == 100) return ", costs " + success;
    if (odds.failureCost == 0) return ", costs " + success + " on success";
    return ", costs " + std::to_string(odds.failureCost) + ", " + success + " on success";
}

// " 81%, costs 2 on success" for a chance of success and its cost; ": Right Arm is Back" for the
// reason it can't be done, what trying still costs and, on the page, whether the roll is made all
// the same.
std::string oddsText(const Game& game, PlayerAction action, bool onPage) {
    const ActionOdds odds = actionOdds(game, action);
    if (odds.possible) return " " + std::to_string(odds.percent) + "%" + costText(odds);
    std::string text = ": " + odds.reason;
    if (odds.rollsBeforeRules && onPage) {
        text += "; the roll comes first: a win is then refused by the rules";
    }
    if (odds.refusedCost != 0) text += " (still costs " + std::to_string(odds.refusedCost) + ")";
    return text;
}

// Both pin counts, then the tournament, the tournaments won and the Enemy's level, in the corner's
// words.
void addCounts(Lines& lines, const Game& game) {
    const std::vector<std::string> state = matchStateLines(game);
    lines.push_back({Role::Plain, "", state[0] + "  " + state[1]});
    std::string rest = state[2];
    for (std::size_t i = 3; i < state.size(); ++i) rest += "  " + state[i];
    lines.push_back({Role::Plain, "", rest});
}

void addOdds(Lines& lines, const Game& game, bool onPage) {
    const Wrestler& player = game.player;
    lines.push_back({Role::Heading, "ODDS",
                     ", using " + player.usingLimb->name + " on " + player.target->name});
    for (int index = 0; index < kPlayerActionCount; ++index) {
        const auto action = static_cast<PlayerAction>(index);
        lines.push_back({Role::Plain, "",
                         limbLabel(index) + actionName(action) + oddsText(game, action, onPage)});
    }
}

// The moves of the best line the coach names: the best now and the next ones after it.
constexpr std::size_t kBestMoves = 3;

// "Grab, Right Hand on Back": the action, the own limb and, for an action aimed at it, the Enemy's
// limb.
std::string moveText(const Game& game, const Move& move) {
    std::string text =
        std::string(actionName(move.action)) + ", " + game.player.limb(move.own).name;
    const bool aimed =
        move.action != PlayerAction::RemoveAttachedLimb && move.action != PlayerAction::Resist;
    if (aimed && move.other != kNoLimb) text += " on " + game.enemy.limb(move.other).name;
    return text;
}

// What the move is for: what it threatens or what it defends.
std::string aimText(const Game& game, const PlannedMove& planned) {
    const auto theirs = [&game, &planned] { return game.enemy.limb(planned.aimLimb).name; };
    const auto mine = [&game, &planned] { return game.player.limb(planned.aimLimb).name; };
    switch (planned.aim) {
        case Aim::Pin:
            return "pins the Enemy's Back";
        case Aim::Ground:
            return "brings the Enemy's Back to the mat";
        case Aim::Bend:
            return "bends the Enemy's Back down";
        case Aim::Grip:
            return "takes hold of the Enemy's " + theirs() + ", which moves its Back";
        case Aim::Hold:
            return "holds the Enemy's " + theirs() + " down through its turn";
        case Aim::Unpin:
            return "turns your Back up out of the pin";
        case Aim::Lift:
            return "lifts your Back off the mat";
        case Aim::Shake:
            return "shakes the Enemy's grip off your " + mine();
        case Aim::Brace:
            return "braces your " + mine() + " against the Enemy's grip";
        case Aim::Unblock:
            return "turns your " + mine() + " forwards, so that a free limb may grab";
        case Aim::Time:
            break;
    }
    return "the best use of the time left";
}

// The best action now for the Player by the look-ahead over the coach's own odds and, on the page,
// where there is room for them, the best ones after it if each succeeds.
void addBestMoves(Lines& lines, const Game& game, bool onPage) {
    const std::vector<PlannedMove> line =
        bestLine(game.player, game.enemy, Side::Player, game.turnMax - game.currentTurn,
                 kCoachLimits, kBestMoves);
    if (line.empty()) {
        lines.push_back({Role::Heading, "Best now", ": no action helps; end the turn or step"});
        return;
    }
    const PlannedMove& best = line.front();
    lines.push_back({Role::Heading, "Best now",
                     ": " + moveText(game, best.move) + " (" + std::to_string(best.percent) +
                         "%): " + aimText(game, best)});
    if (line.size() < 2 || !onPage) return;
    std::string then = "Then, if it works:";
    for (std::size_t i = 1; i < line.size(); ++i) {
        then += (i == 1 ? " " : "; ") + moveText(game, line[i].move) + " (" +
                std::to_string(line[i].percent) + "%)";
    }
    lines.push_back({Role::Plain, "", then});
}

Lines matchEndLines(const MatchEnd& end) {
    Lines lines{{Role::Heading, "LAST MATCH", ", how it ended"}};
    for (const std::string& line : end.decision) lines.push_back({Role::Plain, "", line});
    lines.push_back({Role::Plain, "", "Then the Enemy's turn after the deciding pin:"});
    if (end.enemyTurn.empty()) lines.push_back({Role::Plain, "", "Nothing changed"});
    for (const std::string& line : end.enemyTurn) lines.push_back({Role::Plain, "", line});
    return lines;
}

// In a match before its first turn end; the message log counts the turns of the present match.
bool beforeFirstTurnEnd(const Game& game) {
    return game.messageLog.turn <= 1;
}

// What the last turn end changed. Between matches, and in a match before its first turn end, how
// the last match ended: what the Enemy's turn after the deciding pin did carries into this one.
Lines lastTurnLines(const Game& game) {
    const bool betweenMatches = game.gameScreen != GameScreen::Match;
    if (game.lastMatchEnd && (betweenMatches || beforeFirstTurnEnd(game))) {
        return matchEndLines(*game.lastMatchEnd);
    }
    if (!game.lastTurn || betweenMatches) return {};
    Lines lines{{Role::Heading, "LAST TURN", ", what it changed"}};
    if (game.lastTurn->empty()) lines.push_back({Role::Plain, "", "Nothing changed"});
    for (const std::string& line : *game.lastTurn) lines.push_back({Role::Plain, "", line});
    return lines;
}

// Newest first; with `numbered`, each with the match and turn it was said in ("M2 T3").
Lines messageLines(const Game& game, std::size_t count, bool numbered) {
    Lines lines{{Role::Heading, "MESSAGES",
                 numbered ? ", newest first (M match, T turn)" : ", newest first"}};
    for (const LoggedMessage& message : newestMessages(game.messageLog, count)) {
        const bool mine = message.side == MessageSide::Player;
        const std::string when =
            "M" + std::to_string(message.match) + " T" + std::to_string(message.turn) + " ";
        lines.push_back({mine ? Role::Player : Role::Enemy, mine ? "@ " : "& ",
                         (numbered ? when : "") + message.text});
    }
    return lines;
}

Lines matchTop(const Game& game, bool onPage) {
    Lines lines{{Role::Heading, "COACH", "  (@ you, & Enemy)" + (onPage ? kClosing : "")}};
    addCounts(lines, game);
    addBestMoves(lines, game, onPage);
    addOdds(lines, game, onPage);
    return lines;
}

// The effect of one more point of power, worked out for the Right Hand: against an equal limb
// every limb shows the same figures, and the Right Hand has every rolled action, Grab included.
void addPowerEffects(Lines& lines, const Game& game) {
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

// "Conditioning: q gives Turn Max 13 for 2 points", with what stands in the way.
std::string conditioningText(const Game& game) {
    std::string text = "Conditioning: q gives Turn Max " + std::to_string(game.turnMax + 1) +
                       " for " + std::to_string(kConditioningCost) +
                       " points, one more unit of time each turn";
    if (game.player.upgradePoints < kConditioningCost) text += " (not enough points)";
    return text;
}

Lines upgradeLines(const Game& game) {
    Lines lines{{Role::Heading, "COACH", "  Turn Max " + std::to_string(game.turnMax)}};
    for (const Limb& limb : game.player.limbs) {
        lines.push_back({Role::Plain, "",
                         limbLabel(limb.id) + limb.name + " Power " + std::to_string(limb.power) +
                             " Fatigue " + std::to_string(limb.fatigue)});
    }
    addPowerEffects(lines, game);
    lines.push_back({Role::Plain, "", conditioningText(game)});
    return lines;
}

CoachParts panelParts(const Game& game) {
    if (game.gameScreen == GameScreen::Match) {
        return {matchTop(game, false), lastTurnLines(game),
                messageLines(game, kCoachMessages, false)};
    }
    if (game.gameScreen == GameScreen::Upgrade) return {upgradeLines(game), {}, {}};
    // The title menu and the other screens between matches: the counts and how the last match
    // ended, as the page tells them.
    Lines top{{Role::Heading, "COACH", "  (@ you, & Enemy)"}};
    addCounts(top, game);
    return {top, lastTurnLines(game), messageLines(game, kCoachMessages, false)};
}

Lines pageLines(const Game& game) {
    Lines lines;
    if (game.gameScreen == GameScreen::Match) {
        lines = matchTop(game, true);
    } else if (game.gameScreen == GameScreen::Upgrade) {
        lines = upgradeLines(game);
        lines.front().text += kClosing;
        Lines counts;
        addCounts(counts, game);
        lines.insert(lines.begin() + 1, counts.begin(), counts.end());
        lines.push_back({Role::Plain, "",
                         "Fatigue counts as that much power lost in a limb's rolls; a won match "
                         "has reset yours to 0"});
    } else {
        lines.push_back({Role::Heading, "COACH", "  (@ you, & Enemy)" + kClosing});
        addCounts(lines, game);
    }
    const Lines turn = lastTurnLines(game);
    lines.insert(lines.end(), turn.begin(), turn.end());
    const Lines messages = messageLines(game, kMessageLogCapacity, true);
    lines.insert(lines.end(), messages.begin(), messages.end());
    return lines;
}

std::vector<std::vector<CoachRow>> wrapLines(const Lines& lines, int width) {
    std::vector<std::vector<CoachRow>> wrapped;
    for (const CoachLine& line : lines) {
        std::vector<CoachRow> rows;
        const std::vector<std::string> texts = wrapIndented(
            line.lead + line.text, static_cast<std::size_t>(width), kContinuation.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            rows.push_back({texts[i], line.role, i == 0 ? line.lead.size() : 0});
        }
        wrapped.push_back(rows);
    }
    return wrapped;
}

int rowCount(const std::vector<std::vector<CoachRow>>& lines) {
    int count = 0;
    for (const auto& line : lines) count += static_cast<int>(line.size());
    return count;
}

// Appends whole lines while they fit in `room` rows; a line that doesn't fit ends the part.
void appendWhole(std::vector<CoachRow>& rows, const std::vector<std::vector<CoachRow>>& lines,
                 int room) {
    for (const auto& line : lines) {
        room -= static_cast<int>(line.size());
        if (room < 0) return;
        rows.insert(rows.end(), line.begin(), line.end());
    }
}

void putRow(WINDOW* window, int row, int column, const CoachRow& coachRow) {
    wmove(window, row, column);
    putRoleText(window, coachRow.role, coachRow.text.substr(0, coachRow.leadLength));
    putText(window, coachRow.text.substr(coachRow.leadLength));
}

// A row of the page and where it stands: in which column (counted on over the pages) and row.
struct PlacedRow {
    int column;
    int row;
    const CoachRow* coachRow;
};

// The page's rows in columns of `height` rows, column after column; a wrapped line stays in one
// column, and a heading goes on with at least one row of its own below it.
std::vector<PlacedRow> placeRows(const std::vector<std::vector<CoachRow>>& lines, int height) {
    std::vector<PlacedRow> placed;
    int column = 0;
    int row = 0;
    for (const auto& line : lines) {
        const int needed = static_cast<int>(line.size()) + (line.front().role == Role::Heading);
        if (row > 0 && row + needed > height) {
            ++column;
            row = 0;
        }
        for (const CoachRow& coachRow : line) {
            if (row < height) placed.push_back({column, row++, &coachRow});
        }
    }
    return placed;
}

}  // namespace

std::vector<CoachRow> coachRows(const Game& game, int width, int height) {
    const CoachParts parts = panelParts(game);
    const auto top = wrapLines(parts.top, width);
    const auto turn = wrapLines(parts.lastTurn, width);
    const auto messages = wrapLines(parts.messages, width);
    std::vector<CoachRow> rows;
    appendWhole(rows, top, height);
    const int left = height - static_cast<int>(rows.size());
    // The last turn gets what the messages leave, and at least half when both want more.
    const int turnRows =
        std::min(rowCount(turn), std::max(left - rowCount(messages), (left + 1) / 2));
    appendWhole(rows, turn, turnRows);
    appendWhole(rows, messages, height - static_cast<int>(rows.size()));
    return rows;
}

void drawCoachPanel(WINDOW* window, const Game& game) {
    werase(window);
    int row = 0;
    const int width = getmaxx(window) - kCoachMargin;
    for (const CoachRow& coachRow : coachRows(game, width, getmaxy(window))) {
        putRow(window, row++, kCoachMargin, coachRow);
    }
}

std::vector<std::vector<CoachRow>> coachPageLines(const Game& game, int width) {
    return wrapLines(pageLines(game), width);
}

void drawCoachPage(WINDOW* window, const Game& game, int page) {
    werase(window);
    const int height = getmaxy(window);
    const int columns = std::max(1, (getmaxx(window) + kPageGap) / (kPageColumnWidth + kPageGap));
    const int step = (getmaxx(window) + kPageGap) / columns;
    const auto lines = coachPageLines(game, step - kPageGap);
    std::vector<PlacedRow> placed = placeRows(lines, height);
    int pages = 1;
    if (!placed.empty() && placed.back().column >= columns) {
        // A row of each page is its foot.
        placed = placeRows(lines, height - 1);
        pages = placed.back().column / columns + 1;
        mvwaddstr(window, height - 1, 0, pageFoot(page % pages, pages).c_str());
    }
    const int shown = std::max(page, 0) % pages;
    for (const PlacedRow& row : placed) {
        if (row.column / columns != shown) continue;
        putRow(window, row.row, row.column % columns * step, *row.coachRow);
    }
}

}  // namespace pinfall::ui
