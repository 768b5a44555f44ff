// perform: the steps every action goes through, in the order the row sets, and the dispatch of
// the Player's action keys onto it.
#include "actions/perform.h"

#include <optional>
#include <utility>

#include "actions/action_table.h"
#include "actions/contest.h"
#include "actions/rule_check.h"
#include "mat/posture.h"
#include "model/limb_changes.h"
#include "model/message_texts.h"
#include "model/text_places.h"

namespace pinfall {
namespace {

// The places read their limbs without a null check, so a row's line may name {other}, {against} or
// {grip} only where that limb is set. An unknown name comes back in its braces and stays visible
// in the message.
std::string placeText(const std::string& name, const Deed& deed) {
    if (name == "own") return deed.own->name;
    if (name == "other") return deed.other->name;
    if (name == "grip") return deed.own->attachedTo->name;
    if (name == "against") return deed.against->name;
    // When the action carries a limb, the bend named is that limb's and not the own limb's.
    if (name == "bend") return bendWord((deed.carried != nullptr ? deed.carried : deed.own)->bend);
    if (name == "on") {
        return deed.side == Side::Player
                   ? fillPlace(kMessageTexts.onOpponent, "name", deed.opponent.name)
                   : std::string();
    }
    if (name == "whose") return deed.side == Side::Player ? "your" : "their";
    if (name == "verb") return deed.row.verb;
    return "{" + name + "}";
}

// The end of the place opened at `open`, past the places inside it; npos when it is not closed.
std::size_t placeEnd(const std::string& text, std::size_t open) {
    // Counting depth skips inner places: in "{own|{grip}}" the brace at 10 brings depth from 2 to
    // 1, and the one at 11 brings it to 0, so 11 is returned.
    int depth = 0;
    for (std::size_t at = open; at < text.size(); ++at) {
        if (text[at] == '{') ++depth;
        if (text[at] == '}' && --depth == 0) return at;
    }
    return std::string::npos;
}

// The side's part of a choice "P|E", split at its "|" outside the places it names; none when
// `inside` is no choice.
std::optional<std::string> chosenPart(const std::string& inside, Side side) {
    int depth = 0;
    for (std::size_t at = 0; at < inside.size(); ++at) {
        if (inside[at] == '{') ++depth;
        if (inside[at] == '}') --depth;
        if (inside[at] == '|' && depth == 0) {
            // The first outer "|" splits the text, so "a|b|c" gives the Player "a" and the Enemy
            // "b|c".
            return side == Side::Player ? inside.substr(0, at) : inside.substr(at + 1);
        }
    }
    return std::nullopt;
}

// `text` with the side's part of each choice taken and every place named by `placeText`.
template <typename PlaceText>
std::string filled(const std::string& text, Side side, const PlaceText& placeText) {
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        const std::size_t close = open == std::string::npos ? open : placeEnd(text, open);
        // An opening brace that is never closed ends the search, and the rest is copied as it
        // stands, brace included.
        if (close == std::string::npos) {
            out.append(text, at, std::string::npos);
            break;
        }
        out.append(text, at, open - at);
        const std::string inside = text.substr(open + 1, close - open - 1);
        const auto part = chosenPart(inside, side);
        // A chosen part is filled again because it may hold places of its own: "{You|{own}} fell"
        // gives the Player "You fell" and the Enemy its limb's name and " fell". What placeText
        // returns is not scanned again, so braces in it cannot cause endless recursion.
        out += part ? filled(*part, side, placeText) : placeText(inside);
        at = close + 1;
    }
    return out;
}

// The line's text for `side` with the side's subject in {who}; empty when the side says nothing.
std::string sideText(const Line& line, Side side) {
    const char* who = side == Side::Player ? line.player : line.enemy;
    if (line.text == nullptr || who == nullptr) return "";
    std::string text = line.text;
    const std::size_t at = text.find("{who}");
    // The subject goes in before the places are filled, so it may contain places itself. The 5 is
    // the length of "{who}", and only the first one is replaced.
    if (at != std::string::npos) text.replace(at, 5, who);
    return text;
}

// The state of one perform call. It refers to the caller's bout, and clockBefore keeps the time at
// the start so that the event can report the difference.
struct Run {
    const Bout& bout;
    Deed deed;
    Manner manner;
    Limb* ruled;
    int clockBefore;
};

void say(Run& run, const Line& line) {
    const std::string text = lineText(line, run.deed);
    // An empty text leaves the wrestler's earlier message in place.
    if (!run.manner.quiet && !text.empty()) run.deed.self.message = text;
}

// The row's free line when the own limb grips nothing and the row has one.
const Line& chosen(const Deed& deed, const Line& gripped, const Line& free) {
    return free.text != nullptr && deed.own->attachedTo == nullptr ? free : gripped;
}

void charge(Run& run, int cost) {
    // A bout without a clock charges nothing, and its events keep the default timeCharged.
    if (run.bout.clock != nullptr) *run.bout.clock += cost;
}

// Time is measured from clockBefore, so every charge must come before this call: a clock going
// from 10 to 16 is noted as 6.
ActionOutcome noted(Run& run, ActionOutcome outcome, std::string reason = "") {
    const Deed& deed = run.deed;
    PassEvent event;
    event.action = deed.row.action;
    event.limb = deed.own == nullptr ? kNoLimb : deed.own->id;
    event.other = deed.other == nullptr ? kNoLimb : deed.other->id;
    event.outcome = outcome;
    event.text = std::move(reason);
    if (run.bout.clock != nullptr) event.timeCharged = *run.bout.clock - run.clockBefore;
    noteEvent(deed.self, std::move(event));
    return outcome;
}

// perform calls this at three points, and only the one matching the way's setting writes the code.
// The conflict text reads selectedAction, so a way with rules must record before they are checked.
void record(Run& run, Recorded when) {
    if (run.deed.way.recorded == when) run.deed.self.selectedAction = run.deed.row.code;
}

// The Player is refused by a blocking posture of its own limbs; the Enemy turns each one around.
// Returns the refusal's reason, if refused.
std::optional<std::string> ruleRefusal(Run& run) {
    Wrestler& self = run.deed.self;
    Limb& ruled = *run.ruled;
    if (run.deed.side == Side::Enemy) {
        // This changes the Enemy's limbs, so whatever follows, the roll included, sees the turned
        // postures.
        turnBlockingPosturesAround(self, ruled);
        return std::nullopt;
    }
    if (checkActionRules(self, ruled)) return std::nullopt;
    const auto conflict = firstRuleConflict(self, ruled, self.selectedAction);
    // An empty string still counts as a refusal, because perform tests whether the optional holds
    // a value and not what the text says.
    return conflict ? conflictText(self, *conflict) : std::string();
}

bool rolls(const Run& run) {
    if (run.manner.unopposed) return false;
    switch (run.deed.way.roll.when) {
        case RollWhen::Never:
            return false;
        case RollWhen::Always:
            return true;
        case RollWhen::WhenGripping:
            return run.deed.own->attachedTo != nullptr;
    }
    return false;
}

bool rollWon(Run& run) {
    // The roll is copied so that a threshold from the manner applies to this try alone and leaves
    // the table's row unchanged.
    Roll roll = run.deed.way.roll;
    if (run.manner.threshold) roll.threshold = *run.manner.threshold;
    return rollWins(roll, contestRoll(run.bout.dice, *run.deed.own, *run.deed.against));
}

void spread(Run& run, Spread when) {
    const Deed& deed = run.deed;
    // A carried limb rules out this spread at every stage; moveGrippedLimb already spreads both
    // postures.
    if (deed.way.spread == when && deed.carried == nullptr) propagatePosture(deed.self, *deed.own);
}

ActionOutcome succeed(Run& run) {
    Deed& deed = run.deed;
    spread(run, Spread::BeforeEffect);
    // The effect runs before the message because {bend} must name the new bend, and the choice
    // between the gripped and the free line sees the grip as the effect leaves it.
    deed.row.effect(deed);
    say(run, chosen(deed, deed.row.succeeded, deed.row.succeededFree));
    spread(run, Spread::AfterEffect);
    deed.own->fatigue += deed.way.extraFatigue;
    if (deed.row.charged == Charged::OnSuccess) charge(run, deed.row.cost);
    // The extra cost is added to the row's cost and must be charged before the event is noted, or
    // timeCharged would leave it out.
    if (deed.carried != nullptr) charge(run, deed.row.extraCost);
    noted(run, ActionOutcome::Succeeded);
    spread(run, Spread::AfterEvent);
    return ActionOutcome::Succeeded;
}

}  // namespace

