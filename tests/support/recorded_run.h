// A journal written the way the live game writes it, of a run of the scripted player: whole
// matches won or lost, then an ending when the test wants one.
#pragma once

#include <fcntl.h>

#include <memory>
#include <string>

#include "run/journal_file.h"
#include "run/journal_replay.h"
#include "scripted/bout_driver.h"

namespace pinfall::test {

class RecordedRun {
  public:
    RecordedRun(const std::string& path, std::uint32_t seed, std::time_t start = 0)
        : file_(open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0600),
                path) {
        startRun(*game_, seed);
        writeJournalStart(file_, journal::newHeader(seed, start), *game_);
    }

    // Plays until `matches` more matches are decided, in `style`; false when that takes too long.
    bool playMatches(int matches, BoutStyle style, int maxKeys = 200000) {
        for (int keys = 0; matches > 0 && keys < maxKeys; ++keys) {
            const GameScreen screen = game_->gameScreen;
            play(nextKey(*game_, style));
            if (screen == GameScreen::Match && game_->gameScreen != GameScreen::Match) --matches;
        }
        return matches == 0;
    }

    void play(int key) {
        playJournaledKey(file_, *game_, key);
        ++keys_;
    }

    // Gives the journal its ending and closes it.
    void end(std::string_view ending) {
        file_.append(journal::endLine(ending));
        file_.close();
    }

    const Game& game() const { return *game_; }
    int keys() const { return keys_; }

  private:
    std::unique_ptr<Game> game_ = std::make_unique<Game>();
    JournalFile file_;
    int keys_ = 0;
};

}  // namespace pinfall::test
