/*
 * Keeps the keys of each named bone in time order and turns a time in seconds into local poses.
 * bind() resolves the bone names to one index per track, and sample() walks tracks and indices
 * side by side, so tracks added after binding are not sampled until the clip is bound again.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Skeleton.h"

namespace engine {

namespace {

// Index of the last key at or before `t`, and the fraction of the way to the next.
template <class Key>
std::pair<size_t, float> locate(const std::vector<Key>& keys, float t) {
    // The two early returns leave upper_bound a time strictly between the first and last key, so i
    // + 1 exists whenever the fraction is above zero. Keys at 0, 1 and 2 with t = 1.25 give {1,
    // 0.25}. The list must not be empty.
    if (t <= keys.front().time) return {0, 0.0f};
    if (t >= keys.back().time) return {keys.size() - 1, 0.0f};
    const auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
    const size_t i = size_t(next - keys.begin()) - 1;
    const float span = keys[i + 1].time - keys[i].time;
    return {i, span > 0 ? (t - keys[i].time) / span : 0.0f};
}

template <class Key, class V>
void insertKey(std::vector<Key>& keys, float time, const V& value) {
    // Keeps the order that locate() needs for its binary search; a key at exactly the same time is
    // overwritten instead of duplicated.
    const auto at = std::lower_bound(keys.begin(), keys.end(), time, [](const Key& k, float v) { return k.time < v; });
    if (at != keys.end() && at->time == time) at->value = value;
    else keys.insert(at, Key{time, value});
}

}  // namespace

void BlendPoses(const Pose& a, const Pose& b, float t, Pose& out) {
    t = std::clamp(t, 0.0f, 1.0f);
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].position = a[i].position + (b[i].position - a[i].position) * t;
        out[i].rotation = rotation::slerp(a[i].rotation, b[i].rotation, t);
    }
}

void BindPose(const Skeleton& skeleton, Pose& out) {
    out.resize(skeleton.boneCount());
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = {skeleton.bones()[i].bindPosition, skeleton.bones()[i].bindRotation};
}

AnimationClip::Track& AnimationClip::track(std::string_view bone) {
    for (Track& t : tracks_)
        if (t.bone == bone) return t;
    // The returned reference lasts only until the next new track, since growing the vector can
    // move the tracks.
    tracks_.push_back({std::string(bone), {}, {}});
    return tracks_.back();
}

AnimationClip& AnimationClip::addRotation(std::string_view bone, float time, const Quat& value) {
    insertKey(track(bone).rotations, time, glm::normalize(value));
    return *this;
}

AnimationClip& AnimationClip::addPosition(std::string_view bone, float time, const Vec3& value) {
    insertKey(track(bone).positions, time, value);
    return *this;
}

std::vector<int> AnimationClip::bind(const Skeleton& skeleton) const {
    std::vector<int> binding;
    binding.reserve(tracks_.size());
    for (const Track& t : tracks_) binding.push_back(skeleton.indexOf(t.bone));
    return binding;
}

float AnimationClip::localTime(float time) const {
    if (length_ <= 0) return 0;
    if (!loop_) return std::clamp(time, 0.0f, length_);
    const float t = std::fmod(time, length_);
    // fmod keeps the sign of the time, so -0.5 in a 2 second loop stays -0.5 and is moved to 1.5
    // here.
    return t < 0 ? t + length_ : t;
}

void AnimationClip::sample(float time, const std::vector<int>& binding, Pose& pose) const {
    const float t = localTime(time);
    for (size_t k = 0; k < tracks_.size() && k < binding.size(); ++k) {
        const int bone = binding[k];
        if (bone < 0 || size_t(bone) >= pose.size()) continue;
        const Track& track = tracks_[k];
        if (!track.rotations.empty()) {
            const auto [i, f] = locate(track.rotations, t);
            const Quat& q0 = track.rotations[i].value;
            pose[size_t(bone)].rotation = f > 0 ? rotation::slerp(q0, track.rotations[i + 1].value, f) : q0;
        }
        if (!track.positions.empty()) {
            const auto [i, f] = locate(track.positions, t);
            const Vec3& p0 = track.positions[i].value;
            pose[size_t(bone)].position = f > 0 ? p0 + (track.positions[i + 1].value - p0) * f : p0;
        }
    }
}

}  // namespace engine
