#pragma once
// The environment-only panel behind Multiplayer: the player picks an environment (any, locked or
// not) and its highest unlocked mission becomes current; the race is the same race.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/frontend/SwipeReader.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class Mp_MapPanelController : public engine::Component {
public:
    static constexpr float MAX_SWIPE_TIME = SwipeReader::MAX_SWIPE_TIME;
    static inline bool swipedRight = false, swipedLeft = false, swipedUp = false, swipedDown = false;

    engine::Ref<engine::ui::Text> mapHeader, CenterMapName, mapInfoText;
    engine::Ref<engine::ui::Image> mapBG;
    std::vector<engine::ui::Sprite> mapBGSprites;
    std::vector<engine::Ref<engine::GameObject>> MapBG;

    int currentMapIndex = 0;
    int TotalMapsUnlocked = 1;
    std::array<std::string, 3> mapNames, mapInfo;
    SwipeReader swipe;

    void onEnable() override;
    void start() override;
    void update() override;

    void DisplayMap();
    void Mapbgchange();
    void currentLevel(int index);
    void LevelSelect(int) {}
    void NextMap();
    void PreviousMap();

private:
    int HighestUnlocked() const;
};

}  // namespace game
