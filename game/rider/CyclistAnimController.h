#pragma once
// On every rider model: feeds the animator with the bicycle's signed forward speed ("Speed") and
// airborne state ("isAirborne"), blends the left foot between the pedal and the ground as the
// animator moves between its idle, start and reverse clips, tells a computer rider's controller
// which rider it carries, puts the player's head objects on the "Head" render layer (so a camera
// at the rider's eyes can leave them out), and with Return beside a nearly stopped bicycle swaps
// the rider for a standing figure (and back), the crash check putting the bicycle on its stand.
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/Rig.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace game {

class BicycleController;
class BicycleStatus;

class CyclistAnimController : public engine::Component {
public:
    BicycleController* bicycleController = nullptr;
    engine::Animator* anim = nullptr;
    std::string clipInfoCurrent;
    std::string clipInfoLast;
    float speed = 0;
    bool isAirborne = false;
    engine::GameObject* hipIK = nullptr;
    engine::GameObject* chestIK = nullptr;
    engine::GameObject* leftFootIK = nullptr;
    engine::GameObject* leftFootIdleIK = nullptr;
    engine::GameObject* rightFootIK = nullptr;
    engine::GameObject* headIK = nullptr;
    engine::Ref<BicycleStatus> bicycleStatus;  // the scene's crash check; it may be taken away
    engine::Rig* rig = nullptr;
    bool onOffBike = false;
    engine::GameObject* cyclist = nullptr;
    engine::GameObject* externalCharacter = nullptr;
    float waitTime = 0;
    float prevLocalPosX = 0;
    int32_t CharacterIndex = 0;
    std::vector<engine::GameObject*> UpperBody;
    engine::GameObject* TempBODY = nullptr;

    // The number of the render layer named "Head", naming a free layer so when none is.
    static int HeadLayer();

    void start() override;
    void update() override;

    engine::Routine LeftFootIK(int offset);
    engine::Routine LeftFootIdleIK(int offset);
    engine::Routine AdjustRigWeight(int offset);

    // The blend rule of the three routines: with offset 0 it rises from 0 to 1 as t1 goes from
    // about 0.045 to 0.955; with offset 1 it falls the same way.
    static float BlendWeight(int offset, float t1);

private:
    float ForwardSpeed() const;
    engine::Vec3 StandingPlace() const;
    static void SetWeight(engine::GameObject* constraintObject, float weight);
    static float Weight(engine::GameObject* constraintObject);
};

}  // namespace game
