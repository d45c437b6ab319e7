#pragma once
// The environment and mission panel of the menu: environments browsed by swipes, arrow keys and
// buttons (wrapping round), the eight mission buttons of each with their locks and stars, and a
// Play button that is enabled only for an unlocked mission. Showing an environment makes it the
// current map and relights the stage; choosing an unlocked mission makes it the current mission.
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
class ScrollRect;
class Text;
}  // namespace engine::ui

namespace game {

class MapPanelController : public engine::Component {
public:
    static constexpr float MAX_SWIPE_TIME = SwipeReader::MAX_SWIPE_TIME;
    static constexpr int kButtons = 24;
    static inline bool swipedRight = false, swipedLeft = false, swipedUp = false, swipedDown = false;

    engine::Ref<engine::ui::Text> mapHeader, CenterMapName, mapInfoText, mapProgressPercent;
    engine::Ref<engine::ui::Image> mapBG, mapProgress;
    std::vector<engine::ui::Sprite> mapBGSprites;
    std::vector<int32_t> StarsRquired;
    engine::Ref<engine::GameObject> PlayButton;
    std::vector<engine::Ref<engine::GameObject>> MapBG;
    std::vector<engine::Ref<engine::GameObject>> levelScroll;
    std::vector<engine::Ref<engine::GameObject>> contents;
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    std::vector<engine::Ref<engine::GameObject>> newLevels;  // child 0 highlight, child 4 lock
    std::vector<engine::Ref<engine::GameObject>> StarImage;  // children 0..2: the stars
    engine::ui::Sprite ActiveStar, DisabledStar;
    engine::Color ActiveStarTint{1, 1, 1, 1}, DisabledStarTint{1, 1, 1, 0.35f};
    // Shown over the picture while the environment shown is locked.
    engine::Ref<engine::GameObject> mapLock;

    int currentMapIndex = 0;
    int TotalMapsUnlocked = 1;
    std::array<std::string, 3> mapNames, mapInfo;
    SwipeReader swipe;

    void onEnable() override;
    void start() override;
    void update() override;

    void NextMap();
    void PreviousMap();
    void LevelSelect(int index);
    void currentLevel(int index);
    void ResetLVLPosition();
    void Mapbgchange();
    void DisplayMap();
    void Resetmaps();
    void LockedLevels();
    void StarsActive();
    void DisplaySelectedLevel(int levelIndex);

    // The mission button `index` (map × 8 + mission) was pressed: select it and choose it.
    void OnMissionButton(int index);

private:
    int CurrentMap() const;
    int HighestUnlocked() const;
    void ShowEnvironment();
    void SetPlayable(bool on);
};

}  // namespace game
