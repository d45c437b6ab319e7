/*
 * Builds the rider's animator controller in code instead of loading it. `Posture` makes the clips
 * that differ only in a few angles, and `Make` adds the arm movements, registers the states and
 * links them through the "Speed" and "isAirborne" parameters. `Controller` makes the result once
 * and hands the same read-only object to every caller.
 */
#include "game/rider/RiderClips.h"

#include <utility>

namespace game {

namespace {

using engine::AnimationClip;
using engine::AnimatorController;
using engine::rotation::euler;
using Mode = AnimatorController::Mode;

// A clip that holds the spine and head pitch (degrees, forward positive) with a small sway.
std::shared_ptr<AnimationClip> Posture(const char* name, float length, bool loop, float spine, float head, float sway,
                                       float look = 0) {
    auto clip = std::make_shared<AnimationClip>(name, length, loop);
    // The first and last keys are equal, so a looping clip repeats without a jump; the sway peaks
    // the other way at half length.
    clip->addRotation("Spine", 0, euler(spine, 0, -sway))
        .addRotation("Spine", length * 0.5f, euler(spine, 0, sway))
        .addRotation("Spine", length, euler(spine, 0, -sway));
    // The neck takes 40% and the head 60% of the angle, with the sign turned against the spine's.
    // In "Pedalling" the spine pitches 24, the neck -8 and the head -12, leaving the face about 4
    // degrees forward.
    clip->addRotation("Neck", 0, euler(-head * 0.4f, look * 0.4f, 0))
        .addRotation("Neck", length, euler(-head * 0.4f, look * 0.4f, 0));
    clip->addRotation("Head", 0, euler(-head * 0.6f, look * 0.6f, 0))
        .addRotation("Head", length, euler(-head * 0.6f, look * 0.6f, 0));
    return clip;
}

std::shared_ptr<AnimatorController> Make() {
    auto c = std::make_shared<AnimatorController>();
    c->floats["Speed"] = 0;
    c->bools["isAirborne"] = false;
    auto idle = Posture("Idle", 2.0f, true, 10, 8, 1);
    auto start = Posture("IdleToStart", 0.5f, false, 22, 18, 0);
    auto pedal = Posture("Pedalling", 1.0f, true, 24, 20, 3);
    auto reverse = Posture("Reverse", 1.2f, true, 16, 10, 1, 25);
    auto air = Posture("Airborne", 1.0f, true, 34, 28, 0);
    auto stand = std::make_shared<AnimationClip>("Standing", 2.0f, true);
    stand->addRotation("LeftArm", 0, euler(0, 0, -6))
        .addRotation("LeftArm", 1, euler(0, 0, -8))
        .addRotation("LeftArm", 2, euler(0, 0, -6));
    stand->addRotation("RightArm", 0, euler(0, 0, 6))
        .addRotation("RightArm", 1, euler(0, 0, 8))
        .addRotation("RightArm", 2, euler(0, 0, 6));

    // The finish: arms thrown up, sitting tall and looking up for a win; slumped, head down, else.
    auto cheer = Posture("Cheering", 0.8f, true, -6, -14, 0);
    // `side` mirrors the roll, so at time 0 the left arm gets -20 and the right arm 20 while both
    // share the same pitch.
    for (const auto& [arm, side] : {std::pair{"LeftArm", -1.0f}, std::pair{"RightArm", 1.0f}})
        cheer->addRotation(arm, 0, euler(-150, 0, side * 20))
            .addRotation(arm, 0.4f, euler(-170, 0, side * 10))
            .addRotation(arm, 0.8f, euler(-150, 0, side * 20));
    auto defeat = Posture("Defeat", 3.0f, true, 36, 34, 2);
    c->addState(0, "Idle", idle);
    c->addState(0, "IdleToStart", start);
    c->addState(0, "Pedalling", pedal);
    c->addState(0, "Reverse", reverse);
    c->addState(0, "Airborne", air);
    // Both mounted states reuse the idle clip but stay separate states, since they leave for
    // "Idle" by exit time while "Idle" itself waits for speed.
    c->addState(0, "OnBike", idle);
    c->addState(0, "OnBikeFlipped", idle);
    c->addState(0, "OffBike", stand);
    // After the others: the first state is where the animator starts.
    c->addState(0, "Cheering", cheer);
    c->addState(0, "Defeat", defeat);

    // No transition here leads to "OnBike", "OnBikeFlipped", "OffBike", "Cheering" or "Defeat", so
    // those states must be entered by name from code.
    c->addTransition(0, "", "Airborne", 0.2f).conditions = {{"isAirborne", Mode::If, 0}};
    c->addTransition(0, "Airborne", "Pedalling", 0.2f).conditions = {{"isAirborne", Mode::IfNot, 0}};
    // The thresholds for entering and leaving differ, so that a speed hovering near one value does
    // not flip the states. At 0.15 an idle rider stays idle and a pedalling one keeps pedalling;
    // "Reverse" likewise begins below -0.2 and ends above -0.1.
    c->addTransition(0, "Idle", "IdleToStart", 0.15f).conditions = {{"Speed", Mode::Greater, 0.2f}};
    c->addTransition(0, "Idle", "Reverse", 0.2f).conditions = {{"Speed", Mode::Less, -0.2f}};
    auto& started = c->addTransition(0, "IdleToStart", "Pedalling", 0.15f);
    // There is no speed condition, so a rider who slows down during the start still goes on to
    // "Pedalling" and returns to "Idle" from there.
    started.hasExitTime = true;
    auto& stopped = c->addTransition(0, "Pedalling", "Idle", 0.3f);
    stopped.conditions = {{"Speed", Mode::Less, 0.1f}, {"Speed", Mode::Greater, -0.1f}};
    c->addTransition(0, "Pedalling", "Reverse", 0.2f).conditions = {{"Speed", Mode::Less, -0.2f}};
    c->addTransition(0, "Reverse", "Idle", 0.2f).conditions = {{"Speed", Mode::Greater, -0.1f}};
    for (const char* mounted : {"OnBike", "OnBikeFlipped"})
        c->addTransition(0, mounted, "Idle", 0.2f).hasExitTime = true;
    return c;
}

}  // namespace

std::shared_ptr<const AnimatorController> RiderClips::Controller() {
    static const std::shared_ptr<const AnimatorController> controller = Make();
    return controller;
}

}  // namespace game
