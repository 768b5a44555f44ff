// How a Player's action or step ended: the game reports it alongside the message it wrote, so no
// one has to read the outcome back from the text.
#pragma once

namespace pinfall {

enum class ActionOutcome {
    None,       // nothing was tried, nothing said (a step into the wall with no one holding on)
    Refused,    // a check said no before anything was rolled or moved (the time may be charged)
    Failed,     // the roll went against it
    Succeeded,  // it did what it says
};

}  // namespace pinfall
