// The texts of pinfall 1.0.0 (messages, refusals, steps, the words inside them and the names), by
// the names of live_texts.h: the digests of journal format 1 take the texts in these words,
// whatever this build says.
#pragma once

#include <span>

#include "run/live_texts.h"

namespace pinfall {

std::span<const FrozenText> textsOf100();

}  // namespace pinfall
