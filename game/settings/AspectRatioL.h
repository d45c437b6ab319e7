#pragma once
// The phone or tablet layout, by the main camera's shape: a ratio of width to height from 1.1 to
// 1.5 (4:3, 3:2) is a tablet, anything else a phone; the backdrop is scaled to suit.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

namespace game {

class AspectRatioL : public engine::Component {
public:
    static inline engine::Ref<AspectRatioL> agent;
    float aspect = 0;
    bool isMobile = true;
    engine::Ref<engine::GameObject> BG;

    void start() override;
    // The layout rule alone.
    static bool IsPhoneShape(float aspect) { return !(aspect >= 1.1f && aspect <= 1.5f); }
};

}  // namespace game
