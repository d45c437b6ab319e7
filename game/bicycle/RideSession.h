#pragma once
// What the race and the training ground offer the follow camera and the bicycles: the player's
// bicycle, the camera that follows it, and whether the race's start presentation is over. The race
// controller and the training controller derive from it and publish themselves in `Race` /
// `Training` when created, so that the camera can tell a race from the training ground and find the
// player's bicycle, and a bicycle can wait for the start, without knowing the rest of either scene.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/bicycle/RagdollTemplate.h"

namespace game {

class RideSession : public engine::Component {
public:
    static inline engine::Ref<RideSession> Race;
    static inline engine::Ref<RideSession> Training;

    engine::Ref<engine::GameObject> CurrentBicycle;
    engine::Ref<engine::GameObject> TPCamera;
    // The riders' ragdoll templates, by rider index, and the race's heads-up display (none in the
    // training ground), for the player's crash check.
    std::vector<RagdollTemplate> DummyRagdolls;
    engine::Ref<engine::Component> HUD;

    // Until a race's start presentation is over, its keyboard input, its computer riders and its
    // bicycles' sound are held back; the training ground holds nothing.
    virtual bool StartPresentationOver() const { return true; }

    // A race is live and its start presentation is still running.
    static bool RaceStartHeld() { return Race && !Race->StartPresentationOver(); }
    // A race is live and its start presentation is over.
    static bool RaceStarted() { return Race && Race->StartPresentationOver(); }
};

}  // namespace game
