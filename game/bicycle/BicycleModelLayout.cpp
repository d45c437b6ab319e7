#include "game/bicycle/BicycleModelLayout.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace game {

using engine::Mat4;
using engine::Quat;
using engine::Vec3;

namespace {

// A pose seen from inside its parent, given both in bicycle coordinates.
BicycleModelLayout::Pose Relative(const Mat4& parentToBicycle, const Quat& parentRotation, const Vec3& position,
                                  const Quat& rotation) {
    BicycleModelLayout::Pose p;
    p.position = Vec3(glm::inverse(parentToBicycle) * engine::Vec4(position, 1));
    p.rotation = glm::inverse(parentRotation) * rotation;
    return p;
}

}  // namespace

Mat4 BicycleModelLayout::Pose::matrix() const { return glm::translate(Mat4(1), position) * glm::mat4_cast(rotation); }

BicycleModelLayout BicycleModelLayout::Of(const BicycleTemplate& bicycle) {
    const BicycleTemplate::Geometry& g = bicycle.geometry;
    const auto& pedals = bicycle.controller.pedalAdjustments;
    BicycleModelLayout l;

    // The steering axis runs up the head tube, from the fork crown to the top of the steerer.
    Vec3 axis = g.fork.steerTop - g.fork.crown;
    axis = glm::length(axis) > 1e-4f ? glm::normalize(axis) : Vec3(0, 1, 0);
    l.steerer.position = (g.fork.steerTop + g.fork.crown) * 0.5f;
    l.steerer.rotation = engine::rotation::fromToRotation(Vec3(0, 1, 0), axis);
    const Mat4 steererToBicycle = l.steerer.matrix();

    l.fork = Pose{};
    l.forkToBicycle = steererToBicycle;
    // Level with the bicycle, so the wheel stands upright before the first step poses it.
    l.frontWheel = Relative(l.forkToBicycle, l.steerer.rotation, g.frontWheel.centre, Quat(1, 0, 0, 0));
    l.frontWheelToBicycle = l.forkToBicycle * l.frontWheel.matrix();
    l.handles = Relative(steererToBicycle, l.steerer.rotation, g.handlebar.pivot, l.steerer.rotation);
    l.handlesToBicycle = steererToBicycle * l.handles.matrix();

    l.rearWheel.position = g.rearWheel.centre;

    l.directDrive = !g.fGear && glm::length(g.crank.axle - g.frontWheel.centre) < 0.05f;
    if (l.directDrive) {
        l.crankAxle = Relative(l.forkToBicycle, l.steerer.rotation, g.crank.axle, Quat(1, 0, 0, 0));
        l.crankAxleToBicycle = l.forkToBicycle * l.crankAxle.matrix();
    } else {
        l.crankAxle.position = g.crank.axle;
        l.crankAxleToBicycle = l.crankAxle.matrix();
    }
    const float r = pedals.crankRadius;
    l.lPedal = Vec3(pedals.lPedalOffset.x, -r + pedals.lPedalOffset.y, pedals.lPedalOffset.z);
    l.rPedal = Vec3(pedals.rPedalOffset.x, r + pedals.rPedalOffset.y, pedals.rPedalOffset.z);
    // The arm ends just inside the pedal body; the chain ring just inside the right arm.
    const float pedalX = std::min(-pedals.lPedalOffset.x, pedals.rPedalOffset.x);
    l.crankArmX = std::max(pedalX - g.pedal.length * 0.5f - 0.008f, 0.05f);
    l.chainRingX = std::max(l.crankArmX - 0.016f, 0.03f);
    l.sprocketX = l.chainRingX;
    return l;
}

}  // namespace game
