// A text said by this build, read back in the words of an older build.
#include "run/live_texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "run/texts_1_0_0.h"

namespace pinfall::test {
namespace {

struct Rewording {
    const char* said;
    const char* before;
};

TEST(TextAsBefore, FillsTheOlderWordingWithThePlacesOfTheSaidText) {
    const std::vector<RewordedText> reworded = {
        {"Enemy hesitated", "Enemy hesitated too much"},
        {"You grabbed {other}{on} with {own}", "You grabbed {other}{on} using {own}"},
        {"{limb} lies on the mat: you can't move", "You can't move over {limb} is on the mat"},
        {"{a} holds {a}", "{a} twice"},
    };
    const Rewording cases[] = {
        {"Enemy hesitated", "Enemy hesitated too much"},
        {"You grabbed Left Arm on Enemy with Right Hand",
         "You grabbed Left Arm on Enemy using Right Hand"},
        {"Right Foot lies on the mat: you can't move",
         "You can't move over Right Foot is on the mat"},
        {"Hip holds Hip", "Hip twice"},
        // Texts no reworded pattern reads as stay as they are.
        {"Hip holds Knee", "Hip holds Knee"},
        {"Enemy hesitated at once", "Enemy hesitated at once"},
        {"Enemy resting!", "Enemy resting!"},
    };
    for (const Rewording& one : cases) {
        EXPECT_EQ(textAsBefore(one.said, reworded), one.before) << one.said;
    }
}

// A name changed in this build would leave the 1.0.0 wording of its text unread.
TEST(TextAsBefore, The100TextsNameNoTextThisBuildLacks) {
    std::set<std::string> live;
    for (const NamedText& text : liveTexts()) live.insert(text.name);
    for (const FrozenText& text : textsOf100()) EXPECT_TRUE(live.contains(text.name)) << text.name;
}

}  // namespace
}  // namespace pinfall::test
