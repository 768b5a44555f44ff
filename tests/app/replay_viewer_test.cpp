// The replay viewer's keys, status and pace on a run of the scripted player, without a terminal.
#include "app/replay_viewer.h"

#include <gtest/gtest.h>

#include "model/keys.h"
#include "run/journal.h"
#include "run/journal_replay.h"
#include "scripted/bout_driver.h"
#include "ui/terminal/key_input.h"

namespace pinfall::app {
namespace {

// The scripted run and the cursor must share this seed, or the same keys would lead the cursor
// through a different game and the marks would not fit it.
constexpr std::uint32_t kSeed = 11;
// The run must be long enough to reach a third match, since the "next match" case reads a start
// after the second one. The expected texts below spell out 600, so they change along with this
// number.
constexpr std::size_t kKeys = 600;

// Both lists hold positions as numbers of keys played, the same scale as cursor.played(): a turn
// end of 57 means that the 57th key ended the turn. They are filled in rising order, which the
// binary searches below need.
struct Marks {
    std::vector<int> keys;
    std::vector<std::size_t> turnEnds;
    std::vector<std::size_t> matchStarts;
};

// Plays a real game from the seed, asking the scripted player for each key from the state the game
// is in, and notes the position whenever a key ends a turn or opens a match.
Marks scriptedRun() {
    Marks marks;
    Game game;
    startRun(game, kSeed);
    while (marks.keys.size() < kKeys) {
        // Taken before the pass, because the pass may change the screen; comparing the two tells
        // the key that enters a match from the keys played inside it.
        const GameScreen before = game.gameScreen;
        // The key is stored before its pass runs, so size() already counts it when a mark is made.
        marks.keys.push_back(test::nextKey(game, test::BoutStyle::Pin));
        if (runPass(game, marks.keys.back()).turnEnded())
            marks.turnEnds.push_back(marks.keys.size());
        if (before != GameScreen::Match && game.gameScreen == GameScreen::Match) {
            marks.matchStarts.push_back(marks.keys.size());
        }
    }
    return marks;
}

class ViewerTest : public ::testing::Test {
  protected:
    // The run is played once for the whole suite and only read by the tests, as playing 600 keys
    // again for each would give the same marks.
    static void SetUpTestSuite() { run_ = new Marks(scriptedRun()); }
    static void TearDownTestSuite() { delete run_; }

    // Each test gets a new cursor at key 0 with the whole run loaded.
    void SetUp() override { cursor.addKeys(run_->keys); }

