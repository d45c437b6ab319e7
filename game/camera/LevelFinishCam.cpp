/*
 * Keeps the camera at a fixed offset from the player and can copy the yaw and roll of the player's
 * parent. The bicycle is taken from the game manager after a delay, and if no player is set by
 * then, its rider figure is looked up through riderFigureOf.
 */
#include "game/camera/LevelFinishCam.h"

#include "engine/core/Engine.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/RideSession.h"

namespace game {

void LevelFinishCam::assignPlayer(engine::Transform& pl) {
    player = &pl;
    transform().setPosition(pl.position() + CameraPosOffset);
}

void LevelFinishCam::start() {
    if (!_GameManager) return;
    // Real time: the race is still held at time scale 0 then.
    startRoutine(TakeBicycleLater());
}

engine::Routine LevelFinishCam::TakeBicycleLater() {
    co_await engine::WaitForSecondsRealtime{kTakeBicycleAfter};
    if (_GameManager) currentbicycle = _GameManager->CurrentBicycle;
}

engine::Routine LevelFinishCam::TakeRiderFigureLater() {
    co_await engine::WaitForSecondsRealtime{kFindRiderAfter};
    // Needs the bicycle from TakeBicycleLater; without it or the lookup function, player stays
    // unset.
    if (!currentbicycle || !riderFigureOf) co_return;
    if (engine::GameObject* figure = riderFigureOf(*currentbicycle)) player = &figure->transform();
}

void LevelFinishCam::update() {
    engine::Transform* rider = player.get();
    if (!rider && !FollowObj) return;
    if (!FollowObj) transform().lookAt(rider->position() + CameraLookOffset);
    if (rider) {
        transform().setPosition(rider->position() + CameraPosOffset);
        const auto* bicycle = rider->gameObject().getComponentInParent<BicycleController>();
        // A rider with no bicycle above it counts as grounded.
        _isAirborne = bicycle && bicycle->isAirborne;
    }
    // In the air the angles are not copied, so flips do not roll the picture.
    if (!CopyYandZRotation || _isAirborne) return;
    if (!rider) {
        startRoutine(TakeRiderFigureLater());
        return;
    }
    const engine::Transform* parent = rider->parent();
    if (!parent) return;
    const engine::Vec3 own = transform().eulerAngles(), theirs = parent->eulerAngles();
    // Own angles (20, 0, 0) under a parent at (5, 90, 10) become (20, 90, 10): the pitch stays the
    // camera's own.
    transform().setEulerAngles(engine::Vec3(own.x, theirs.y, theirs.z));
}

}  // namespace game
