/*
 * Builds a controller by adding states and transitions to layers, and turns state names into
 * indices while doing so, so both named states of a transition have to be added before it.
 */
#include "engine/anim/AnimatorController.h"

namespace engine {

int AnimatorController::Layer::indexOf(std::string_view state) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return int(i);
    return -1;
}

int AnimatorController::addState(int layer, std::string name, std::shared_ptr<const AnimationClip> clip, float speed) {
    // Layer 2 on an empty controller also creates layers 0 and 1, without states.
    if (layer >= int(layers.size())) layers.resize(size_t(layer) + 1);
    auto& states = layers[size_t(layer)].states;
    states.push_back({std::move(name), std::move(clip), speed});
    return int(states.size()) - 1;
}

AnimatorController::Transition& AnimatorController::addTransition(int layer, std::string_view from, std::string_view to,
                                                                  float duration) {
    if (layer >= int(layers.size())) layers.resize(size_t(layer) + 1);
    Layer& l = layers[size_t(layer)];
    Transition t;
    t.from = from.empty() ? kAnyState : l.indexOf(from);
    t.to = l.indexOf(to);
    t.duration = duration;
    l.transitions.push_back(t);
    // The reference points into the layer's vector, so set the conditions before adding another
    // transition.
    return l.transitions.back();
}

}  // namespace engine
