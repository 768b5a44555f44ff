// What follows an Escape, over a table of code streams: a lone Escape, arrows in both forms, and
// the sequences that are dropped whole; then single codes read as main keys, and the sequences
// that begin with a C1 control or continue after a lone Escape, from a keyboard that sends UTF-8
// and from one that does not; the keys typed after an opening that never ends are given back.
#include "ui/terminal/key_input.h"

#include <curses.h>
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace pinfall::ui {
namespace {

// One stream and what readAfterEscape must make of it. A code that was taken is either used up or
// handed back in `following`; a code never taken is counted in `left`. For "2" the reader has to
// take the 2 to see that the Escape stood alone, so following is {'2'} and left is 0. For "[A2" it
// stops at the A, so following is empty and left is 1.
struct Case {
    // Becomes the end of the test's name through the lambda closing the table, so it must be
    // unique within its table and hold only characters GoogleTest allows there, with no spaces or
    // dashes.
    const char* name;
    std::string after;  // the codes that follow the Escape; '\x01' stands for a pause (ERR)
    int key;            // the key handed on, ERR when the sequence is dropped
    std::vector<int> following;  // the codes left for the next reads
    std::size_t left;            // codes not read at all
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Case;
// without it a failure would show the parameter as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class AfterEscape : public ::testing::TestWithParam<Case> {};

// Goes through unsigned char because plain char may be signed: '\x9b' would become -101 instead of
// 155, and '\xff' would become -1, the value of ERR. Since '\x01' is taken for the pause, no table
// can send a real code 1.
std::deque<int> codesOf(const std::string& text) {
    std::deque<int> codes;
    for (char code : text) codes.push_back(code == '\x01' ? ERR : static_cast<unsigned char>(code));
    return codes;
}

// Plays the keyboard. The int argument is ignored, so a pause costs no time: it is just an ERR in
// the queue, taken like any other code. An empty queue answers ERR again and again. The queue is
// held by reference and must outlive the returned reader; that is also how the tests see what was
// left.
NextCode from(std::deque<int>& codes) {
    return [&](int) {
        if (codes.empty()) return ERR;
        const int code = codes.front();
        codes.pop_front();
        return code;
    };
}

// The size is compared last because reading shrinks the queue; it catches a reader that takes one
// code too many even when the key is right.
TEST_P(AfterEscape, ReadsExactlyTheSequence) {
    const Case& c = GetParam();
    std::deque<int> codes = codesOf(c.after);
    const EscapeOutcome outcome = readAfterEscape(from(codes));
    EXPECT_EQ(outcome.key, c.key);
    EXPECT_EQ(outcome.following, c.following);
    EXPECT_EQ(codes.size(), c.left);
}

constexpr int kEscape = 27;

// A sequence cut short gives its typed codes back: "[12", a pause and "2" drop the '[', return
// {'1', '2'} and leave the last 2 unread. A control that cuts it is returned as well, here 3. An
// opened paste differs: its 222 is dropped although the end never comes, and an arrow inside a
// paste is swallowed too. After 'O' a digit is handed back as a key, while an unknown letter such
// as Z is dropped. Literals are split after \x01 or \x07 because a hex escape would otherwise
// absorb the digit behind it.
INSTANTIATE_TEST_SUITE_P(
    Streams, AfterEscape,
    ::testing::Values(Case{"LoneEscape", "", kEscape, {}, 0},
                      Case{"EscapeThenAKey", "2", kEscape, {'2'}, 0},
                      Case{"ArrowInNormalForm", "[A2", KEY_UP, {}, 1},
                      Case{"ArrowInApplicationForm", "OD2", KEY_LEFT, {}, 1},
                      Case{"BracketedPaste", "[200~2\x1b[A3\x1b[201~1", ERR, {}, 1},
                      Case{"PasteWithoutItsEnd",
                           "[200~222\x01"
                           "1",
                           ERR,
                           {},
                           1},
                      Case{"MouseReportExtended", "[<0;22;5M1", ERR, {}, 1},
                      Case{"MouseReportOldForm", "[M 221", ERR, {}, 1},
                      Case{"CursorPositionReport", "[12;40R1", ERR, {}, 1},
                      Case{"FunctionKeyNobodyKnows", "[25;2~1", ERR, {}, 1},
                      Case{"WindowTitleEndedByBell",
                           "]l2\x07"
                           "1",
                           ERR,
                           {},
                           1},
                      Case{"ControlStringEndedByEscape", "P1;2\x1b\\1", ERR, {}, 1},
                      Case{"SequenceCutByAControl",
                           "[12\x03"
                           "1",
                           ERR,
                           {'1', '2', 3},
                           1},
                      Case{"SequenceCutByAPause",
                           "[12\x01"
                           "2",
                           ERR,
                           {'1', '2'},
                           1},
                      // Keys typed after an opening that nothing ends are read as themselves.
                      Case{"KeysAfterAStrayControlSequenceOpening",
                           "[44\x01"
                           "4",
                           ERR,
                           {'4', '4'},
                           1},
                      Case{"KeysAfterAStrayControlStringOpening",
                           "]44\x01"
                           "4",
                           ERR,
                           {'4', '4'},
                           1},
                      Case{"StrayOpeningAlone", "[\x01", ERR, {}, 0},
                      Case{"KeyAfterAStraySingleShift", "O4", ERR, {'4'}, 0},
                      Case{"KeypadDigit", "Oq2", '1', {}, 1},
                      Case{"KeypadZeroMinusEqualsEnter", "Op", '0', {}, 0},
                      Case{"KeypadMinus", "Om", '-', {}, 0}, Case{"KeypadEquals", "OX", '=', {}, 0},
                      Case{"KeypadEnter", "OM", '\n', {}, 0},
                      Case{"FunctionKeyOneAsPF1", "OP", '?', {}, 0},
                      Case{"FunctionKeyOneNumbered", "[11~2", '?', {}, 1},
                      Case{"SingleShiftNobodyKnows", "OZ2", ERR, {}, 1},
                      Case{"ReportEndedByTheEightBitTerminator",
                           "]l2\x9c"
                           "1",
                           ERR,
                           {},
                           1}),
    [](const auto& info) { return std::string(info.param.name); });

// Like Case, but the first code is given apart from the rest, since translateCode receives it as
// an argument and takes only the later ones from the queue.
struct CodeCase {
    const char* name;
    int code;                  // the code curses read
    std::string after;         // what follows it, as above
    bool justAfterLoneEscape;  // the key before was a lone Escape a moment ago
    // The code itself when it passes unchanged, ERR when it is dropped.
    int key;
    std::vector<int> following;
    std::size_t left;
};

void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << c.name;
}

// Separate from AfterEscape because a GoogleTest fixture has one parameter type.
class OneCode : public ::testing::TestWithParam<CodeCase> {};

TEST_P(OneCode, IsReadAsTheKeyItStandsFor) {
    const CodeCase& c = GetParam();
    std::deque<int> codes = codesOf(c.after);
    // The false says the keyboard does not send UTF-8, so a byte such as 0x9b may open a sequence
    // alone; OneCodeInUtf8 passes true.
    const EscapeOutcome outcome =
        translateCode(c.code, from(codes), KeyContext{c.justAfterLoneEscape, false});
    EXPECT_EQ(outcome.key, c.key);
    EXPECT_EQ(outcome.following, c.following);
    EXPECT_EQ(codes.size(), c.left);
}

// Ctrl with a letter sends the letter's low five bits: 'L' is 0x4c, which gives 12, and 'H' is
// 0x48, which gives 8.
constexpr int kCtrlL = 12;
// Terminals differ in what Backspace sends, 127 or 8, so the table expects both, and
// KEY_BACKSPACE, to act as Escape.
constexpr int kDelete = 127;
constexpr int kCtrlH = 8;

// 0x9b stands for Escape and '[' in one code, and 0x9d for Escape and ']', so their streams start
// after the opening. With 0xc2 the next code must be looked at: 0x9b makes a report that is
// dropped, while 0xa3 is a letter's second byte, so 0xc2 is the key and 0xa3 is handed back. '['
// opens a sequence only just after a lone Escape; otherwise it is a key and nothing more is read.
INSTANTIATE_TEST_SUITE_P(
    Codes, OneCode,
    ::testing::Values(CodeCase{"PlainDigit", '2', "1", false, '2', {}, 1},
                      CodeCase{"BackspaceOfCurses", KEY_BACKSPACE, "", false, kEscape, {}, 0},
                      CodeCase{"BackspaceAsDelete", kDelete, "", false, kEscape, {}, 0},
                      CodeCase{"BackspaceAsCtrlH", kCtrlH, "", false, kEscape, {}, 0},
                      CodeCase{"CtrlLRepaints", kCtrlL, "", false, kRepaintKey, {}, 0},
                      CodeCase{"CtrlRStays", kRepaintKey, "", false, kRepaintKey, {}, 0},
                      CodeCase{"FunctionKeyOne", KEY_F(1), "", false, '?', {}, 0},
                      CodeCase{"KeypadCornerOfCurses", KEY_C1, "", false, '1', {}, 0},
                      CodeCase{"KeypadCentreOfCurses", KEY_B2, "", false, '5', {}, 0},
                      CodeCase{"KeypadEnterOfCurses", KEY_ENTER, "", false, '\n', {}, 0},
                      CodeCase{
                          "EscapeStillReadsItsSequence", kEscape, "[22;2R1", false, ERR, {}, 1},
                      CodeCase{"EightBitReport", 0x9b, "22;2R1", false, ERR, {}, 1},
                      CodeCase{"EightBitArrow", 0x9b, "A", false, KEY_UP, {}, 0},
                      CodeCase{"EightBitTitleReport",
                               0x9d,
                               "l2\x9c"
                               "1",
                               false,
                               ERR,
                               {},
                               1},
                      CodeCase{"KeysAfterAStrayEightBitOpening",
                               0x9d,
                               "44\x01"
                               "4",
                               false,
                               ERR,
                               {'4', '4'},
                               1},
                      CodeCase{"EightBitOtherControlDropped", 0x85, "2", false, ERR, {}, 1},
                      CodeCase{"Utf8Report",
                               0xc2,
                               "\x9b"
                               "22;2R1",
                               false,
                               ERR,
                               {},
                               1},
                      CodeCase{"Utf8LetterStays",
                               0xc2,
                               "\xa3"
                               "1",
                               false,
                               0xc2,
                               {0xa3},
                               1},
                      CodeCase{"ReportAfterItsLoneEscape", '[', "22;2R1", true, ERR, {}, 1},
                      CodeCase{"KeypadAfterItsLoneEscape", 'O', "q", true, '1', {}, 0},
                      CodeCase{"BracketLaterIsAKey", '[', "2", false, '[', {}, 1},
                      CodeCase{"DigitAfterALoneEscapeIsAKey", '2', "", true, '2', {}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// In UTF-8 a byte from 0x80 to 0x9f alone continues a character (the second byte of Cyrillic
// letters among others); only c2 before it makes it a C1 control.
class OneCodeInUtf8 : public ::testing::TestWithParam<CodeCase> {};

// Makes the same three checks as OneCode, with only the keyboard's encoding changed, so rows found
// in both tables show what must not depend on it.
TEST_P(OneCodeInUtf8, IsReadAsTheKeyItStandsFor) {
    const CodeCase& c = GetParam();
    std::deque<int> codes = codesOf(c.after);
    const EscapeOutcome outcome =
        translateCode(c.code, from(codes), KeyContext{c.justAfterLoneEscape, true});
    EXPECT_EQ(outcome.key, c.key);
    EXPECT_EQ(outcome.following, c.following);
    EXPECT_EQ(codes.size(), c.left);
}

// 0x9b before "4;4R" is now a key by itself with all 4 codes unread, where the other table drops a
// whole report. The terminator is a pair here too: after 0xc2 the title report takes 0x9d, 'l',
// '2', 0xc2 and 0x9c, and leaves the 1.
INSTANTIATE_TEST_SUITE_P(
    Codes, OneCodeInUtf8,
    ::testing::Values(CodeCase{"LoneCsiByteIsPartOfALetter", 0x9b, "4;4R", false, 0x9b, {}, 4},
                      CodeCase{"LoneOscByteIsPartOfALetter", 0x9d, "4", false, 0x9d, {}, 1},
                      CodeCase{"LoneStringTerminatorByte", 0x9c, "1", false, 0x9c, {}, 1},
                      CodeCase{"ReportAfterC2",
                               0xc2,
                               "\x9b"
                               "22;2R1",
                               false,
                               ERR,
                               {},
                               1},
                      CodeCase{"TitleReportAfterC2",
                               0xc2,
                               "\x9d"
                               "l2\xc2\x9c"
                               "1",
                               false,
                               ERR,
                               {},
                               1},
                      CodeCase{"LetterAfterC2Stays",
                               0xc2,
                               "\xa3"
                               "1",
                               false,
                               0xc2,
                               {0xa3},
                               1},
                      CodeCase{
                          "EscapeStillReadsItsSequence", kEscape, "[22;2R1", false, ERR, {}, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace pinfall::ui
