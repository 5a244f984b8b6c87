#include "game/game.h"

namespace Zifferon {

void SetUpGame() {}

void ResetGameState() {}

}  // namespace Zifferon
