// The help page, built from tables of keys and actions.
#include "ui/views/help_view.h"

#include <algorithm>
#include <utility>

#include "actions/action_table.h"
#include "actions/fatigue_range.h"
#include "actions/odds.h"
#include "actions/selection.h"
#include "game/screens.h"
#include "mat/step.h"
#include "rules/counter_texts.h"
#include "rules/progression.h"
#include "rules/turn_clock.h"
#include "rules/turn_end.h"
#include "ui/terminal/colors.h"
#include "ui/terminal/key_filter.h"
#include "ui/terminal/text_wrap.h"
#include "ui/terminal/windows.h"
#include "ui/views/limb_codes.h"

namespace pinfall::ui {
namespace {

// "2 on success", "6 once the rules allow", "3 always".
std::string timeText(const ActionFacts& facts) {
    const std::string cost = std::to_string(facts.cost);
    switch (facts.charged) {
        case Charged::OnSuccess:
            return cost + " on success";
        case Charged::OnceAllowed:
            return cost + " once the rules allow";
        case Charged::Always:
            return cost + " always";
    }
    return cost;
}

// The action's effect, with the time a success adds when it moves a gripped limb.
std::string effectText(PlayerAction action) {
    const ActionFacts& facts = actionFacts(action);
    std::string effect = facts.does;
    if (facts.extraCost > 0)
        effect += "; +" + std::to_string(facts.extraCost) + " lifting a gripped limb";
    return effect;
}

// "Eleven" from "eleven": a number word that starts a sentence.
std::string capitalised(std::string word) {
    if (!word.empty() && word[0] >= 'a' && word[0] <= 'z')
        word[0] = static_cast<char>(word[0] - 'a' + 'A');
    return word;
}

// "moves 4 to 8": the menu numbers of the moves that carry a gripped limb.
std::string limbMovesText() {
    return "moves " + std::to_string(menuNumber(kFirstLimbMove)) + " to " +
           std::to_string(menuNumber(kLastLimbMove));
}

// "1 to 5": the least and the most fatigue one action adds to a limb.
std::string fatigueGainsText() {
    const FatigueRange range = fatigueGainRange();
    return std::to_string(range.least) + " to " + std::to_string(range.most);
}

// A rule's first line starts with its label; the lines that go on start with blanks.
const std::vector<std::string> kRules{
    "TURNS       A refused step costs nothing; a refused Resist, Remove, Hold Down or Twist still "
    "costs its time. At Turn Max",
    "            (" + std::to_string(kStartingTurnMax) +
        " at first) your turn ends: pins are checked and the Enemy acts, even after a deciding pin "
        "(your postures",
    "            and fatigue then carry into the next match). Grab and Push roll first: a win the "
    "rules forbid is refused.",
    "PIN         A wrestler whose Back is on the mat and bent down at a turn end is pinned; pinned "
    "at " +
        numberWord(kPinsToDecide) + " turn ends of one",
    "            match, it loses. Usual road: choose your Right Hand and the Enemy's Back, Push "
    "Forward, Grab, Press Down,",
    "            Wrench Backwards or Twist the back down, Hold Down Limb, and fill the turn.",
    "POWER       Power cuts both ways: a limb's power makes its Grab, Push and " + limbMovesText() +
        " harder, its Resist, Remove and",
    "            Hold Down easier. A won match gives " + std::to_string(kPointsPerWin) +
        " points: " + std::to_string(kPowerCost) + " point = +1 power to one limb; " +
        std::to_string(kConditioningCost) + " points = +1 Turn Max.",
    "FATIGUE     counts as power lost in its limb's rolls; actions add " + fatigueGainsText() +
        "; yours stays in 0.." + std::to_string(kMostPlayerFatigue) + ", a won match resets it.",
    "TOURNAMENT  " + capitalised(numberWord(kWinsPerTournament + 1)) +
        " wins take it; a loss keeps them. Enemy level = wins since the start (at "
        "least 1) or the last loss.",
};

// On the title menu, where a run starts: the opponents and the coach's best move.
const std::vector<std::string> kOpponentRules{
    "OPPONENT    pinfall --opponent strong: a new run against an Enemy that looks ahead over its "
    "actions (default: classic).",
    "            Best now on the coach page: the action the same look-ahead finds best for you, "
    "its "
    "odds and what it is for.",
};

// A rule's label column: its text, and the rows it goes on in, start here.
constexpr std::size_t kLabelWidth = 12;
// A line of the page wraps into rows indented as far as its second column, when it has one this
// near its start (the rules' text, the actions' time).
constexpr std::size_t kFarthestIndent = 26;
constexpr std::size_t kPlainIndent = 2;

// "SIZES       text..." broken into rows of the classic width, the label's column kept blank on
// the rows after the first.
std::vector<std::string> labelled(std::string label, const std::string& text) {
    label.resize(kLabelWidth, ' ');
    return wrapIndented(label + text, kScreenColumns, kLabelWidth);
}

std::vector<std::string> sizesAndCodes() {
    std::vector<std::string> lines = labelled(
        "SIZES", "The classic layout from " + std::to_string(kScreenColumns) + "x" +
                     std::to_string(kScreenRows) + ", with the coach panel beside the game from " +
                     std::to_string(kCoachScreenColumns) + " columns; the compact layout from " +
                     std::to_string(kCompactColumns) + "x" + std::to_string(kCompactRows) +
                     ", where " + static_cast<char>(kLimbListKey) +
                     " flips the limb list between the wrestlers when only one has room.");
    std::string legend;
    for (const std::string& sentence : limbCodeLegend())
        legend += (legend.empty() ? "" : " ") + sentence;
    for (const std::string& line : labelled("CODES", "The compact layout's limb lists. " + legend))
        lines.push_back(line);
    return lines;
}

// How far the rows a line wraps into go in: to its second column when it has one near enough to
// its start, otherwise a little further than the line itself.
std::size_t wrapIndent(const std::string& text) {
    const std::size_t start = std::min(text.find_first_not_of(' '), text.size());
    const std::size_t gap = text.find("  ", start);
    const std::size_t second = gap == std::string::npos ? gap : text.find_first_not_of(' ', gap);
    if (second != std::string::npos && second <= kFarthestIndent) return second;
    return std::min(start + kPlainIndent, kFarthestIndent);
}

// On a screen narrower than the classic one, the rows the page breaks its rules into at the
// classic width go back into one line each, to be broken again at the narrower width.
std::vector<HelpLine> joinedRules(const std::vector<HelpLine>& lines) {
    const std::string labelColumn(kLabelWidth, ' ');
    std::vector<HelpLine> joined;
    for (const HelpLine& line : lines) {
        const bool goesOn = line.text.starts_with(labelColumn) && line.headingLength == 0 &&
                            !joined.empty() && joined.back().headingLength > 0;
        if (goesOn) {
            joined.back().text += " " + line.text.substr(kLabelWidth);
        } else {
            joined.push_back(line);
        }
    }
    return joined;
}

// The keys of the offer to continue an unfinished run, which stands before any screen of a game.
const std::vector<std::pair<const char*, const char*>> kOfferKeys{
    {"1", "continue the unfinished run on the screen it stopped on, with the same dice ahead"},
    {"2", "start anew; the unfinished run is kept in your records, marked abandoned"},
};

HelpLine heading(std::string text) {
    const std::size_t length = text.size();
    return {std::move(text), length};
}

HelpLine plain(std::string text) {
    return {std::move(text), 0};
}

std::string padded(std::string text, std::size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

// The screen's keys under their heading; on a screen of the game the heading goes on to say that
// Tab opens the coach page.
void addScreenKeys(std::vector<HelpLine>& page, const std::string& screenName,
                   const std::vector<std::pair<const char*, const char*>>& keys, bool coach) {
    page.push_back(heading("KEYS ON THIS SCREEN: " + screenName));
    if (coach)
        page.back().text +=
            "   Tab opens the coach page: best move, odds, costs, last turn, messages";
    for (const auto& [label, help] : keys) page.push_back(plain("  " + padded(label, 17) + help));
}

void addActions(std::vector<HelpLine>& page) {
    page.push_back(heading(padded("ACTIONS", 26) + padded("TIME", 26) + "WHAT IT DOES"));
    page.back().text += " (" + limbMovesText() + " also carry a limb you grip, after a roll)";
    for (int index = 0; index < kPlayerActionCount; ++index) {
        const auto action = static_cast<PlayerAction>(index);
        const std::string name = limbLabel(index) + actionName(action);
        page.push_back(plain("  " + padded(name, 24) + padded(timeText(actionFacts(action)), 26) +
                             effectText(action)));
    }
    page.push_back(plain("  " + padded("arrow keys: a step", 24) +
                         padded(std::to_string(kStepCost) + " when the step is made", 26) +
                         "moves one cell; refused while a limb but the feet lies on the mat"));
}

// The page with the keys of one screen, then what every screen shares.
std::vector<HelpLine> pageWithKeys(const std::string& screenName,
                                   const std::vector<std::pair<const char*, const char*>>& keys,
                                   bool coach) {
    std::vector<HelpLine> page{heading("PINFALL HELP")};
    page[0].text +=
        "   ? or F1 opens this page, Ctrl-L redraws, any other key closes it. Ctrl-C leaves a "
        "match; "
        "the run is kept";
    addScreenKeys(page, screenName, keys, coach);
    addActions(page);
    for (const std::string& rule : kRules) {
        const bool hasLabel = rule[0] != ' ';
        page.push_back({rule, hasLabel ? rule.find(' ') : 0});
    }
    for (const std::string& line : sizesAndCodes()) {
        page.push_back({line, line[0] != ' ' ? line.find(' ') : 0});
    }
    return page;
}

}  // namespace

std::vector<HelpLine> helpPage(GameScreen screen) {
    const ScreenFacts& facts = screenFacts(screen);
    std::vector<std::pair<const char*, const char*>> keys;
    for (const ScreenKey& key : facts.keys) keys.emplace_back(key.label, key.help);
    std::vector<HelpLine> page = pageWithKeys(facts.helpName, keys, true);
    if (screen == GameScreen::TitleMenu) {
        for (const std::string& rule : kOpponentRules) {
            page.push_back({rule, rule[0] != ' ' ? rule.find(' ') : 0});
        }
    }
    return page;
}

std::vector<HelpLine> offerHelpPage() {
    return pageWithKeys("the offer to continue an unfinished run", kOfferKeys, true);
}

std::string pageFoot(int page, int pages) {
    return "page " + std::to_string(page + 1) + " of " + std::to_string(pages) +
           ": Space turns the page, any other key closes it";
}

std::vector<std::vector<HelpLine>> helpPages(const std::vector<HelpLine>& lines, int width,
                                             int height) {
    std::vector<HelpLine> rows;
    for (const HelpLine& line : width < kScreenColumns ? joinedRules(lines) : lines) {
        const std::vector<std::string> parts = wrapIndented(
            line.text, static_cast<std::size_t>(std::max(width, 1)), wrapIndent(line.text));
        for (std::size_t i = 0; i < parts.size(); ++i) {
            rows.push_back({parts[i], i == 0 ? std::min(line.headingLength, parts[i].size()) : 0});
        }
    }
    if (static_cast<int>(rows.size()) <= height) return {rows};
    // A row of each page is its foot.
    const auto perPage = static_cast<std::size_t>(std::max(height - 1, 1));
    std::vector<std::vector<HelpLine>> pages;
    for (std::size_t first = 0; first < rows.size(); first += perPage) {
        const std::size_t last = std::min(first + perPage, rows.size());
        pages.emplace_back(rows.begin() + static_cast<std::ptrdiff_t>(first),
                           rows.begin() + static_cast<std::ptrdiff_t>(last));
    }
    const int count = static_cast<int>(pages.size());
    for (int page = 0; page < count; ++page) {
        pages[static_cast<std::size_t>(page)].push_back({pageFoot(page, count), 0});
    }
    return pages;
}

void drawHelpPage(WINDOW* window, const Game& game, int page) {
    drawHelpLines(window, helpPage(game.gameScreen), page);
}

void drawHelpLines(WINDOW* window, const std::vector<HelpLine>& lines, int page) {
    werase(window);
    const std::vector<std::vector<HelpLine>> pages =
        helpPages(lines, getmaxx(window), getmaxy(window));
    const auto shown = static_cast<std::size_t>(std::max(page, 0)) % pages.size();
    int row = 0;
    for (const HelpLine& line : pages[shown]) {
        wmove(window, row++, 0);
        putRoleText(window, Role::Heading, line.text.substr(0, line.headingLength));
        putText(window, line.text.substr(line.headingLength));
    }
}

void drawOfferHelpPage(WINDOW* window, int page) {
    drawHelpLines(window, offerHelpPage(), page);
}

}  // namespace pinfall::ui
