/*
 * Measures how far a bicycle has come along the level's waypoints and ranks the three riders by
 * it. Binding takes the bars from the HUD and the waypoints from the level. In a physics step an
 * instance moves its own rider's bar and then ranks from all three bars, so the HUD sliders are
 * the state the instances share. Trigger volumes drive the rest: waypoints add path segments, the
 * entry plane scales the bar, and the destination plane ends the count with stars, animation and
 * signals. Many fields come once per rider, and `rider()` picks the one to use.
 */
#include "game/race/DistanceTravelled.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/GreyscaleEffect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/bicycle/BicycleController.h"
#include "game/level/LevelDetail.h"
#include "game/race/GameplayUIManager.h"
#include "game/state/GameData.h"

namespace game {

namespace {

// Where a finished rider's figure sits on its bicycle.
const engine::Vec3 kFinishPose{0, 0.2f, -0.15f};

// The second modulo brings negative indices into range: -1 of 5 gives -1 + 5 = 4. `count` must not
// be zero, so callers rule out an empty path first.
int Wrap(int index, int count) { return ((index % count) + count) % count; }

}  // namespace

std::string DistanceTravelled::RankText(int rank) { return "0" + std::to_string(rank) + "/03"; }

std::string DistanceTravelled::FinishState(int rank) {
    if (rank == 1) return "Cheering";
    if (rank == 2 || rank == 3) return "Defeat";
    return "";
}

// The result is at least `stored`: third place lifts 0 to 1, second lifts 1 to 2, first lifts 2 to
// 3, while third place with 2 stars kept leaves 2. Rank 0, no decision yet, changes nothing.
int DistanceTravelled::StarsAfterFinish(int rank, int stored) {
    if (rank == 3 && stored <= 0) return 1;
    if (rank == 2 && stored < 2) return 2;
    if (rank == 1 && stored <= 2) return 3;
    return stored;
}

void DistanceTravelled::start() { ActivateOnOffline(); }

void DistanceTravelled::ActivateOnOffline() { Bind(); }

void DistanceTravelled::ActivateOnOnline() { Bind(); }

void DistanceTravelled::Bind() {
    gameplayUIManager = GameplayUIManager::Agent;
    if (engine::Camera* main = engine::Camera::main()) {
        auto* grey = main->getComponent<engine::GreyscaleEffect>();
        // A scene without the effect gets one, off, so that the warning can still grey the picture.
        if (!grey) {
            grey = &main->gameObject().addComponent<engine::GreyscaleEffect>();
            grey->setEnabled(false);
        }
        _greyscalePostProcess = grey;
    }
    if (GameplayUIManager* hud = gameplayUIManager.get()) {
        distanceSlider = hud->DistanceSlider;
        AI1_slider = hud->AI1_Slider;
        AI2_slider = hud->AI2_Slider;
        PlayerRanking = hud->Ranking;
    }
    levelDetail = LevelDetail::Agent;
    BindWaypoints();
    CurrentController = getComponent<BicycleController>();
}

void DistanceTravelled::BindWaypoints() {
    if (!levelDetail) return;
    distanceTravelWaypoints = levelDetail->distanceWaypoints;
    // The sum goes on top of `pathDistance` without a reset, so a filled path must be bound once;
    // a second pass would double the length.
    for (int i = 1; i < int(distanceTravelWaypoints.size()); ++i)
        pathDistance += glm::distance(WaypointPosition(i - 1), WaypointPosition(i));
    // A path 600 long lets the player fall back 10 before the warning.
    wrongWayDistance = pathDistance / 60;
}

// An empty entry counts as the world origin, which keeps the indices aligned with the crossing
// counters.
engine::Vec3 DistanceTravelled::WaypointPosition(int index) const {
    const auto& waypoint = distanceTravelWaypoints[size_t(Wrap(index, int(distanceTravelWaypoints.size())))];
    return waypoint ? waypoint->transform().position() : engine::Vec3(0);
}

float DistanceTravelled::SegmentLength(int toIndex) const {
    return glm::distance(WaypointPosition(toIndex - 1), WaypointPosition(toIndex));
}

// A bicycle without a controller counts as the player's, and an AI bicycle not flagged as the
// second counts as the first.
DistanceTravelled::Rider DistanceTravelled::rider() const {
    const BicycleController* c = CurrentController.get();
    if (!c || !c->isAI) return Rider::Player;
    return c->isAI2 ? Rider::AI2 : Rider::AI1;
}

engine::ui::Slider* DistanceTravelled::OwnSlider() const {
    switch (rider()) {
        case Rider::Player: return distanceSlider.get();
        case Rider::AI1: return AI1_slider.get();
        case Rider::AI2: return AI2_slider.get();
    }
    return nullptr;
}

// Returned by reference because `CatchUpSegments` adds to the field through it.
float& DistanceTravelled::OwnPrevDistance() {
    switch (rider()) {
        case Rider::AI1: return prevDistance01;
        case Rider::AI2: return prevDistance02;
        case Rider::Player: break;
    }
    return prevDistance;
}

// These counters are raised by `DistanceWP`, so the value is both the number of waypoints crossed
// and the index of the next one.
int DistanceTravelled::OwnNextWaypoint() const {
    switch (rider()) {
        case Rider::AI1: return tempwaypoint01;
        case Rider::AI2: return tempwaypoint02;
        case Rider::Player: break;
    }
    return tempwaypoint;
}

float DistanceTravelled::progress() const {
    const engine::ui::Slider* slider = OwnSlider();
    return slider ? slider->value() : 0;
}

int DistanceTravelled::rank() const {
    switch (rider()) {
        case Rider::AI1: return AI01Rank;
        case Rider::AI2: return AI02Rank;
        case Rider::Player: break;
    }
    return CurrentPlayerRank;
}

void DistanceTravelled::fixedUpdate() {
    // After the finish the bar and the ranks stay as they were last set.
    if (StopDistanceCalc) return;
    UpdateProgress();
    Rank();
}

void DistanceTravelled::UpdateProgress() {
    engine::ui::Slider* slider = OwnSlider();
    const bool isPlayer = rider() == Rider::Player;
    // The text is written before `Rank` runs, so it shows the decision of the previous step.
    if (isPlayer && PlayerRanking) PlayerRanking->setText(RankText(CurrentPlayerRank));
    if (!slider || distanceTravelWaypoints.empty()) return;
    // With waypoints at 0, 100 and 250 along a straight, a rider past the first has 100 added.
    // Standing 40 short of the second, it shows 100 - 40 = 60.
    const float toNext = glm::distance(transform().position(), WaypointPosition(PathWaypoint(OwnNextWaypoint())));
    slider->setValue(OwnPrevDistance() - toNext);
    if (isPlayer) WrongWayTest(slider->value());
}

// Compares the bar with the best value so far. With a limit of 10 and a best of 200, a fall to 189
// shows the warning and makes 189 the new best. From there any gain hides the panel, without the
// rider having to get back to 200 first.
void DistanceTravelled::WrongWayTest(float value) {
    if (value > distanceSliderMaxValue) {
        distanceSliderMaxValue = value;
        ShowWrongWay(false);
    } else if (distanceSliderMaxValue - value > wrongWayDistance) {
        ShowWrongWay(true);
        distanceSliderMaxValue = value;
    }
}

void DistanceTravelled::ShowWrongWay(bool show) {
    GameplayUIManager* hud = gameplayUIManager.get();
    if (hud && hud->WrongWayPanel) hud->WrongWayPanel->setActive(show);
    // Once grey, the picture stays grey for the rest of the race.
    if (show && _greyscalePostProcess) _greyscalePostProcess->setEnabled(true);
}

// Each instance works out all three ranks for itself. The comparisons are strict: when the player
// is level with a computer rider no branch matches and the former ranks stand. When the two
// computer riders are level, the second is put ahead.
void DistanceTravelled::Rank() {
    if (!distanceSlider || !AI1_slider || !AI2_slider) return;
    const float p = distanceSlider->value(), a1 = AI1_slider->value(), a2 = AI2_slider->value();
    if (a1 < p && a2 < p) {
        CurrentPlayerRank = 1;
        AI01Rank = a1 > a2 ? 2 : 3;
        AI02Rank = a1 > a2 ? 3 : 2;
    } else if (a1 < p && a2 > p) {
        CurrentPlayerRank = 2;
        AI01Rank = 3;
        AI02Rank = 1;
    } else if (a1 > p && a2 < p) {
        CurrentPlayerRank = 2;
        AI01Rank = 1;
        AI02Rank = 3;
    } else if (a1 > p && a2 > p) {
        CurrentPlayerRank = 3;
        AI01Rank = a1 > a2 ? 1 : 2;
        AI02Rank = a1 > a2 ? 2 : 1;
    }
}

void DistanceTravelled::onTriggerEnter(engine::Collider& other) {
    // A level that had no waypoints at binding gets another try at each trigger until the list is
    // filled.
    if (gameplayUIManager && distanceTravelWaypoints.empty()) BindWaypoints();
    const engine::GameObject& volume = other.gameObject();
    if (volume.compareTag("DistanceWP")) CatchUpSegments();
    else if (volume.compareTag("EntryPlane")) OnEntryPlane();
    else if (volume.compareTag("DestinationPlane")) OnDestinationPlane();
    if (volume.compareTag("DestinationWPFinish")) Freeze();
}

// The waypoint has counted the crossing already; each counted waypoint adds the segment that
// ends at it, once, so entering a waypoint again after turning back adds nothing twice.
void DistanceTravelled::CatchUpSegments() {
    if (distanceTravelWaypoints.empty()) return;
    float& distance = OwnPrevDistance();
    // Several counts can be caught up at once: with 2 segments added and a counter of 4, segments
    // 3 and 4 are added. The cap in `PathWaypoint` stops the loop at the last segment.
    for (const int counted = PathWaypoint(OwnNextWaypoint()); segmentsAdded_ < counted;)
        distance += SegmentLength(++segmentsAdded_);
}

// The path is open: past its last waypoint a rider measures against that one, not against the
// first again, which would pull the bar back by the whole track just before the destination plane
// (that plane lies at the last waypoint, and the waypoint's deeper volume is entered first).
int DistanceTravelled::PathWaypoint(int next) const { return std::min(next, int(distanceTravelWaypoints.size()) - 1); }

void DistanceTravelled::OnEntryPlane() {
    engine::GameObject* figure = riderFigureOf ? riderFigureOf(gameObject()) : nullptr;
    switch (rider()) {
        case Rider::Player:
            player = figure;
            // With the path length as its upper end the bar reads in distance. `Rank` compares raw
            // values, so the three bars need this same scale.
            if (distanceSlider) distanceSlider->setRange(distanceSlider->minValue(), pathDistance);
            distanceSliderMaxValue = 0;
            break;
        case Rider::AI1:
        case Rider::AI2: {
            const bool first = rider() == Rider::AI1;
            // With no figure the bicycle itself stands in, found by the name
            // `ComputerRider::Spawn` gives it.
            if (!figure) figure = engine::GameObject::find(first ? "AI1" : "AI2");
            (first ? AI01Character : AI02Character) = figure;
            if (engine::ui::Slider* slider = OwnSlider()) slider->setRange(slider->minValue(), pathDistance);
            if (gameplayUIManager) gameplayUIManager->DistanceSliderIcons();
            break;
        }
    }
}

// A rider finishes once: a bicycle that rolls back over the plane after the finish (the finish
// steering brakes it to a stop) must not finish again with a later time and a new place.
void DistanceTravelled::OnDestinationPlane() {
    if (finished_) return;
    finished_ = true;
    if (rider() == Rider::Player) {
        PlayAIAnim(CurrentPlayerRank, player.get());
        // The full bar keeps this rider ahead in the other instances' ranking while their bars are
        // still short of the end.
        if (distanceSlider) distanceSlider->setValue(pathDistance);
        const int map = GameData::GetCurrentMapIndex(), mission = GameData::GetCurrentMissionIndex();
        const int stored = GameData::GetCurrentMissionStars(mission, map);
        const int stars = StarsAfterFinish(CurrentPlayerRank, stored);
        // Only a raise is saved and signalled, so repeating a result already kept emits nothing.
        if (stars != stored) {
            GameData::SetCurrentMissionStars(mission, map, stars);
            starsAwarded.emit(stars);
        }
    } else {
        if (engine::ui::Slider* slider = OwnSlider()) slider->setValue(pathDistance);
        const bool first = rider() == Rider::AI1;
        PlayAIAnim(first ? AI01Rank : AI02Rank, (first ? AI01Character : AI02Character).get());
    }
    // The count stops before the signal goes out, so listeners get a rank that later steps no
    // longer change.
    StopDistanceCalc = true;
    destinationReached.emit(rank());
}

void DistanceTravelled::Freeze() {
    // The controller's own body comes first, and one on this object is the fallback.
    engine::Rigidbody* body = CurrentController && CurrentController->rb ? CurrentController->rb.get()
                                                                         : getComponent<engine::Rigidbody>();
    if (body) body->setConstraints(engine::RigidbodyConstraints::FreezeAll);
    if (CurrentController) CurrentController->setEnabled(false);
    StopDistanceCalc = true;
}

void DistanceTravelled::PlayAIAnim(int rankIndex, engine::GameObject* character) {
    if (!character) return;
    const std::string state = FinishState(rankIndex);
    if (!state.empty() && playRiderState) playRiderState(*character, state);
    // A figure sits on its bicycle; a bicycle standing in for a missing figure stays where it is.
    if (!character->getComponent<BicycleController>()) character->transform().setLocalPosition(kFinishPose);
}

}  // namespace game
