// The game's own message texts that no action row holds, as the game words them.
#include "model/message_texts.h"

namespace pinfall {

const MessageTexts kMessageTexts = kGameWording;

}  // namespace pinfall
