// The offer to continue an unfinished run, and a one-line notice on the title screen (a journal
// moved aside, a run that is not being saved), drawn in the status window in the game's style.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "model/game_state.h"
#include "ui/terminal/terminal.h"

namespace pinfall::ui {

inline constexpr int kContinueKey = '1';
inline constexpr int kStartAnewKey = '2';

// What the offer tells of the unfinished run.
struct ResumeOffer {
    std::string startTime;  // as people read it
    // The counts of the screen it continues on, in the corner's words: the pins, the tournament,
    // the tournaments won and the Enemy's level (between matches, the coming Enemy's).
    std::vector<std::string> counts;
    GameScreen screen = GameScreen::TitleMenu;
};

ResumeOffer offerFor(const Game& replayed, const std::string& startStamp);

// The offer's lines: heading, the run's facts, the two choices and the hints.
std::vector<std::string> resumeOfferText(const ResumeOffer& offer);

// Shows the offer (or the size notice while the screen is too small, the offer's help page or
// the coach page of the replayed run while one is open), in one update; on a wide screen the
// coach panel of the replayed run stands beside it.
void showResumeOffer(const Terminal& terminal, const ResumeOffer& offer, const Game& replayed);

// The notice below the title menu's choices, on top of the frame just shown.
void showNotice(const Terminal& terminal, const Game& game, const std::string& notice);

// While a long unfinished run is replayed at start: how far it has come, in the status window.
void showResumeProgress(const Terminal& terminal, std::size_t keysReplayed, std::size_t keysInAll);

// One line on the last row of the action window, on top of the frame just shown, on every screen
// (a run whose journal can no longer be written); nothing for an empty line.
void showLastRowNotice(const Terminal& terminal, const std::string& line);

}  // namespace pinfall::ui