    static Marks* run_;
    // The viewer works on this cursor through a pointer, so a test can move the cursor directly
    // and the viewer's status follows.
    ReplayCursor cursor{kSeed};
    Viewer viewer{&cursor};
};

Marks* ViewerTest::run_ = nullptr;

// A case puts the cursor at from, sends key, and asks expected for the position that must result.
// It is a function because the positions come from the marks, known only once the run is played.
struct KeyCase {
    const char* name;
    std::size_t from;
    int key;
    std::function<std::size_t(const Marks&, std::size_t)> expected;
};

TEST_F(ViewerTest, EachKeyStandsTheViewerWhereItSays) {
    // The first mark strictly after from: with marks 10 and 20, from 10 gives 20. A later mark
    // must exist, as the result is read without a check.
    const auto nextOf = [](const std::vector<std::size_t>& marks, std::size_t from) {
        return *std::upper_bound(marks.begin(), marks.end(), from);
    };
    // The last mark strictly before from: with marks 10 and 20, from 20 gives 10. An earlier mark
    // must exist.
    const auto previousOf = [](const std::vector<std::size_t>& marks, std::size_t from) {
        return *std::prev(std::lower_bound(marks.begin(), marks.end(), from));
    };
    // Five keys into the second match, so that going back a match has to stop at the start of this
    // one and not at the first.
    const std::size_t middle = run_->matchStarts.at(1) + 5;
    const std::vector<KeyCase> cases = {
        {"one on", middle, '.', [](const Marks&, std::size_t at) { return at + 1; }},
        {"one back", middle, ',', [](const Marks&, std::size_t at) { return at - 1; }},
        {"one back at the start", 0, ',', [](const Marks&, std::size_t) { return 0; }},
        {"one on at the end", kKeys, '.', [](const Marks&, std::size_t) { return kKeys; }},
        {"next turn end", middle, '>',
         [&](const Marks& m, std::size_t at) { return nextOf(m.turnEnds, at); }},
        {"previous turn end", middle, '<',
         [&](const Marks& m, std::size_t at) { return previousOf(m.turnEnds, at); }},
        {"next match", middle, ']',
         [&](const Marks& m, std::size_t at) { return nextOf(m.matchStarts, at); }},
        {"previous match: the start of this one", middle, '[',
         [&](const Marks& m, std::size_t) { return m.matchStarts.at(1); }},
        {"previous match from its start", run_->matchStarts.at(1), '[',
         [&](const Marks& m, std::size_t) { return m.matchStarts.at(0); }},
        {"previous match before the first", 1, '[', [](const Marks&, std::size_t) { return 0; }},
        {"home", middle, ui::kHomeKey, [](const Marks&, std::size_t) { return 0; }},
        {"end", middle, ui::kEndKey, [](const Marks&, std::size_t) { return kKeys; }},
        {"a key of the game", middle, '1', [](const Marks&, std::size_t at) { return at; }},
    };
    for (const KeyCase& c : cases) {
        cursor.seek(c.from);
        // Set again for every case, since the key before may have paused the viewer and the check
        // below would then prove nothing.
        viewer.playing = true;
        EXPECT_EQ(handleViewerKey(viewer, c.key), ViewerKey::Handled) << c.name;
        EXPECT_EQ(cursor.played(), c.expected(*run_, c.from)) << c.name;
        // A key that moves the viewer pauses it.
        EXPECT_EQ(viewer.playing, c.key == '1') << c.name;
    }
    for (const int key : {int{'q'}, keys::Escape}) {
        EXPECT_EQ(handleViewerKey(viewer, key), ViewerKey::Leave);
    }
}

TEST_F(ViewerTest, StatusSaysWhetherItPlaysWhereAndHowFast) {
    // Before the first match there is no third line for match and turn.
    EXPECT_EQ(viewerStatus(viewer), (std::vector<std::string>{"paused 5/s", "key 0/600"}));
    handleViewerKey(viewer, ' ');
    handleViewerKey(viewer, '+');
    cursor.seek(run_->matchStarts.at(1));
    EXPECT_EQ(viewerStatus(viewer),
              (std::vector<std::string>{"playing 10/s",
                                        "key " + std::to_string(run_->matchStarts.at(1)) + "/600",
                                        "match 2 turn 1"}));
    handleViewerKey(viewer, ui::kEndKey);
    EXPECT_EQ(viewerStatus(viewer).front(), "end");
    // Following a run still being played: at its end and playing is live; paused there it waits.
    viewer.following = true;
    EXPECT_EQ(viewerStatus(viewer).front(), "paused 10/s");
    handleViewerKey(viewer, ' ');
    EXPECT_EQ(viewerStatus(viewer).front(), "live");
    for (const std::string& line : viewerStatus(viewer)) EXPECT_LE(line.size(), 20u);
    // The player left (Ctrl-C, a closed terminal): no longer live, and the run is kept.
    viewer.playerLeft = true;
    const std::vector<std::string> left = viewerStatus(viewer);
    // Two lines take the place of the pace, and the key count moves to third; what follows is not
    // compared here.
    EXPECT_EQ(std::vector<std::string>(left.begin(), left.begin() + 3),
              (std::vector<std::string>{"the player left;", "the run is saved", "key 600/600"}));
    for (const std::string& line : left) EXPECT_LE(line.size(), 20u);
    EXPECT_EQ(leftRunLine(viewer),
              "pinfall: the player left after 600 keys; the run is saved and goes on at their "
              "next start");
    // The journal could no longer be followed (cut short, a line that is no record).
    viewer.followProblem = "it was cut short to 10 bytes";
    viewer.following = false;
    EXPECT_EQ(viewerStatus(viewer).front(), "stopped following");
}

TEST_F(ViewerTest, PaceStaysOnItsLadderAndRealPaceNeedsTheTimes) {
    viewer.playing = true;
    // The wait is a second divided by the pace: 5 keys a second gives 200 ms.
    EXPECT_EQ(waitBeforeNextKey(viewer), 200);
    // More presses than the ladder has rungs left, so the last ones must change nothing: it stops
    // at 50 a second, 20 ms, and further down at 1 a second, 1000 ms.
    for (int i = 0; i < 8; ++i) handleViewerKey(viewer, '+');
    EXPECT_EQ(waitBeforeNextKey(viewer), 20);
    for (int i = 0; i < 8; ++i) handleViewerKey(viewer, '-');
    EXPECT_EQ(waitBeforeNextKey(viewer), 1000);
    viewer.pace = 3;  // --pace 3: off the ladder, one step goes to the next rung
    handleViewerKey(viewer, '+');
    EXPECT_EQ(viewer.pace, 5);

    // No times kept: r leaves the fixed pace.
    handleViewerKey(viewer, 'r');
    EXPECT_FALSE(viewer.realPace);
    // The player's gaps, the long one shortened to 2 s; a key without one at the fixed pace.
    viewer.keyGapsMs = {120, 7000, std::nullopt};
    handleViewerKey(viewer, 'r');
    ASSERT_TRUE(viewer.realPace);
    EXPECT_EQ(viewerStatus(viewer).front(), "playing real pace");
    // The cursor is still at key 0, so the three gaps belong to the first three keys. The last has
    // no gap and falls back to the pace of 5 set above, which is 200 ms.
    const std::vector<int> waits = {120, kLongestGapMs, 200};
    for (const int wait : waits) {
        EXPECT_EQ(waitBeforeNextKey(viewer), wait);
        // Playing the key moves the cursor on, so the next wait is read from the next gap.
        playNextKey(viewer);
    }
    handleViewerKey(viewer, 'r');
    EXPECT_FALSE(viewer.realPace);
    viewer.playing = false;
    // Paused, the answer is -1 and not a time.
    EXPECT_EQ(waitBeforeNextKey(viewer), -1);
}

// The player's pauses as the journal kept them: format 2 where the line has one, never format 1.
TEST(ViewerPace, KeyGapsAreTheJournalsPauses) {
    // A line with the key alone and a line with a dash both give an empty gap. Each key line
    // yields one entry, so the gaps stay in step with the keys.
    const std::vector<std::pair<std::string, std::vector<std::optional<int>>>> cases = {
        {"pinfall-journal 2 1.1.0 42 20261216T031043Z\nk 49 120 0000\nk 50\nk 51 - 0000\n"
         "k 52 7000\n",
         {120, std::nullopt, std::nullopt, 7000}},
        {"pinfall-journal 1 1.0.0 42 20261216T031043Z\nk 49\nk 50\n", {std::nullopt, std::nullopt}},
    };
    for (const auto& [text, gaps] : cases) {
        const journal::Parsed parsed = journal::parseJournal(text);
        // Stops the test here, because the next line reads the journal out of the result.
        ASSERT_TRUE(parsed.journal) << parsed.problem;
        EXPECT_EQ(keyGapsOf(*parsed.journal), gaps) << text;
    }
}

TEST(ViewerHelp, ListsEveryKeyWithinTheScreen) {
    const std::vector<ui::HelpLine> page = viewerHelpPage();
    std::string text;
    for (const ui::HelpLine& line : page) {
        EXPECT_LE(line.text.size(), 120u) << line.text;
        text += line.text + "\n";
    }
    EXPECT_LE(page.size(), 30u);
    // Keys of one character are searched with the line feed before them, so a dot or an r inside a
    // sentence does not count as a listed key.
    for (const char* key :
         {"Space", "\n. ", "\n, ", "> <", "] [", "Home End", "+ -", "\nr ", "\n? ", "q Escape"}) {
        EXPECT_NE(text.find(key), std::string::npos) << key;
    }
}

}  // namespace
}  // namespace pinfall::app
