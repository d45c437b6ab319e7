#pragma once
// A line of text that follows the item on show: each frame it shows the line of the index that
// `shown` reports (the rider panel's description under the rider's name).
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class Text;
}

namespace game {

class ShownItemLine : public engine::Component {
public:
    engine::Ref<engine::ui::Text> text;
    std::vector<std::string> lines;
    std::function<int()> shown;

    void lateUpdate() override;

private:
    int showing_ = -1;
};

}  // namespace game
