// The Player's eleven actions.
#include "actions/selection.h"

namespace pinfall {

void runPlayerAction(Game&, PlayerAction) {}

}  // namespace pinfall