const Limb* opposingLimb(const ActionFacts& row, const Wrestler& self, const Limb& own,
                         const Limb* other) {
    switch (row.opposing) {
        case Opposing::None:
            return nullptr;
        case Opposing::Other:
            return other;
        case Opposing::GrippedByOwn:
            return own.attachedTo;
        case Opposing::GripOnOwn:
            // as_const makes the search read-only, so this function can serve the odds as well as
            // perform.
            return findGripOn(own, std::as_const(*self.opponent));
    }
    return nullptr;
}

// The conditions on the own limb's grip take the row's own words.
Line refusalLine(const ActionFacts& row, Unmet unmet) {
    switch (unmet) {
        case Unmet::OutOfReach:
            return {"{who}", kMessageTexts.outOfRange, kMessageTexts.enemyOutOfRange};
        case Unmet::CannotGrip:
            return {"{who} {verb} with {own}", "You can't", nullptr};
        case Unmet::AlreadyGripping:
            return {"{who} {verb} {own} attached to {grip}", "You can't", nullptr};
        case Unmet::NotGripping:
        case Unmet::NotGripped:
            // unmetText is a pointer to a member of kMessageTexts, so it is tested before use; a
            // row without one gives a null text, which says nothing.
            return {"{who}", row.unmetText != nullptr ? kMessageTexts.*row.unmetText : nullptr,
                    nullptr};
        case Unmet::HeldDown:
            break;
    }
    return {};
}

