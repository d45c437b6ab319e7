#pragma once
// Race progress of one bicycle along the level's progress path, shown on its progress bar of the
// race HUD, and the ranking of the three riders from those bars. The player's instance also keeps
// the rank text, the wrong-way warning and the mission's stars at the destination plane.
//
// Progress = the path length up to the rider's next waypoint less the straight distance to it,
// kept within the bar's range. A waypoint's `DistanceWP` counts a crossing before this component
// adds the segment, and a segment is added once however often its waypoint is entered.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"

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

    // The rider of this bicycle crossed the destination plane, with the rank it had then.
    engine::Signal<int> destinationReached;
    // The player's stars for the mission were raised to this many.
    engine::Signal<int> starsAwarded;

    // What the rider models offer the finish, set by whoever puts riders on the bicycles; while
    // either is empty the finish goes without it. `riderFigureOf` names the figure riding a bicycle,
    // `playRiderState` plays an animation state ("Cheering", "Defeat") on a figure.
    static inline std::function<engine::GameObject*(engine::GameObject& bicycle)> riderFigureOf;
    static inline std::function<void(engine::GameObject& figure, const std::string& state)> playRiderState;

    void start() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;

    void ActivateOnOffline();
    void ActivateOnOnline();
    void PlayAIAnim(int rankIndex, engine::GameObject* character);

    // Which rider this bicycle carries.
    enum class Rider { Player, AI1, AI2 };
    Rider rider() const;
    // This rider's progress as its bar shows it, and its rank as its own instance last decided it.
    float progress() const;
    int rank() const;

    // "01/03" for rank 1; "00/03" before the first decision.
    static std::string RankText(int rank);
    // The finish animation state for a rank: "Cheering", "Defeat", or "" for none.
    static std::string FinishState(int rank);
    // Stars kept for the mission after finishing at `rank` with `stored` stars already kept.
    static int StarsAfterFinish(int rank, int stored);

private:
    void Bind();
    void BindWaypoints();
    float SegmentLength(int toIndex) const;
    engine::Vec3 WaypointPosition(int index) const;
    engine::ui::Slider* OwnSlider() const;
    float& OwnPrevDistance();
    int OwnNextWaypoint() const;
    int PathWaypoint(int next) const;
    void CatchUpSegments();
    void UpdateProgress();
    void WrongWayTest(float value);
    void ShowWrongWay(bool show);
    void Rank();
    void OnEntryPlane();
    void OnDestinationPlane();
    void Freeze();

    int segmentsAdded_ = 0;
    bool finished_ = false;
};

}  // namespace game
