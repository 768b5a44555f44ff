// The message texts this build says, each under a name that stays when its wording changes, and
// the wording of an older build read back from them.
#pragma once

#include <span>
#include <string>
#include <vector>

namespace pinfall {

struct NamedText {
    std::string name;
    std::string pattern;  // the text with its places ({own}, {limb}, ...) left open
};

// Every message pattern of this build: the texts of model/message_texts.h and each action row's
// lines for each side that says them.
std::vector<NamedText> liveTexts();

struct FrozenText {
    const char* name;
    const char* pattern;
};

// A pattern of this build and the same-named one of an older build that words it otherwise.
struct RewordedText {
    std::string now;
    std::string then;
};

// This build's patterns that `frozen`, the patterns of an older build, words otherwise.
std::vector<RewordedText> rewordedTexts(std::span<const FrozenText> frozen);

// `text`, said by this build, in the older build's words: the first reworded pattern it matches
// gives its places to the older wording. A text that no reworded pattern matches stays as it is.
std::string textAsBefore(const std::string& text, const std::vector<RewordedText>& reworded);

}  // namespace pinfall
