// Drawing the resume offer and the title screen's notice.
#include "ui/views/resume_view.h"

#include "game/screens.h"
#include "model/time_stamp.h"
#include "rules/counter_texts.h"
#include "rules/progression.h"
#include "ui/terminal/shown_text.h"
#include "ui/terminal/text_wrap.h"
#include "ui/views/coach_view.h"
#include "ui/views/frame_view.h"
#include "ui/views/help_view.h"
#include "ui/views/match_view.h"

namespace pinfall::ui {
namespace {

// The status window row of the notice: below the title menu's three lines and a blank one.
constexpr int kNoticeRow = 4;

}  // namespace

// The braces fill ResumeOffer in the order its fields are declared, so a change of that order must
// be matched here. The counts and the screen both come from the replayed game, so they describe
// the point where the run stopped; only the time comes from the stamp.
ResumeOffer offerFor(const Game& replayed, const std::string& startStamp) {
    return {readableTime(startStamp), matchStateLines(replayed), replayed.gameScreen};
}

std::vector<std::string> resumeOfferText(const ResumeOffer& offer) {
    std::vector<std::string> lines = {"AN UNFINISHED RUN WAS FOUND", "Started: " + offer.startTime};
    lines.insert(lines.end(), offer.counts.begin(), offer.counts.end());
    // The digits of the two choices are written out, so they must be kept equal to kContinueKey
    // and kStartAnewKey by hand. The empty string becomes a blank line above the hints.
    lines.insert(lines.end(),
                 {std::string("Stopped on: ") + screenFacts(offer.screen).stoppedOnName,
                  "1:Continue", "2:Start anew, keeping the old run in your records", "",
                  std::string(kHelpHint), kCoachHint});
    return lines;
}

// The checks stand in order of priority: the size notice hides everything else, an open page takes
// the whole screen, and help wins over the coach page if both flags are set. Each path ends with
// its own update and returns.
void showResumeOffer(const Terminal& terminal, const ResumeOffer& offer, const Game& replayed) {
    if (sizeNoticeShown(terminal)) {
        Game blank;
        showFrame(terminal, blank);  // the size notice
        return;
    }
    if (terminal.helpOpen || terminal.coachOpen) {
        if (terminal.helpOpen) {
            drawOfferHelpPage(stdscr, terminal.page);
        } else {
            drawCoachPage(stdscr, replayed, terminal.page);
        }
        wnoutrefresh(stdscr);
        doupdate();
        return;
    }
    const Windows& windows = terminal.windows;
    werase(windows.matWindow);
    werase(windows.statusWindow);
    werase(windows.actionWindow);
    // These two windows may be null, depending on the layout, unlike the three above.
    if (windows.hintWindow != nullptr) werase(windows.hintWindow);
    if (windows.coachWindow != nullptr) drawCoachPanel(windows.coachWindow, replayed);
    for (const std::string& line : resumeOfferText(offer))
        putText(windows.statusWindow, line + "\n");
    queueWindows(windows, false);
    doupdate();
}

void showNotice(const Terminal& terminal, const Game& game, const std::string& notice) {
    if (notice.empty() || sizeNoticeShown(terminal) || terminal.helpOpen || terminal.coachOpen ||
        game.gameScreen != GameScreen::TitleMenu) {
        return;
    }
    WINDOW* window = terminal.windows.statusWindow;
    // One column stays free, since writing into the last one would move the cursor to the next
    // row.
    const int width = getmaxx(window) - 1;
    int row = kNoticeRow;
    for (const std::string& line : wrapText(shownText(notice), static_cast<std::size_t>(width))) {
        mvwaddnstr(window, row++, 0, line.c_str(), width);
    }
    wnoutrefresh(window);
    doupdate();
}

void showResumeProgress(const Terminal& terminal, std::size_t keysReplayed, std::size_t keysInAll) {
    if (sizeNoticeShown(terminal) || keysInAll == 0) return;
    WINDOW* window = terminal.windows.statusWindow;
    werase(window);
    // Multiplying before dividing keeps the whole-number percentage: 50 of 300 keys give 5000 /
    // 300 = 16, while 50 / 300 taken first would give 0.
    const std::string line =
        "Reading the unfinished run: " + std::to_string(keysReplayed * 100 / keysInAll) + "% of " +
        std::to_string(keysInAll) + " keys";
    mvwaddstr(window, 0, 0, line.c_str());
    wnoutrefresh(window);
    doupdate();
}

void showLastRowNotice(const Terminal& terminal, const std::string& line) {
    if (line.empty() || sizeNoticeShown(terminal) || terminal.helpOpen) return;
    WINDOW* window = terminal.windows.actionWindow;
    const int width = getmaxx(window) - 1;
    // The row may still hold longer text from the frame just shown, so it is cleared before the
    // line goes in.
    wmove(window, getmaxy(window) - 1, 0);
    wclrtoeol(window);
    mvwaddnstr(window, getmaxy(window) - 1, 0, shownText(line).c_str(), width);
    wnoutrefresh(window);
    doupdate();
}

}  // namespace pinfall::ui
