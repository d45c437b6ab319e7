#pragma once
// Put on a panel that carries the banner: the banner is asked for while the panel is shown and
// taken away when it hides.
#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class BannerAdReferences : public engine::Component {
public:
    // Makes `panel` carry the banner.
    static void CarryOn(engine::GameObject& panel);

    void onEnable() override;
    void onDisable() override;
};

}  // namespace game
