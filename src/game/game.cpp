// One pass of the main loop.
#include "game/game.h"

#include <cstddef>
#include <span>
#include <utility>

#include "actions/selection.h"
#include "game/message_log.h"
#include "game/screens.h"
#include "game/turn_report.h"
#include "mat/step.h"
#include "model/keys.h"
#include "rules/turn_end.h"

namespace pinfall {
namespace {

// The Player's action or step of the pass, if any.
const PassEvent* playerTry(const PassEvents& events) {
    // The first try in the pass wins. The pointer goes into the caller's events, so it holds only
    // as long as they are left unchanged.
    for (const PassEvent& event : events) {
        const bool tried =
            event.kind == EventKind::ActionTried || event.kind == EventKind::StepTried;
        if (tried && event.side == Side::Player) return &event;
    }
    return nullptr;
}

// The screen a decided match went to, or none.
std::optional<GameScreen> decidedOn(const PassEvents& events) {
    const PassEvent* decided = findEvent(events, EventKind::MatchDecided);
    if (decided == nullptr) return std::nullopt;
    return static_cast<GameScreen>(decided->to);
}

// Runs the step or the action the key asks for.
void handleMatchKey(Game& game, int key) {
    // Stays empty for a key that is not an arrow; such a key is offered to the selection instead,
    // so a pass runs a step or an action, not both.
    std::optional<StepDirection> direction;
    switch (key) {
        case keys::Down:
            direction = StepDirection::Back;
            break;
        case keys::Up:
            direction = StepDirection::Forwards;
            break;
        case keys::Left:
            direction = StepDirection::Left;
            break;
        case keys::Right:
            direction = StepDirection::Right;
            break;
        default:
            break;
    }
    ActionOutcome outcome = ActionOutcome::None;
    if (direction) {
        outcome = stepPlayer(game, *direction);
    } else if (const std::optional<ActionRun> run = handleSelectionKey(game, key)) {
        outcome = run->outcome;
    }
    // A key that tried nothing leaves the outcome at None, and the Player's said message is then
    // not noted again.
    if (outcome != ActionOutcome::None) noteSaid(game.player);
}

// The rules after the key and the turn clock; at a turn end, what it changed, told from the events
// from the rules on.
void finishMatchPass(Game& game, PassReport& report) {
    // Marks where the key's own events stop. With 3 events so far, the turn report starts at index
    // 3 and leaves out what the key itself did. It must be taken before applyPassRules adds more.
    const std::size_t turnEndFrom = game.events.size();
    applyPassRules(game);
    const EndedTurn ended = endTurn(game);
    if (!ended.ended) return;
    report.lastTurn = describeTurnEnd(std::span<const PassEvent>(game.events).subspan(turnEndFrom));
    // The report lasts for one pass; the copy in the game stays until a later turn end replaces
    // it.
    game.lastTurn = report.lastTurn;
    if (ended.decided) {
        // The changes told here start at the event index the decision gives, which is a different
        // starting point from that of the turn report.
        game.lastMatchEnd = MatchEnd{
            ended.decided->enemyPins, ended.decided->playerPins, report.lastTurn,
            describeChanges(std::span<const PassEvent>(game.events).subspan(ended.decided->from))};
    }
}

}  // namespace

// The screen is read before the key is handled, because the key may change it; the report and the
// choice of branch both need the screen that served the key. Events of an earlier pass are cleared
// first, so that the report holds this pass alone.
PassReport runPass(Game& game, int key) {
    PassReport report;
    report.screen = game.gameScreen;
    game.events.clear();
    game.lastKey = key;
    if (report.screen == GameScreen::Match) {
        handleMatchKey(game, key);
        finishMatchPass(game, report);
        // Comes after the turn end, so that messages and events from the Enemy's turn are in the
        // list as well.
        logPassMessages(game.messageLog, game.events);
        holdFatigue(game);
    } else {
        handleScreenKey(game, report.screen, key);
        logPassMessages(game.messageLog, game.events);
    }
    report.events = std::move(game.events);
    // A moved-from container need not be empty, so it is cleared explicitly.
    game.events.clear();
    return report;
}

// Empty when the key tried nothing.
std::optional<PlayerAction> PassReport::action() const {
    const PassEvent* tried = playerTry(events);
    if (tried == nullptr) return std::nullopt;
    return tried->action;
}

ActionOutcome PassReport::outcome() const {
    const PassEvent* tried = playerTry(events);
    return tried == nullptr ? ActionOutcome::None : tried->outcome;
}

// A step that was tried but did not succeed does not count.
bool PassReport::stepMade() const {
    const PassEvent* tried = playerTry(events);
    return tried != nullptr && tried->kind == EventKind::StepTried &&
           tried->outcome == ActionOutcome::Succeeded;
}

// While the match is undecided the optional is empty and equals no screen, so both comparisons are
// false.
bool PassReport::matchWon() const {
    const std::optional<GameScreen> screen = decidedOn(events);
    return screen == GameScreen::MatchWon || screen == GameScreen::TournamentWon;
}

bool PassReport::matchLost() const {
    return decidedOn(events) == GameScreen::MatchLost;
}

}  // namespace pinfall
