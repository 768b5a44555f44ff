// The game's message texts with some reworded, linked into the reworded-texts tests in place of
// src/model/message_texts.cpp: a message, a refusal and the Enemy's name, each said in the
// journals of pinfall 1.0.0.
#include "model/message_texts.h"

namespace pinfall {
namespace {

constexpr MessageTexts reworded() {
    MessageTexts texts = kGameWording;
    texts.enemyHesitated = "Enemy hesitated";
    texts.holdDownUngripping = "Nothing held to hold down";
    texts.enemyName = "Rival";
    return texts;
}

}  // namespace

const MessageTexts kMessageTexts = reworded();

}  // namespace pinfall
