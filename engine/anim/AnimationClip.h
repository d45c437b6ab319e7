#pragma once
// Keyframed local rotations and positions of named bones over a length of seconds. Keys are
// interpolated linearly (rotations along the shorter arc); a looping clip wraps its time, another
// holds its last pose.
//   auto clip = std::make_shared<AnimationClip>("Idle", 2.0f, true);
//   clip->addRotation("Spine", 0, q0).addRotation("Spine", 1, q1).addRotation("Spine", 2, q0);
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Skeleton;

// The local pose of one bone.
struct BonePose {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
};

// The local poses of all bones of a skeleton, by bone index.
using Pose = std::vector<BonePose>;

// `out` = `a` blended toward `b` by `t` (0..1); all three the same size (`out` may be `a`).
void BlendPoses(const Pose& a, const Pose& b, float t, Pose& out);
// Every bone's bind pose.
void BindPose(const Skeleton& skeleton, Pose& out);

class AnimationClip {
public:
    struct RotationKey {
        float time;
        Quat value;
    };
    struct PositionKey {
        float time;
        Vec3 value;
    };
    struct Track {
        std::string bone;
        std::vector<RotationKey> rotations;  // by time
        std::vector<PositionKey> positions;  // by time; empty keeps the bone's position
    };

    AnimationClip(std::string name, float length, bool loop) : name_(std::move(name)), length_(length), loop_(loop) {}

    const std::string& name() const { return name_; }
    float length() const { return length_; }
    bool loop() const { return loop_; }
    const std::vector<Track>& tracks() const { return tracks_; }

    // Keys may be added in any order.
    AnimationClip& addRotation(std::string_view bone, float time, const Quat& value);
    AnimationClip& addPosition(std::string_view bone, float time, const Vec3& value);

    // The bone index of each track in `skeleton` (-1 for a bone it lacks), for `sample`.
    std::vector<int> bind(const Skeleton& skeleton) const;
    // Writes the tracked bones of `pose` at `time` seconds; the others keep what they had.
    void sample(float time, const std::vector<int>& binding, Pose& pose) const;

private:
    Track& track(std::string_view bone);
    float localTime(float time) const;

    std::string name_;
    float length_;
    bool loop_;
    std::vector<Track> tracks_;
};

}  // namespace engine
