/*
 * The first function picks the speed meter's place and the camera's heights from the bicycle and
 * rider indices; the second computes a camera pose from the heights then in force. Call them in
 * that order, or the first frame is framed with the old heights. Both do without a follow camera
 * if none is given.
 */
#include "game/race/PlayerFraming.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/bicycle/BicycleController.h"
#include "game/camera/BicycleCamera.h"

namespace game::PlayerFraming {

using engine::Vec3;

engine::GameObject* PlaceSpeedMeterAndCamera(const SpeedMeterMaker& makeMeter, BicycleController& bicycle,
                                             engine::GameObject* followCamera, int bicycleIndex, int riderIndex) {
    engine::GameObject* meter = nullptr;
    if (makeMeter) {
        meter = &makeMeter(bicycle);
        // The meter is parented before it is placed, because the positions below are relative to
        // the bicycle.
        meter->transform().setParent(&bicycle.transform(), true);
    }
    BicycleCamera* follow = followCamera ? followCamera->getComponent<BicycleCamera>() : nullptr;
    const auto place = [&](const Vec3& at, float lookAtHeight, float height) {
        if (meter) meter->transform().setLocalPosition(at);
        if (!follow) return;
        follow->lookAtHeight = lookAtHeight;
        if (height > 0) follow->height = height;
    };
    constexpr float kKeepHeight = 0;
    const int i = bicycleIndex;
    // Bicycle 1 must be tested before the range 0 to 4, which also contains it.
    if (i == 1) place({0.25f, 0, -1}, 1.5f, kKeepHeight);
    else if (i >= 0 && i <= 4) place({0.25f, 0.5f, -1}, 1.5f, kKeepHeight);
    else if (i >= 5 && i <= 9) place({0.25f, 0.6f, -1}, 1.6f, 3);
    else if (i >= 10 && i <= 14) place({0.25f, 0.6f, -1}, 1.5f, kKeepHeight);
    else if (i >= 15) {
        // Rider 15 and riders above 16 match neither case, so the meter and camera keep their
        // settings.
        if (riderIndex == 16) place({7, 20, -25}, 1.5f, 3);
        else if (riderIndex <= 14) place({0.5f, 0.7f, -1}, 1.5f, 3);
    }
    return meter;
}

void PutCameraBehind(engine::GameObject* followCamera, BicycleController& bicycle) {
    BicycleCamera* follow = followCamera ? followCamera->getComponent<BicycleCamera>() : nullptr;
    if (!follow) return;
    const engine::Transform& bike = bicycle.transform();
    // The offset turns with the bicycle: at the origin, unrotated, a height of 2 and a distance of
    // 7 put the eye at (0, 2, -7).
    const Vec3 eye = bike.position() + bike.rotation() * Vec3(0, follow->height, -follow->distance);
    follow->transform().setPosition(eye);
    follow->transform().lookAt(bike.position() + Vec3(0, follow->lookAtHeight, 0));
    // Its distance eases in scaled time, which stands still while a start is held.
    follow->usedDistance = follow->distance;
}

}  // namespace game::PlayerFraming
