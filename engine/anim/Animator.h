#pragma once
// Plays an animator controller on the skeleton of its object: every frame (in the frame loop's
// Animate phase, before the rigs) each layer follows the first transition whose conditions hold,
// cross-fades, samples its clips and writes the bones' local poses. Bones that no clip moves are
// held at their bind pose, so constraints solved afterwards start from the same place each frame.
//   animator.setController(controller);
//   animator.setFloat("Speed", 3.2f);  animator.play("OffBike");
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"

namespace engine {

class Skeleton;
class AnimationSystem;

class Animator : public Component {
public:
    struct ClipInfo {
        const AnimationClip* clip;
        float weight;
    };

    Animator();
    ~Animator() override;

    void setController(std::shared_ptr<const AnimatorController> controller);
    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // The skeleton it poses; by default the one on its own object, found when first active.
    void setSkeleton(Skeleton* skeleton);

    // Switches a layer to a state at once, from its start; unknown names are ignored.
    void play(std::string_view state, int layer = 0);
    void crossFade(std::string_view state, float duration, int layer = 0);

    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;

    // The clips playing on a layer, the current state's first (then the one faded to); empty for
    // a layer that does not exist. Fills `out`, reusing its storage.
    void getCurrentClips(int layer, std::vector<ClipInfo>& out) const;
    // Name of a layer's current state ("" for none).
    const std::string& currentState(int layer = 0) const;
    // Seconds the current state of a layer has played.
    float stateTime(int layer = 0) const;

    // Advances by `dt` seconds and writes the pose (the animation system calls it every frame).
    void evaluate(float dt);

    void start() override;

private:
    struct LayerState {
        int current = -1;
        int next = -1;  // state faded to, or -1
        float time = 0, nextTime = 0, fade = 0, fadeDuration = 0;
    };
    void reset();
    bool holds(const AnimatorController::Condition& c) const;
    void chooseTransition(const AnimatorController::Layer& layer, LayerState& s);
    void sampleState(int layer, int state, float time, Pose& pose) const;
    void bindClips();

    AnimationSystem& system_;
    std::shared_ptr<const AnimatorController> controller_;
    Skeleton* skeleton_ = nullptr;
    std::vector<LayerState> layers_;
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, bool>> bools_;
    // Per layer and state: the bone index of each track of the state's clip.
    std::vector<std::vector<std::vector<int>>> bindings_;
    Pose pose_, layerPose_, fadePose_;
};

}  // namespace engine
