/*
 * Accumulates the yaw in its own field, read from the transform once at start and written back
 * each update.
 */
#include "game/level/Rotate.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace game {

void Rotate::start() { angle = transform().eulerAngles(); }

void Rotate::update() {
    angle.y += engine::Engine::current().time().deltaTime() * 100.0f;
    transform().setEulerAngles(angle);
}

}  // namespace game
