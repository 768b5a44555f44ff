// Playing a journal's keys forward and back.
#include "run/replay_cursor.h"

#include <algorithm>

#include "model/game_copy.h"
#include "run/journal_replay.h"

namespace pinfall {
namespace {

// The last mark before `key`, or 0.
std::size_t lastBefore(const std::vector<std::size_t>& marks, std::size_t key) {
    // lower_bound finds the first mark not below `key`, so the one before it is strictly smaller:
    // with marks 5 and 9, key 9 gives 5 and key 5 gives 0.
    const auto at = std::lower_bound(marks.begin(), marks.end(), key);
    return at == marks.begin() ? 0 : *std::prev(at);
}

// The pass went to the match screen: a match began.
bool startsMatch(const PassReport& report) {
    return std::any_of(report.events.begin(), report.events.end(), [](const PassEvent& event) {
        return event.kind == EventKind::ScreenChanged &&
               event.to == screenNumber(GameScreen::Match);
    });
}

}  // namespace

ReplayCursor::ReplayCursor(std::uint32_t seed, Opponent opponent)
    : seed_(seed), opponent_(opponent) {
    startRun(*game_, seed_, opponent_);
    // The state at key 0 is kept at once, so restoreNearest always has a state to go back to.
    checkpoints_.push_back(std::make_unique<Game>());
    copyGame(*game_, *checkpoints_.back());
}

void ReplayCursor::addKeys(const std::vector<int>& keys) {
    keys_.insert(keys_.end(), keys.begin(), keys.end());
}

void ReplayCursor::playOne() {
    const PassReport report = runPass(*game_, keys_[played_]);
    ++played_;
    // Keys played again after a step back are already noted. Noting them twice would break the
    // ascending order that the binary searches need, and the match between a checkpoint's index
    // and its key.
    if (played_ <= known_) return;
    known_ = played_;
    if (report.turnEnded()) turnEnds_.push_back(played_);
    if (startsMatch(report)) matchStarts_.push_back(played_);
    if (played_ % kCheckpointSpacing == 0) {
        checkpoints_.push_back(std::make_unique<Game>());
        copyGame(*game_, *checkpoints_.back());
    }
}

bool ReplayCursor::stepForward() {
    if (atEnd()) return false;
    playOne();
    return true;
}

// Stands at the kept state nearest below `key`.
void ReplayCursor::restoreNearest(std::size_t key) {
    // From key 5000 back to 3000, index 2 restores the state at 2048, and seek plays the other 952
    // keys.
    const std::size_t index = std::min(key / kCheckpointSpacing, checkpoints_.size() - 1);
    copyGame(*checkpoints_[index], *game_);
    played_ = index * kCheckpointSpacing;
}

void ReplayCursor::seek(std::size_t key) {
    key = std::min(key, keys_.size());
    // Only a move back needs a kept state; a move forward plays on from where the cursor stands.
    if (key < played_) restoreNearest(key);
    while (played_ < key) playOne();
}

std::size_t ReplayCursor::nextMark(const std::vector<std::size_t>& marks) {
    const std::size_t from = played_;
    for (;;) {
        // Searched afresh each round, because seek may add to `marks` and so invalidate its
        // iterators. `from` stays fixed while the cursor moves, and the cursor is left where play
        // got to.
        const auto at = std::upper_bound(marks.begin(), marks.end(), from);
        if (at != marks.end()) return *at;
        if (known_ == keys_.size()) return keys_.size();
        seek(known_ + 1);
    }
}

std::size_t ReplayCursor::nextTurnEnd() {
    return nextMark(turnEnds_);
}

std::size_t ReplayCursor::previousTurnEnd() const {
    return lastBefore(turnEnds_, played_);
}

std::size_t ReplayCursor::nextMatchStart() {
    return nextMark(matchStarts_);
}

std::size_t ReplayCursor::previousMatchStart() const {
    return lastBefore(matchStarts_, played_);
}

int ReplayCursor::matchNumber() const {
    // Counts the starts at or before the cursor, so a match counts from the very key that began
    // it.
    return static_cast<int>(std::upper_bound(matchStarts_.begin(), matchStarts_.end(), played_) -
                            matchStarts_.begin());
}

int ReplayCursor::turnNumber() const {
    // The + 1 lets a match that began exactly at the cursor count as the current one. With a start
    // at 100, turn ends at 120 and 150 and the cursor at 150, two turns are over and the result is
    // 3.
    const std::size_t start = matchNumber() == 0 ? 0 : lastBefore(matchStarts_, played_ + 1);
    const auto first = std::upper_bound(turnEnds_.begin(), turnEnds_.end(), start);
    const auto last = std::upper_bound(turnEnds_.begin(), turnEnds_.end(), played_);
    return static_cast<int>(last - first) + 1;
}

}  // namespace pinfall
