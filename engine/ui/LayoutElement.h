#pragma once
// Sizes a child asks of the layout group it sits in (negative: no wish), or leaves it out.
#include "engine/core/Component.h"

namespace engine::ui {

class LayoutElement : public Component {
public:
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = 0;
    float flexibleHeight = 0;
    bool ignoreLayout = false;
};

}  // namespace engine::ui
