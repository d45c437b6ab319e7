#pragma once
// A carousel of the environments: name, picture and description of one, stepped with `NextMap`.
// It changes no stored value.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class MultiplayerMapController : public engine::Component {
public:
    engine::Ref<engine::ui::Text> mapHeader, mapInfoText;
    engine::Ref<engine::ui::Image> mapBG;
    std::vector<engine::ui::Sprite> mapBGSprites;
    int currentMapIndex = 0;
    std::array<std::string, 3> mapNames, mapInfo;

    void onEnable() override;
    void NextMap();

private:
    void ShowMap();
};

}  // namespace game
