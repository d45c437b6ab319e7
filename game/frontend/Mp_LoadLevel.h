#pragma once
// Shows the one of its objects that belongs to the current environment, when it is created.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class Mp_LoadLevel : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> _Levels;
    int currentMapIndex = 0;

    void awake() override;
};

}  // namespace game