std::string lineText(const Line& line, const Deed& deed) {
    return filled(sideText(line, deed.side), deed.side,
                  [&deed](const std::string& name) { return placeText(name, deed); });
}

// Needs no deed, so a pattern can be made before any limb is chosen; names it does not know are
// put back in their braces.
std::string linePattern(const Line& line, const ActionFacts& row, Side side) {
    return filled(sideText(line, side), side, [&row, side](const std::string& name) {
        if (name == "verb") return std::string(row.verb);
        if (name == "whose") return std::string(side == Side::Player ? "your" : "their");
        return "{" + name + "}";
    });
}

ActionOutcome perform(const Bout& bout, Side side, PlayerAction action, const Limbs& limbs,
                      Done done) {
    const ActionFacts& row = actionFacts(action);
    Wrestler& self = side == Side::Player ? bout.player : bout.enemy;
    Wrestler& opponent = side == Side::Player ? bout.enemy : bout.player;
    // Without a limb of its own for the rules, the own limb is the one checked; the manner applies
    // only to actions done in passing.
    Run run{bout,
            {row, row.way(side), side, self, opponent, limbs.own, limbs.other, limbs.against},
            done == Done::InPassing ? row.way(side).inPassing : Manner{},
            limbs.ruled != nullptr ? limbs.ruled : limbs.own,
            bout.clock != nullptr ? *bout.clock : 0};
    Deed& deed = run.deed;
    if (row.charged == Charged::Always) charge(run, row.cost);
    record(run, Recorded::First);
    if (const auto unmet = firstUnmet(deed.way.needs, self, deed.own)) {
        say(run, refusalLine(row, *unmet));
        return noted(run, ActionOutcome::Refused, unmetReason(side, deed.own, *unmet));
    }
    record(run, Recorded::AfterConditions);
    if (deed.way.rules == RulesAt::BeforeRoll) {
        if (auto reason = ruleRefusal(run)) return noted(run, ActionOutcome::Refused, *reason);
    }
    // Charging here makes a lost roll cost time, while unmet conditions and rules checked before
    // the roll cost nothing.
    if (row.charged == Charged::OnceAllowed) charge(run, row.cost);
    if (deed.against == nullptr) {
        // A limb given by the caller takes precedence over the row's choice. The cast only undoes
        // the const added by opposingLimb, since perform holds both wrestlers as mutable.
        deed.against = const_cast<Limb*>(opposingLimb(row, self, *deed.own, deed.other));
    }
    if (rolls(run) && !rollWon(run)) {
        say(run, chosen(deed, row.failed, row.failedFree));
        return noted(run, ActionOutcome::Failed);
    }
    record(run, Recorded::OnSuccess);
    // By now the roll is won, so a refusal here replaces the success and the effect does not run.
    if (deed.way.rules == RulesAt::AfterRoll) {
        if (auto reason = ruleRefusal(run)) return noted(run, ActionOutcome::Refused, *reason);
    }
    return succeed(run);
}

ActionOutcome runPlayerAction(Game& game, PlayerAction action) {
    const Bout bout{game.player, game.enemy, game.dice, &game.currentTurn};
    // Only the own limb and the target are given, so the row picks the limb to roll against and
    // the rules look at the own limb.
    return perform(bout, Side::Player, action, {game.player.usingLimb, game.player.target});
}

}  // namespace pinfall
