// What follows an Escape, over a table of code streams: a lone Escape, arrows in both forms, and
// the sequences that are dropped whole.
#include "ui/key_input.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace pinfall::ui {
namespace {

struct Case {
    const char* name;
    std::string after;  // the codes that follow the Escape; '\x01' stands for a pause (ERR)
    int key;            // the key handed on, ERR when the sequence is dropped
    int following;      // the code left for the next read
    std::size_t left;   // codes not read at all
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class AfterEscape : public ::testing::TestWithParam<Case> {};

TEST_P(AfterEscape, ReadsExactlyTheSequence) {
    const Case& c = GetParam();
    std::deque<int> codes;
    for (char code : c.after)
        codes.push_back(code == '\x01' ? ERR : static_cast<unsigned char>(code));
    const EscapeOutcome outcome = readAfterEscape([&](int) {
        if (codes.empty()) return ERR;
        const int code = codes.front();
        codes.pop_front();
        return code;
    });
    EXPECT_EQ(outcome.key, c.key);
    EXPECT_EQ(outcome.following, c.following);
    EXPECT_EQ(codes.size(), c.left);
}

constexpr int kEscape = 27;

INSTANTIATE_TEST_SUITE_P(
    Streams, AfterEscape,
    ::testing::Values(Case{"LoneEscape", "", kEscape, ERR, 0},
                      Case{"EscapeThenAKey", "2", kEscape, '2', 0},
                      Case{"ArrowInNormalForm", "[A2", KEY_UP, ERR, 1},
                      Case{"ArrowInApplicationForm", "OD2", KEY_LEFT, ERR, 1},
                      Case{"BracketedPaste", "[200~2\x1b[A3\x1b[201~1", ERR, ERR, 1},
                      Case{"PasteWithoutItsEnd",
                           "[200~222\x01"
                           "1",
                           ERR, ERR, 1},
                      Case{"MouseReportExtended", "[<0;22;5M1", ERR, ERR, 1},
                      Case{"MouseReportOldForm", "[M 221", ERR, ERR, 1},
                      Case{"CursorPositionReport", "[12;40R1", ERR, ERR, 1},
                      Case{"FunctionKeyNobodyKnows", "[25;2~1", ERR, ERR, 1},
                      Case{"WindowTitleEndedByBell",
                           "]l2\x07"
                           "1",
                           ERR, ERR, 1},
                      Case{"ControlStringEndedByEscape", "P1;2\x1b\\1", ERR, ERR, 1},
                      Case{"SequenceCutByAControl",
                           "[12\x03"
                           "1",
                           ERR, 3, 1},
                      Case{"SequenceCutByAPause",
                           "[12\x01"
                           "2",
                           ERR, ERR, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pinfall::ui
