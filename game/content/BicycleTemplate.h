#pragma once
// One bicycle as the designers author it in content/bicycles/: its garage entry, the tuning of its
// controller and crash check, its rigid bodies, the frame geometry its model is built from, and its
// colours. Plain data: set-up code reads it (e.g. `controller.isPremium`) before any copy exists.
//
// Coordinates are the bicycle's own, in metres: origin on the ground midway between the two tyre
// contact points, +X right, +Y up, +Z forward. The frame body's mass includes the rider's.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"

namespace game {

struct BicycleTemplate {
    static constexpr int kBicycleCount = 18;

    // Garage price: in gems when `isGems`, else in coins.
    struct Price {
        bool isGems = false;
        int prizeAmount = 0;
    };

    // Garage bars, 0..100.
    struct Ratings {
        int speed = 0;
        int grip = 0;
        int jump = 0;
    };

    // x = static friction, y = dynamic friction of the wheel's physics material.
    struct WheelFriction {
        engine::Vec2 fFriction{0};
        engine::Vec2 rFriction{0};
    };

    struct PedalAdjustment {
        float crankRadius = 0;
        engine::Vec3 lPedalOffset{0};
        engine::Vec3 rPedalOffset{0};
        float pedalingSpeed = 0;
    };

    struct AirTime {
        bool freestyle = false;
        float airTimeRotationSensitivity = 0;
        float heightThreshold = 0;
        float groundSnapSensitivity = 0;
    };

    // `recordingState` holds a value of the recorder's state: 0 do nothing, 1 record.
    struct WayPoints {
        int recordingState = 0;
        int frameIncrement = 1;
    };

    // The values authored on the template's `BicycleController`, under its field names.
    struct Controller {
        bool isFatBike = false;
        bool isMountainBike = false;
        bool isOffroadBike = false;
        bool isPennyFarthing = false;
        bool isPremium = false;
        engine::AnimationCurve accelerationCurve;  // push of the frame (N) over the acceleration axis -1..1
        engine::AnimationCurve steerAngle;         // degrees per unit of steer over speed (m/s)
        float axisAngle = 0;
        engine::AnimationCurve leanCurve;  // degrees over the lean axis -1..1
        float torque = 0;                  // N m on the rear wheel
        float topSpeed = 0;                // m/s
        float relaxedSpeed = 0;
        float reversingSpeed = 0;
        engine::Vec3 centerOfMassOffset{0};
        float oscillationAmount = 0;
        float oscillationAffectSteerRatio = 0;
        WheelFriction wheelFrictionSettings;
        PedalAdjustment pedalAdjustments;
        bool groundConformity = false;
        bool inelasticCollision = false;
        bool wheelieInput = false;
        bool wheelieToggle = false;
        float bunnyHopStrength = 0;  // m/s of velocity change for a full hop
        WayPoints wayPointSystem;
        AirTime airTimeSettings;
        std::string pedalingclip;
        std::string notPedalingclip;
    };

    // The values authored on the template's crash check.
    struct Status {
        float impactThreshold = 0;  // m/s of relative speed
    };

    // The template's suspension; a spring of 0 means that end has none.
    struct Suspension {
        bool enable = false;
        float frontSpring = 0;
        float frontDamper = 0;
        float rearSpring = 0;
        float rearDamper = 0;
        std::optional<engine::Vec3> rearPivot;  // swing-arm pivot, present when there is a rear spring
    };

    struct FrameBody {
        float mass = 0;  // kg, rider included
        float drag = 0;
        engine::Vec3 colliderCenter{0};  // also the centre of mass in stunt mode
        engine::Vec3 colliderSize{0};
    };

    // A physics wheel: a sphere body jointed to the frame at `position`, free to spin about X.
    struct WheelBody {
        engine::Vec3 position{0};
        float radius = 0;
        float mass = 0;
        float angularDrag = 0;
        float bounciness = 0;
    };

    struct Bodies {
        FrameBody frame;
        WheelBody frontWheel;
        WheelBody rearWheel;
    };

    struct Tube {
        std::string name;
        engine::Vec3 from{0};
        engine::Vec3 to{0};
        float radius = 0;
    };

    // The fork turns about the line from `steerTop` through `crown`; its legs run from the crown,
    // `legSpacing` apart, to the front wheel's centre.
    struct Fork {
        engine::Vec3 steerTop{0};
        engine::Vec3 crown{0};
        float legSpacing = 0;
        float legRadius = 0;
    };

    // The bar turns about `pivot` on the steering line; `rise` and `sweep` move the grip ends up
    // and back from the bar's centre.
    struct Handlebar {
        engine::Vec3 pivot{0};
        engine::Vec3 centre{0};
        float width = 0;
        float tubeRadius = 0;
        float gripLength = 0;
        float gripRadius = 0;
        float rise = 0;
        float sweep = 0;
    };

    // `position` is the top of the saddle, `postBase` where the seat post enters the frame.
    struct Saddle {
        engine::Vec3 position{0};
        engine::Vec3 postBase{0};
        float length = 0;
        float width = 0;
        float thickness = 0;
        float postRadius = 0;
    };

    // `radius` is the outside of the tyre.
    struct Wheel {
        engine::Vec3 centre{0};
        float radius = 0;
        float tyreWidth = 0;
        float tyreThickness = 0;
        float hubRadius = 0;
        int spokeCount = 0;
    };

    struct Crank {
        engine::Vec3 axle{0};
        float length = 0;
    };

    struct Pedal {
        float length = 0;
        float width = 0;
        float thickness = 0;
    };

    // A chain ring on the crank or a sprocket on the rear hub.
    struct Gear {
        float radius = 0;
        int teeth = 0;
    };

    struct Geometry {
        float wheelbase = 0;
        std::vector<Tube> tubes;
        Fork fork;
        Handlebar handlebar;
        Saddle saddle;
        Wheel frontWheel;
        Wheel rearWheel;
        Crank crank;
        Pedal pedal;
        std::optional<Gear> fGear;  // a direct-drive bicycle has neither gear
        std::optional<Gear> rGear;
    };

    struct Colours {
        engine::Color frame;
        engine::Color accent;
        engine::Color tyre;
        engine::Color rim;
        engine::Color saddle;
    };

    int index = 0;
    std::string name;
    std::string description;
    Price price;
    Ratings ratings;
    Controller controller;
    Status status;
    Suspension suspension;
    Bodies bodies;
    Geometry geometry;
    Colours colours;
    std::string sourceFile;  // where it was read from, for messages

    // The garage type of a bicycle index: 0 for 0-4, 1 for 5-9, 2 for 10-14, 3 from 15 on.
    static int TypeOfIndex(int bicycleIndex);
    int typeIndex() const { return TypeOfIndex(index); }
};

}  // namespace game
