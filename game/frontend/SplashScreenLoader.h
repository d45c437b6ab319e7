#pragma once
// The first scene's picture: one of its splash pictures, chosen at random when it is created.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class SplashScreenLoader : public engine::Component {
public:
    std::vector<engine::Ref<engine::GameObject>> LoadingBGs;
    int shown = -1;  // the picture chosen

    void awake() override;
};

}  // namespace game
