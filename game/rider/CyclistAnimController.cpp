/*
 * Drives one rider's animator and foot constraints from the bicycle's motion, and swaps the rider
 * with the standing figure. `start` finds the controller, crash check, rig and animator that
 * `update` relies on. `update` handles the swap key first, then feeds the animator, and finally
 * compares the current clip's name with the last one to start a foot blend. The blends are
 * routines that advance once a frame and share one weight curve.
 */
#include "game/rider/CyclistAnimController.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/RigConstraint.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleStatus.h"

namespace game {

namespace {

using engine::GameObject;
using engine::Vec3;

const engine::Input& Keys() { return engine::Engine::current().service<engine::Input>(); }

}  // namespace

// Reuses a layer already named "Head"; otherwise it names the first unnamed one from 8 up. Once
// named, later calls find the same number, so the riders agree on it.
int CyclistAnimController::HeadLayer() {
    int layer = engine::Layers::nameToLayer("Head");
    for (int l = 8; layer < 0 && l < engine::Layers::kCount; ++l)
        if (engine::Layers::layerToName(l).empty()) {
            engine::Layers::setName(l, "Head");
            layer = l;
        }
    return layer;
}

// The curve is stretched by 1.1 and lowered by 0.05, then clamped, which leaves a short flat part
// at both ends. With offset 0, t1 = 0.5 gives 0.55 - 0.05 = 0.5; with offset 1, t1 = 0.25 gives
// 0.825 - 0.05 = 0.775. A last step slightly past 1, such as 1.02, still ends on exactly 1 or 0.
float CyclistAnimController::BlendWeight(int offset, float t1) {
    return std::clamp(std::min(std::abs(float(offset) - t1), 1.0f) * 1.1f - 0.05f, 0.0f, 1.0f);
}

void CyclistAnimController::SetWeight(GameObject* constraintObject, float weight) {
    if (!constraintObject) return;
    if (auto* c = constraintObject->getComponent<engine::RigConstraint>()) c->setWeight(weight);
}

float CyclistAnimController::Weight(GameObject* constraintObject) {
    auto* c = constraintObject ? constraintObject->getComponent<engine::RigConstraint>() : nullptr;
    return c ? c->weight() : 0.0f;
}

// Turns the velocity into the body's own axes and takes z, so rolling backwards is negative.
// Without a controller or body it is 0.
float CyclistAnimController::ForwardSpeed() const {
    if (!bicycleController || !bicycleController->rb) return 0;
    const engine::Rigidbody& body = *bicycleController->rb;
    return body.transform().inverseTransformDirection(body.velocity()).z;
}

// Half a unit to the model's left and 0.1 ahead, measured from the root's position. It reads
// `cyclist` unchecked, so callers test that first.
Vec3 CyclistAnimController::StandingPlace() const {
    engine::Transform& model = cyclist->transform();
    const engine::Transform& bicycle = model.root();
    return bicycle.position() - 0.5f * model.right() + 0.1f * model.forward();
}

void CyclistAnimController::start() {
    bicycleController = gameObject().getComponentInParent<BicycleController>();
    bicycleStatus = GameObject::findObjectOfType<BicycleStatus>();
    if (hipIK && hipIK->transform().parent())
        rig = hipIK->transform().parent()->gameObject().getComponent<engine::Rig>();
    if (bicycleStatus) {
        onOffBike = bicycleStatus->onBike;
        if (cyclist) cyclist->setActive(bicycleStatus->onBike);
        if (externalCharacter) externalCharacter->setActive(!bicycleStatus->onBike);
    }
    anim = gameObject().getComponent<engine::Animator>();
    // These constraints start without influence; the right foot and the idle left foot keep the
    // weights they were built with.
    for (GameObject* c : {leftFootIK, chestIK, hipIK, headIK}) SetWeight(c, 0);
    cyclist = &gameObject();
    const engine::Transform* above = transform().parent();
    if (!above || !bicycleController) return;
    const GameObject& bicycle = above->gameObject();
    if (bicycle.compareTag("AI1")) bicycleController->AI1CharacterIndex = CharacterIndex;
    if (bicycle.compareTag("AI2")) bicycleController->AI2CharacterIndex = CharacterIndex;
    // Only the player's rider collects head and torso objects. Names its body lacks are skipped,
    // so riders without glasses or headwear need no special case.
    if (bicycle.compareTag("Player") && transform().childCount() > 0) {
        const engine::Transform& body = *transform().child(0);
        for (const char* name : {"EyeLeft", "EyeRight", "Wolf3D_Head", "Wolf3D_Outfit_Top", "Wolf3D_Teeth"})
            if (engine::Transform* t = body.find(name)) UpperBody.push_back(&t->gameObject());
        for (const char* name : {"Wolf3D_Facewear", "Wolf3D_Glasses", "Wolf3D_Hair", "Wolf3D_Headwear"})
            if (engine::Transform* t = body.find(name)) UpperBody.push_back(&t->gameObject());
    }
    const int head = HeadLayer();
    for (GameObject* g : UpperBody) g->setLayer(head);
}

void CyclistAnimController::update() {
    const float dt = engine::Engine::current().time().deltaTime();
    if (cyclist && externalCharacter) {
        // The speed test is signed, so rolling backwards passes too. Comparing `waitTime` with
        // exactly 0 works because the clamp further down ends on 0.
        if (Keys().getKeyDown(engine::Key::Return) && ForwardSpeed() <= 0.1f && waitTime == 0 && bicycleStatus) {
            // Blocks another swap for 1.5 s, longer than the blend of about 1 s plus the 0.2 s
            // pause in `AdjustRigWeight`, so two swaps do not overlap.
            waitTime = 1.5f;
            externalCharacter->transform().setPosition(StandingPlace());
            bicycleStatus->onBike = !bicycleStatus->onBike;
            if (bicycleStatus->onBike) {
                // `prevLocalPosX` still holds the figure's side from the previous frame, before it
                // was moved above; a negative x picks "OnBike", otherwise the flipped clip plays.
                if (anim) anim->play(prevLocalPosX < 0 ? "OnBike" : "OnBikeFlipped");
                startRoutine(AdjustRigWeight(0));
            } else {
                if (anim) anim->play("OffBike");
                startRoutine(AdjustRigWeight(1));
            }
        }
        prevLocalPosX = externalCharacter->transform().localPosition().x;
    }
    waitTime = std::clamp(waitTime - dt, 0.0f, 1.5f);
    if (bicycleController && bicycleController->rb) speed = ForwardSpeed();
    if (bicycleController) isAirborne = bicycleController->isAirborne;
    if (anim) {
        anim->setFloat("Speed", speed);
        anim->setBool("isAirborne", isAirborne);
    }
    const bool airborne = bicycleController && bicycleController->isAirborne;
    if (bicycleStatus) {
        // While the rider is thrown off, clip tracking stops until R brings the model back.
        if (bicycleStatus->dislodged) {
            if (Keys().getKeyDown(engine::Key::R)) {
                if (cyclist) cyclist->setActive(true);
                bicycleStatus->dislodged = false;
            }
            return;
        }
        // `clipInfoLast` is left alone in the air and off the bicycle, so a clip change made
        // meanwhile is noticed afterwards.
        if (airborne || !bicycleStatus->onBike) return;
    } else if (airborne) {
        return;
    }
    if (!anim) return;
    static thread_local std::vector<engine::Animator::ClipInfo> clips;
    anim->getCurrentClips(0, clips);
    if (clips.empty()) return;
    clipInfoCurrent = clips.front().clip->name();
    // The last name is stored only after these tests, so a change starts its blend once. Moving
    // off raises the pedal weight, and coming back to "Idle" lowers it; the reverse clips move the
    // idle foot's weight alone.
    if (clipInfoCurrent == "IdleToStart" && clipInfoLast == "Idle") startRoutine(LeftFootIK(0));
    if (clipInfoCurrent == "Idle" && clipInfoLast == "IdleToStart") startRoutine(LeftFootIK(1));
    if (clipInfoCurrent == "Idle" && clipInfoLast == "Reverse") startRoutine(LeftFootIdleIK(0));
    if (clipInfoCurrent == "Reverse" && clipInfoLast == "Idle") startRoutine(LeftFootIdleIK(1));
    clipInfoLast = clipInfoCurrent;
}

engine::Routine CyclistAnimController::LeftFootIK(int offset) {
    float t1 = 0;
    do {
        // Adds the fixed step once per rendered frame, so the length is a number of frames: a step
        // of 0.02 takes about 50, whatever the frame rate.
        t1 += engine::Engine::current().time().fixedDeltaTime();
        SetWeight(leftFootIK, BlendWeight(offset, t1));
        // Keeps the two left foot weights adding up to 1, so the foot passes from one target to
        // the other.
        SetWeight(leftFootIdleIK, 1 - Weight(leftFootIK));
        co_await engine::NextFrame{};
    } while (t1 <= 1);
}

engine::Routine CyclistAnimController::LeftFootIdleIK(int offset) {
    float t1 = 0;
    do {
        t1 += engine::Engine::current().time().fixedDeltaTime();
        SetWeight(leftFootIdleIK, BlendWeight(offset, t1));
        co_await engine::NextFrame{};
    } while (t1 <= 1);
}

engine::Routine CyclistAnimController::AdjustRigWeight(int offset) {
    // Both directions let the left foot off the pedal, alongside the rig blend.
    startRoutine(LeftFootIK(1));
    // Getting on shows the rider before the rig weight rises, so the blend is seen on the model;
    // getting off hides it only after the weight has fallen.
    if (offset == 0) {
        if (cyclist) cyclist->setActive(true);
        if (externalCharacter) externalCharacter->setActive(false);
    }
    float t1 = 0;
    do {
        t1 += engine::Engine::current().time().deltaTime();
        if (rig) rig->setWeight(BlendWeight(offset, t1));
        co_await engine::NextFrame{};
    } while (t1 <= 1);
    if (offset == 1) {
        co_await engine::WaitForSeconds{0.2f};
        if (cyclist) cyclist->setActive(false);
        if (externalCharacter && cyclist) {
            externalCharacter->setActive(true);
            engine::Transform& figure = externalCharacter->transform();
            // The place is worked out again because the bicycle may have moved during the blend.
            figure.setPosition(StandingPlace());
            const Vec3 own = figure.eulerAngles();
            // Turns the figure 80 degrees from the bicycle's heading, so 90 becomes 170, and keeps
            // its other two angles.
            figure.setEulerAngles(Vec3(own.x, cyclist->transform().root().eulerAngles().y + 80, own.z));
        }
    }
}

}  // namespace game
