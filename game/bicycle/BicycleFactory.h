#pragma once
// Makes a ridable bicycle from its template: the frame body with its box collider, pedalling
// audio source, controller with its speed meter and pedalling sound, and crash check; two wheel
// bodies on axle joints (when asked, on a sprung bicycle through a sliding fork link and a rear
// swing arm under a SuspensionManager); and, unless asked not to, the visual model posed by the controller.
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
    // The sprung fork and swing arm of a template with suspension. Off until sprung bicycles ride
    // as the rigid ones do: today they creep when left standing and lose some top speed.
    bool withSuspension = false;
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
// The suspension's links, on bicycles whose template has that end sprung.
inline constexpr const char* kFrontSuspension = "fSuspension";
inline constexpr const char* kRearSuspension = "rSuspension";
inline constexpr float kSuspensionLinkMass = 1;

}  // namespace BicycleFactory

}  // namespace game
