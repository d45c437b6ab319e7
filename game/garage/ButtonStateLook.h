#pragma once
// Gives a button the face of the state it shows: the colour paired with the first of its state
// objects that is active (buy, equip or equipped), so each state reads at a glance.
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Image;
}

namespace game {

class ButtonStateLook : public engine::Component {
public:
    engine::Ref<engine::ui::Image> face;
    std::vector<std::pair<engine::Ref<engine::GameObject>, engine::Color>> states;

    void lateUpdate() override;
};

}  // namespace game
