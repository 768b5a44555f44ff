// The game's message texts with one reworded, linked into the reworded-texts tests in place of
// src/model/message_texts.cpp.
#include "model/message_texts.h"

namespace pinfall {
namespace {

constexpr MessageTexts reworded() {
    MessageTexts texts = kGameWording;
    texts.enemyHesitated = "Enemy hesitated";
    return texts;
}

}  // namespace

const MessageTexts kMessageTexts = reworded();

}  // namespace pinfall
