#pragma once
// Keeps the advertising object (and its controllers) alive across scene loads.
#include "engine/core/Component.h"

namespace game {

class DontDestroyOnLoadAds : public engine::Component {
public:
    void awake() override;
};

}  // namespace game
