// The texts this build says, each under a name that stays when its wording changes, and the
// wording of an older build read back from them.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace pinfall {

struct NamedText {
    std::string name;
    std::string pattern;  // the text with its places ({own}, {limb}, ...) left open
};

// Every text of this build that a state holds: the texts of model/message_texts.h, each action
// row's lines and refusals for each side that says them, then the words said inside them and the
// names: "limb N" (a limb's name), "bend ..." and "posture ..." (the words of {bend} and
// {value}), "conflict ..." (the words of {conflict}), "on ..." (the words of {on}) and
// "wrestler ...".
std::vector<NamedText> liveTexts();

struct FrozenText {
    const char* name;
    const char* pattern;
};

// A text of this build and the same-named one of an older build.
struct RewordedText {
    std::string name;
    std::string now;
    std::string then;
};

// Every text of this build beside the same-named text of `frozen` (its own words where `frozen`
// lacks the name), so that the words inside a text read back too; empty when `frozen` words none
// of them otherwise.
std::vector<RewordedText> rewordedTexts(std::span<const FrozenText> frozen);

// `text`, said by this build, in the older build's words: the first pattern it reads as gives
// its places, each read back in turn as one of the texts its name stands for (a place {own} as a
// "limb ...", {conflict} as a "conflict ...", ...; a place of another name as it is), to the older
// wording. A text that no pattern reads as stays as it is.
std::string textAsBefore(const std::string& text, const std::vector<RewordedText>& reworded);

}  // namespace pinfall
