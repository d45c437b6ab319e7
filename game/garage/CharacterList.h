#pragma once
// The rider on the menu's stage: one model per rider under the rider stand, of which it shows the
// equipped one, or the one last chosen in the rider panel.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class CharacterList : public engine::Component {
public:
    static inline engine::Ref<CharacterList> Agent;
    static constexpr float kTurn = 0.7f;  // degrees about the vertical, as the stand faces the camera

    std::vector<engine::Ref<engine::GameObject>> Characters;

    void onEnable() override;
    void CharacterEquipped();
    void CharacterSelected();

private:
    void ShowOnly(int rider);
};

}  // namespace game
