/*
 * Runs a small state machine per controller layer and writes the blended result to the skeleton's
 * bones. evaluate() starts from the bind pose, lets each layer pick a transition, advance its
 * times and sample one or two clips, then blends that layer over the ones before it. layers_ and
 * bindings_ run parallel to the controller's layers, so reset() rebuilds both when the controller
 * changes, while a new skeleton renews the bindings alone.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Skeleton.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

Animator::Animator() : system_(Engine::current().service<AnimationSystem>()) { system_.add(*this); }

Animator::~Animator() { system_.remove(*this); }

// Copies the starting values, so that setting a parameter changes this animator and not the shared
// controller. Values set under the previous controller are dropped, and each layer starts again in
// its default state.
void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    floats_.clear();
    bools_.clear();
    if (controller_) {
        for (const auto& [name, value] : controller_->floats) floats_.emplace_back(name, value);
        for (const auto& [name, value] : controller_->bools) bools_.emplace_back(name, value);
    }
    reset();
}

void Animator::setSkeleton(Skeleton* skeleton) {
    skeleton_ = skeleton;
    bindClips();
}

void Animator::start() {
    if (!skeleton_) setSkeleton(gameObject().getComponent<Skeleton>());
}

void Animator::reset() {
    layers_.assign(controller_ ? controller_->layers.size() : 0, LayerState{});
    for (size_t i = 0; i < layers_.size(); ++i) {
        const auto& layer = controller_->layers[i];
        // A default index out of range is pulled to the nearest state; a layer without states
        // keeps -1 and is skipped by evaluate().
        if (!layer.states.empty()) layers_[i].current = std::clamp(layer.defaultState, 0, int(layer.states.size()) - 1);
    }
    bindClips();
}

void Animator::bindClips() {
    bindings_.clear();
    if (!controller_ || !skeleton_) return;
    for (const auto& layer : controller_->layers) {
        auto& states = bindings_.emplace_back();
        // A state without a clip still gets an empty entry, so that the state index fits the
        // bindings as well.
        for (const auto& state : layer.states)
            states.push_back(state.clip ? state.clip->bind(*skeleton_) : std::vector<int>{});
    }
}

void Animator::play(std::string_view state, int layer) {
    if (!controller_ || layer < 0 || size_t(layer) >= layers_.size()) return;
    const int index = controller_->layers[size_t(layer)].indexOf(state);
    if (index < 0) return;
    layers_[size_t(layer)] = LayerState{index, -1, 0, 0, 0, 0};
}

void Animator::crossFade(std::string_view state, float duration, int layer) {
    if (!controller_ || layer < 0 || size_t(layer) >= layers_.size()) return;
    const int index = controller_->layers[size_t(layer)].indexOf(state);
    if (index < 0) return;
    LayerState& s = layers_[size_t(layer)];
    if (duration <= 0 || s.current < 0) {
        s = LayerState{index, -1, 0, 0, 0, 0};
        return;
    }
    // The current state keeps playing at its own time; a fade already under way loses its target
    // to the new one.
    s.next = index;
    s.nextTime = 0;
    s.fade = 0;
    s.fadeDuration = duration;
}

void Animator::setFloat(std::string_view name, float value) {
    for (auto& [n, v] : floats_)
        if (n == name) {
            v = value;
            return;
        }
    floats_.emplace_back(std::string(name), value);
}

float Animator::getFloat(std::string_view name) const {
    for (const auto& [n, v] : floats_)
        if (n == name) return v;
    return 0;
}

void Animator::setBool(std::string_view name, bool value) {
    for (auto& [n, v] : bools_)
        if (n == name) {
            v = value;
            return;
        }
    bools_.emplace_back(std::string(name), value);
}

bool Animator::getBool(std::string_view name) const {
    for (const auto& [n, v] : bools_)
        if (n == name) return v;
    return false;
}

void Animator::getCurrentClips(int layer, std::vector<ClipInfo>& out) const {
    out.clear();
    if (layer < 0 || size_t(layer) >= layers_.size()) return;
    const LayerState& s = layers_[size_t(layer)];
    const auto& states = controller_->layers[size_t(layer)].states;
    // A fade 0.1 s into 0.4 s gives 0.25, so the two clips weigh 0.75 and 0.25.
    const float faded = s.next >= 0 && s.fadeDuration > 0 ? std::clamp(s.fade / s.fadeDuration, 0.0f, 1.0f) : 0.0f;
    if (s.current >= 0 && states[size_t(s.current)].clip)
        out.push_back({states[size_t(s.current)].clip.get(), 1 - faded});
    if (s.next >= 0 && states[size_t(s.next)].clip) out.push_back({states[size_t(s.next)].clip.get(), faded});
}

const std::string& Animator::currentState(int layer) const {
    static const std::string none;
    if (layer < 0 || size_t(layer) >= layers_.size() || layers_[size_t(layer)].current < 0) return none;
    return controller_->layers[size_t(layer)].states[size_t(layers_[size_t(layer)].current)].name;
}

float Animator::stateTime(int layer) const {
    return layer >= 0 && size_t(layer) < layers_.size() ? layers_[size_t(layer)].time : 0.0f;
}

bool Animator::holds(const AnimatorController::Condition& c) const {
    using Mode = AnimatorController::Mode;
    // A parameter that was never set reads as 0 or false, so IfNot holds for it.
    switch (c.mode) {
        case Mode::Greater: return getFloat(c.parameter) > c.threshold;
        case Mode::Less: return getFloat(c.parameter) < c.threshold;
        case Mode::If: return getBool(c.parameter);
        case Mode::IfNot: return !getBool(c.parameter);
    }
    return false;
}

void Animator::chooseTransition(const AnimatorController::Layer& layer, LayerState& s) {
    // A running fade is not interrupted here; otherwise the first match in list order wins.
    if (s.next >= 0 || s.current < 0) return;
    for (const auto& t : layer.transitions) {
        if (t.to < 0 || t.to == s.current) continue;
        if (t.from != AnimatorController::kAnyState && t.from != s.current) continue;
        if (t.hasExitTime) {
            const AnimationClip* clip = layer.states[size_t(s.current)].clip.get();
            // The exit time is a fraction of the clip: 0.5 of a 2 second clip waits until s.time
            // reaches 1. Without a clip of positive length, the fraction counts as seconds. s.time
            // is not wrapped for looping clips, so an exit time once passed stays passed.
            const float length = clip && clip->length() > 0 ? clip->length() : 1.0f;
            if (s.time < t.exitTime * length) continue;
        }
        if (!std::all_of(t.conditions.begin(), t.conditions.end(), [&](const auto& c) { return holds(c); })) continue;
        s.next = t.to;
        s.nextTime = 0;
        s.fade = 0;
        s.fadeDuration = t.duration;
        return;
    }
}

void Animator::sampleState(int layer, int state, float time, Pose& pose) const {
    const auto& s = controller_->layers[size_t(layer)].states[size_t(state)];
    if (s.clip) s.clip->sample(time, bindings_[size_t(layer)][size_t(state)], pose);
}

void Animator::evaluate(float dt) {
    if (!controller_ || !skeleton_ || bindings_.size() != layers_.size()) return;
    BindPose(*skeleton_, pose_);
    for (size_t l = 0; l < layers_.size(); ++l) {
        const auto& layer = controller_->layers[l];
        LayerState& s = layers_[l];
        if (s.current < 0) continue;
        chooseTransition(layer, s);
        s.time += dt * layer.states[size_t(s.current)].speed;
        if (s.next >= 0) {
            s.nextTime += dt * layer.states[size_t(s.next)].speed;
            s.fade += dt;
            // The finished fade hands over nextTime, so the target goes on from where it is
            // instead of restarting. A fade duration of 0 ends here in the same call, which keeps
            // a zero divisor out of the blend below.
            if (s.fade >= s.fadeDuration) s = LayerState{s.next, -1, s.nextTime, 0, 0, 0};
        }
        // Starting from the pose so far means that bones without a track in this layer blend with
        // themselves and pass through unchanged.
        layerPose_ = pose_;
        sampleState(int(l), s.current, s.time, layerPose_);
        if (s.next >= 0) {
            fadePose_ = pose_;
            sampleState(int(l), s.next, s.nextTime, fadePose_);
            BlendPoses(layerPose_, fadePose_, s.fade / s.fadeDuration, layerPose_);
        }
        // The first layer counts in full, whatever its weight; a later one at 0.5 moves each bone
        // halfway from the earlier layers' pose to its own.
        BlendPoses(pose_, layerPose_, l == 0 ? 1.0f : layer.weight, pose_);
    }
    const auto& bones = skeleton_->bones();
    for (size_t i = 0; i < bones.size(); ++i) {
        bones[i].transform->setLocalPosition(pose_[i].position);
        bones[i].transform->setLocalRotation(pose_[i].rotation);
    }
}

}  // namespace engine
