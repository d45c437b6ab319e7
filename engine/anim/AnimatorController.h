#pragma once
// What an animator plays: layers of states (each a clip at a speed), the transitions between
// them with their conditions on float and bool parameters, and the parameters' starting values.
// One controller is shared by every animator that plays it.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

class AnimatorController {
public:
    enum class Mode { Greater, Less, If, IfNot };

    struct Condition {
        std::string parameter;
        Mode mode = Mode::If;
        float threshold = 0;
    };

    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip;  // may be empty: the state holds the bind pose
        float speed = 1;
    };

    static constexpr int kAnyState = -1;

    struct Transition {
        int from = kAnyState;  // a state index, or any state but the target
        int to = 0;
        std::vector<Condition> conditions;  // all must hold
        float duration = 0.25f;             // seconds of cross-fade
        // With an exit time, the transition waits until that fraction of the source clip has played.
        bool hasExitTime = false;
        float exitTime = 1;
    };

    struct Layer {
        std::string name;
        float weight = 1;  // later layers are blended over the earlier ones by their weight
        std::vector<State> states;
        std::vector<Transition> transitions;
        int defaultState = 0;

        int indexOf(std::string_view state) const;
    };

    std::vector<Layer> layers;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, bool, std::less<>> bools;

    // Adds a state to a layer (made on demand) and returns its index.
    int addState(int layer, std::string name, std::shared_ptr<const AnimationClip> clip, float speed = 1);
    // Adds a transition between two named states of a layer ("" for any state); returns it for
    // setting its conditions.
    Transition& addTransition(int layer, std::string_view from, std::string_view to, float duration = 0.25f);
};

}  // namespace engine
