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
    int tournamentWins = 0;
    int enemyLevel = 0;
    GameScreen screen = GameScreen::TitleMenu;
};

ResumeOffer offerFor(const Game& replayed, const std::string& startStamp);

// The offer's lines: heading, the run's facts, the two choices and the help hint.
std::vector<std::string> resumeOfferText(const ResumeOffer& offer);

// Shows the offer (or the size notice while the screen is too small, or the offer's help page
// while it is open), in one update.
void showResumeOffer(const Terminal& terminal, const ResumeOffer& offer);

// The notice below the title menu's choices, on top of the frame just shown.
void showNotice(const Terminal& terminal, const Game& game, const std::string& notice);

// While a long unfinished run is replayed at start: how far it has come, in the status window.
void showResumeProgress(const Terminal& terminal, std::size_t keysReplayed, std::size_t keysInAll);

// One line on the last row of the action window, on top of the frame just shown, on every screen
// (a run whose journal can no longer be written); nothing for an empty line.
void showLastRowNotice(const Terminal& terminal, const std::string& line);

// Breaks text at spaces into lines of at most `width` characters (a longer word is cut).
std::vector<std::string> wrapText(const std::string& text, std::size_t width);

}  // namespace pinfall::ui
