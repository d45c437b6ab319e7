// Steering on flat ground: a short tap of the steering key turns a bicycle, and once the key is let
// go the turn stops, for every bicycle at a low, a middle and its top speed.
//
// Set BIKESTUNT_STEER_LOG to print each ride's figures, and to a list of bicycle indices (e.g.
// "0,8,15,17") to print each step of their rides as well: heading, yaw rate, the steer axis, the
// front wheel's turn against the frame, the sideways speed of each wheel and the drive force.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RideFixture.h"
#include "engine/core/Mathf.h"
#include "engine/physics/Rigidbody.h"
#include "game/bicycle/RideInput.h"

using engine::Vec3;
using game::BicycleController;
using test::RideWorld;

namespace {

constexpr float kTapSeconds = 0.4f;
constexpr float kSettleSeconds = 1.0f;
constexpr float kWatch = 4.0f;     // seconds after the release over which the turn is summed
constexpr float kRateSpan = 2.0f;  // seconds over which a heading rate is taken
constexpr float kTopSpeed = -1;    // as a target speed: the bicycle's own top speed

// Compass heading of the frame's forward axis, degrees, positive to the right.
float Heading(const BicycleController& b) {
    const Vec3 f = b.transform().forward();
    return std::atan2(f.x, f.z) * engine::Mathf::Rad2Deg;
}

float Wrap180(float degrees) { return degrees - 360.0f * std::round(degrees / 360.0f); }

float Seconds(int steps) { return float(steps) * float(RideWorld::kFrame); }

bool LogWanted(int index) {
    const char* list = std::getenv("BIKESTUNT_STEER_LOG");
    if (!list) return false;
    std::stringstream in(list);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty() && std::atoi(item.c_str()) == index) return true;
    return false;
}

// Holds forward from the start; once the bicycle is up to its target speed it steers full right
// for a tap's length and lets go. The steer axis is set outright, so that what the bicycle turns
// after the release is its own doing; the lean axis follows the key as the keyboard moves it.
class SteerTap : public game::RideInput {
public:
    enum class Phase { RunUp, Held, Released };

    SteerTap(float targetSpeed, bool log) : target_(targetSpeed), log_(log) {}

    void StepStart(BicycleController& b) override {
        const float dt = RideWorld::kFrame;
        if (log_) Log(b);
        const float heading = Heading(b);
        turned_.push_back(turned_.empty() ? 0.0f : turned_.back() + Wrap180(heading - lastHeading_));
        lastHeading_ = heading;
        const int step = int(turned_.size()) - 1;
        const float speed = glm::length(b.rb->velocity());
        const float wanted = target_ == kTopSpeed ? 0.98f * b.topSpeed : target_;
        if (phase_ == Phase::RunUp && speed >= wanted) {
            phase_ = Phase::Held;
            pressed_ = step;
            speedAtPress_ = speed;
        }
        if (phase_ == Phase::Held && (step - pressed_) * dt >= kTapSeconds) {
            phase_ = Phase::Released;
            released_ = step;
        }
        const float key = phase_ == Phase::Held ? 1.0f : 0.0f;
        b.customSteerAxis = key;
        BicycleController::SmoothAxis(key, b.customLeanAxis, 1, 1, false, dt);
        BicycleController::SmoothAxis(1, b.customAccelerationAxis, 1, 1, false, dt);
        b.rawCustomAccelerationAxis = 1;
        b.bunnyHopInputState = 0;
    }

    bool Done() const { return phase_ == Phase::Released && Seconds(int(turned_.size()) - 1 - released_) >= kWatch; }

