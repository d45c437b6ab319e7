#include "game/race/RaceStartPresentation.h"

#include "engine/core/Engine.h"
#include "game/race/GameManager.h"
#include "game/race/StartAnimation.h"

namespace game {

void RaceStartPresentation::start() {
    // The race controller has built its countdown in its own first activation, before this one.
    GameManager* race = GameManager::Agent.get();
    if (!countdown && race && race->SA) countdown = [sa = race->SA] { return sa->PlayStartAnimation(); };
    startRoutine(Present());
}

// A race held at time scale 0 (the first race's how-to-ride panel) holds its start too: the
// countdown begins, its camera and first number shown, once the hold is released.
engine::Routine RaceStartPresentation::Present() {
    // From the frame after the race controller's first activation, which holds the start.
    do co_await engine::NextFrame{};
    while (engine::Engine::current().time().timeScale() == 0);
    if (countdown) co_await countdown();
    if (GameManager* race = GameManager::Agent.get()) race->SetAnim();
}

}  // namespace game
