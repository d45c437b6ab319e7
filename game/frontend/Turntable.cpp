#include "game/frontend/Turntable.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace game {

// Unscaled time: the stand keeps turning while an advert holds the game.
void Turntable::update() {
    const float step = degreesPerSecond * engine::Engine::current().time().unscaledDeltaTime();
    transform().setLocalRotation(transform().localRotation() *
                                 engine::rotation::angleAxis(step, engine::Vec3(0, 1, 0)));
}

}  // namespace game