    float speedAtPress() const { return speedAtPress_; }
    float heldTurn() const { return turned_[size_t(released_)] - turned_[size_t(pressed_)]; }
    float afterTurn() const { return turned_.back() - turned_[size_t(released_)]; }
    // Seconds from the release until the heading rate, over a tenth of a second, first falls below
    // `rate` degrees a second.
    float FallTime(float rate) const {
        const int span = int(0.1f / RideWorld::kFrame + 0.5f);
        for (int i = released_; i + span < int(turned_.size()); ++i)
            if (std::abs(turned_[size_t(i + span)] - turned_[size_t(i)]) < rate * Seconds(span))
                return Seconds(i - released_);
        return Seconds(int(turned_.size()) - released_);
    }
    // Seconds from the release until the heading rate stays below `rate` degrees a second. Taken
    // over two seconds at a time, the rate sees past the pedalling sway, which swings the heading
    // a degree or two either way once a crank turn.
    float SettleTime(float rate) const {
        const int span = int(kRateSpan / RideWorld::kFrame + 0.5f);
        int last = released_;
        for (int i = released_; i + span < int(turned_.size()); ++i)
            if (std::abs(turned_[size_t(i + span)] - turned_[size_t(i)]) >= rate * kRateSpan) last = i + 1;
        return Seconds(last - released_);
    }

private:
    void Log(const BicycleController& b) const {
        const engine::Transform& frame = b.transform();
        const engine::Transform& front = b.fWheelRb->transform();
        // The wheel spins about its axle, so its turn is read from the axle.
        const Vec3 axle = front.right(), frameAxle = frame.right();
        const float frontTurn = Wrap180((std::atan2(-axle.z, axle.x) - std::atan2(-frameAxle.z, frameAxle.x)) *
                                        engine::Mathf::Rad2Deg);
        const float frontSide = glm::dot(b.fWheelRb->velocity(), front.right());
        const float rearSide = glm::dot(b.rWheelRb->velocity(), b.rWheelRb->transform().right());
        const float frameSide = glm::dot(b.rb->velocity(), frame.right());
        const bool driven = b.currentSpeed < b.currentTopSpeed && b.rawCustomAccelerationAxis > 0;
        const float drive = driven && !b.isAirborne ? b.accelerationCurve.Evaluate(b.customAccelerationAxis) : 0;
        std::printf(
            "step %4d %-8s speed %6.2f heading %8.2f yawRate %7.2f steer %5.2f lean %5.2f frontTurn %6.2f "
            "side f %6.3f r %6.3f frame %6.3f drive %6.1f osc %6.3f rollRate %7.1f roll %6.2f\n",
            int(turned_.size()),
            phase_ == Phase::RunUp  ? "run-up"
            : phase_ == Phase::Held ? "held"
                                    : "released",
            glm::length(b.rb->velocity()), Heading(b), b.rb->angularVelocity().y * engine::Mathf::Rad2Deg,
            b.customSteerAxis, b.customLeanAxis, frontTurn, frontSide, rearSide, frameSide, drive,
            b.oscillationSteerEffect, glm::dot(b.rb->angularVelocity(), frame.forward()) * engine::Mathf::Rad2Deg,
            Wrap180(frame.eulerAngles().z));
    }

    float target_;
    bool log_;
    Phase phase_ = Phase::RunUp;
    int pressed_ = 0, released_ = 0;
    float lastHeading_ = 0, speedAtPress_ = 0;
    std::vector<float> turned_;  // heading turned since the start, at the start of each step
};

std::string SpeedName(float speed) {
    return speed == kTopSpeed ? std::string("top speed") : std::to_string(int(speed)) + " m/s";
}

class SteeringTap : public ::testing::TestWithParam<float> {};

// A tap of 0.4 s turns the bicycle by a real angle; within a second of the release the heading
// stops changing, and what it turns after the release is at most a third of what it turned while
// the key was held.
TEST_P(SteeringTap, TheTurnStopsSoonAfterTheKeyIsLetGo) {
    const float target = GetParam();
    for (int index = 0; index < test::Catalog().count(); ++index) {
        RideWorld w;
        auto& bike = w.Spawn(index, {0, 0, -450});  // with its model: the crank it poses drives the sway
        auto rider = std::make_shared<SteerTap>(target, LogWanted(index));
        bike.SetRideInput(rider);
        for (int frame = 0; frame < 30 * 50 && !rider->Done(); ++frame) w.Frames(1);
        const std::string what = "bicycle " + std::to_string(index) + " at " + SpeedName(target);
        ASSERT_TRUE(rider->Done()) << what << ": never came up to speed";
        ASSERT_FALSE(bike.isAirborne) << what;
        const float held = rider->heldTurn(), after = rider->afterTurn();
        const float falls = rider->FallTime(2), settle = rider->SettleTime(2);
        if (std::getenv("BIKESTUNT_STEER_LOG"))
            std::printf(
                "%s: speed %.1f, held turn %.1f deg, after release %.1f deg, below 2 deg/s after %.2f s, "
                "stays below after %.2f s\n",
                what.c_str(), rider->speedAtPress(), held, after, falls, settle);
        EXPECT_GE(held, 5.0f) << what;
        EXPECT_LE(std::abs(after), held / 3) << what;
        EXPECT_LE(falls, kSettleSeconds) << what;
        EXPECT_LE(settle, kSettleSeconds) << what;
    }
}

INSTANTIATE_TEST_SUITE_P(Bicycle, SteeringTap, ::testing::Values(5.0f, 10.0f, kTopSpeed),
                         [](const ::testing::TestParamInfo<float>& param) {
                             return param.param == kTopSpeed ? std::string("TopSpeed")
                                                             : "At" + std::to_string(int(param.param));
                         });

}  // namespace
