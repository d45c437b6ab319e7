#pragma once
// Makes a ridable bicycle from its template: the frame body with its box collider, pedalling
// audio source, controller with its speed meter and pedalling sound, and crash check; two wheel
// bodies on axle joints (on a sprung bicycle, unless asked not to, a front axle that slides and a
// rear swing arm, under a SuspensionManager); and, unless asked not to, the visual model posed by
// the controller.
//
//   BicycleController& bike = BicycleFactory::Build(*catalog.Find(3), {0, 0, 0}, rotation::identity());
#include <string>

#include "engine/core/Math.h"
#include "game/content/BicycleTemplate.h"

namespace engine {
class GameObject;
}

namespace game {

class BicycleController;

namespace BicycleFactory {

struct Options {
    std::string name = "Bicycle";
    std::string tag = "Player";
    bool withModel = true;   // the visual parts; physics alone needs none
    bool withStatus = true;  // the crash check and the wedge watch of the player's bicycle
    // The suspension of a template that has one: a sprung fork, and a sprung rear swing arm where
    // the template has one too.
    bool withSuspension = true;
    // A template with a sprung rear is built sprung only with this as well, and rigid otherwise.
    // Off until a bicycle on its swing arm rides as a rigid one does: braked to a stop, it rolls
    // on by a few centimetres a second.
    bool withSwingArm = false;
};

// The bicycle stands with its origin (on the ground between the tyres) at `position`; it is
// created active, so its controller's creation step has run when this returns.
BicycleController& Build(const BicycleTemplate& bicycle, const engine::Vec3& position, const engine::Quat& rotation,
                         const Options& options);
inline BicycleController& Build(const BicycleTemplate& bicycle, const engine::Vec3& position,
                                const engine::Quat& rotation) {
    return Build(bicycle, position, rotation, Options{});
}

// Copies the template's tuning into a controller.
void ApplyTuning(const BicycleTemplate::Controller& tuning, BicycleController& controller);

inline constexpr const char* kFrontWheel = "fPhysicsWheel";
inline constexpr const char* kRearWheel = "rPhysicsWheel";
// The rear suspension's swing arm, on bicycles whose template has a sprung rear; a sprung fork
// slides in the front wheel's own axle joint.
inline constexpr const char* kRearSuspension = "rSuspension";
// Heavy enough for the solver to hold the rear wheel in place through the two joints in a row
// (frame to arm, arm to wheel): a light arm between the heavy frame and the wheel lets the wheel
// sink a centimetre or two under its load.
inline constexpr float kSuspensionLinkMass = 8;

}  // namespace BicycleFactory

}  // namespace game
