#pragma once
// Race progress of one bicycle along the level's progress path, shown on its progress bar of the
// race HUD, and the ranking of the three riders from those bars. The player's instance also keeps
// the rank text, the wrong-way warning and the mission's stars at the destination plane.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {
class GreyscaleEffect;
namespace ui {
class Slider;
class Text;
}  // namespace ui
}  // namespace engine

namespace game {

class BicycleController;
class GameplayUIManager;
class LevelDetail;

class DistanceTravelled : public engine::Component {
public:
    engine::Ref<GameplayUIManager> gameplayUIManager;
    engine::Ref<LevelDetail> levelDetail;
    engine::Ref<engine::ui::Slider> distanceSlider, AI1_slider, AI2_slider;
    float distanceSliderMaxValue = 0;
    float wrongWayDistance = 0;
    engine::Ref<engine::GreyscaleEffect> _greyscalePostProcess;
    engine::Ref<engine::ui::Text> PlayerRanking;
    int CurrentPlayerRank = 0, AI01Rank = 0, AI02Rank = 0;
    engine::Ref<engine::GameObject> player, AI01Character, AI02Character;
    std::vector<engine::Ref<engine::GameObject>> distanceTravelWaypoints;
    float pathDistance = 0;
    int tempwaypoint = 0, tempwaypoint01 = 0, tempwaypoint02 = 0;
    float prevDistance = 0, prevDistance01 = 0, prevDistance02 = 0;
    engine::Ref<BicycleController> CurrentController;
    bool StopDistanceCalc = false;

    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

    void ActivateOnOffline();
    void ActivateOnOnline();
    void PlayAIAnim(int rankIndex, engine::GameObject* character);
};

}  // namespace game
