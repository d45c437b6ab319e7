// The race HUD's own operations are written beside these tests, not here; until they are in,
// these empty ones let the progress tests link. The tests build the HUD on an inactive object
// with its fields set by hand, so none of these runs. Remove this file once GameplayUIManager.cpp
// is in the tree.
#include "game/race/GameplayUIManager.h"

namespace game {

void GameplayUIManager::awake() {}
void GameplayUIManager::start() {}
void GameplayUIManager::DistanceSliderIcons() {}

}  // namespace game
