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
        {"enemyHesitated", "Enemy hesitated", "Enemy hesitated too much"},
        {"grab", "You grabbed {other}{on} with {own}", "You grabbed {other}{on} using {own}"},
        {"lying", "{limb} lies on the mat: you can't move",
         "You can't move over {limb} is on the mat"},
        {"twice", "{a} holds {a}", "{a} twice"},
        {"cannotDoAction", "Can't do action {conflict}", "Can't do action {conflict}"},
        {"conflict bend", "{limb} faces {value}", "{limb} is facing {value}"},
        {"conflict posture", "{limb} is {value}", "{limb} is {value}"},
        {"on opponent", " against {name}", " on {name}"},
        {"on none", "", ""},
        {"limb 3", "Spine", "Back"},
        {"limb 5", "Right Arm", "Right Arm"},
        {"limb 8", "Right Hand", "Right Hand"},
        {"limb 10", "Right Foot", "Right Foot"},
        {"wrestler enemy", "Rival", "Enemy"},
        {"posture back", "Back", "Back"},
        {"posture up", "Raised", "Up"},
    };
    const Rewording cases[] = {
        {"Enemy hesitated", "Enemy hesitated too much"},
        {"You grabbed Right Arm against Rival with Right Hand",
         "You grabbed Right Arm on Enemy using Right Hand"},
        {"Right Foot lies on the mat: you can't move",
         "You can't move over Right Foot is on the mat"},
        {"Hip holds Hip", "Hip twice"},
        // The words inside a text read back too, each as what its place names: a limb, a posture.
        {"Can't do action Spine faces Raised", "Can't do action Back is facing Up"},
        {"Can't do action Spine is Back", "Can't do action Back is Back"},
        {"Spine", "Back"},
        {"Rival", "Enemy"},
        // Texts no pattern reads as stay as they are.
        {"Hip holds Knee", "Hip holds Knee"},
        {"Enemy hesitated at once", "Enemy hesitated at once"},
        {"Enemy resting!", "Enemy resting!"},
        {"Can't do action Knee faces Back", "Can't do action Knee faces Back"},  // no limb
    };
    for (const Rewording& one : cases) {
        EXPECT_EQ(textAsBefore(one.said, reworded), one.before) << one.said;
    }
}

// Unless some text is worded otherwise, none is read back.
TEST(TextAsBefore, NothingIsReadBackWhenEveryTextIsWordedAsBefore) {
    const std::vector<NamedText> live = liveTexts();
    std::vector<FrozenText> same;
    for (const NamedText& text : live) same.push_back({text.name.c_str(), text.pattern.c_str()});
    EXPECT_TRUE(rewordedTexts(same).empty());
    same.front().pattern = "something else";
    EXPECT_EQ(rewordedTexts(same).size(), live.size());
}

// A name changed in this build would leave the 1.0.0 wording of its text unread.
TEST(TextAsBefore, The100TextsNameNoTextThisBuildLacks) {
    std::set<std::string> live;
    for (const NamedText& text : liveTexts()) live.insert(text.name);
    for (const FrozenText& text : textsOf100()) EXPECT_TRUE(live.contains(text.name)) << text.name;
}

}  // namespace
}  // namespace pinfall::test
