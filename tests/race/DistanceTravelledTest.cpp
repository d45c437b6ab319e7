// Race progress along a progress path of four waypoints, the ranking from the three bars, the
// wrong-way warning, the stars at the destination plane and the freeze after the finish.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RaceFixture.h"
#include "engine/render/GreyscaleEffect.h"
#include "game/state/GameData.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::DistanceTravelled;
using racetest::RaceFixture;

// A bent path: 10 m, then 10 m on the slant (6 across, 8 along), then 12 m: 32 m in all.
const std::vector<Vec3> kPath{{0, 0, 0}, {0, 0, 10}, {6, 0, 18}, {6, 0, 30}};
constexpr float kPathLength = 32;
const float kUpTo[] = {0, 10, 20, 32};  // path length from the first waypoint to each

TEST(RaceProgress, FollowsThePathLengthUpToEachWaypointAndCountsEachOnce) {
    RaceFixture race(kPath, -100, 100);
    DistanceTravelled& rider = race.Rider("Player", {0, 0, -4});
    race.Step(2);
    EXPECT_FLOAT_EQ(rider.pathDistance, kPathLength);
    EXPECT_FLOAT_EQ(rider.wrongWayDistance, kPathLength / 60);
    // Before any crossing: minus the distance to the first waypoint.
    EXPECT_FLOAT_EQ(rider.progress(), -4);
    for (int k = 0; k < 3; ++k) {
        race.Move(rider, kPath[size_t(k)]);
        EXPECT_EQ(rider.tempwaypoint, k + 1);
        EXPECT_FLOAT_EQ(rider.prevDistance, kUpTo[k + 1]);
        EXPECT_NEAR(rider.progress(), kUpTo[k], 1e-4f) << "standing on waypoint " << k;
    }
    // Back through waypoint 1 and forward through it again: neither its count nor its segment again.
    race.Move(rider, {0, 0, 14});
    race.Move(rider, kPath[1]);
    race.Move(rider, {0, 0, 5});
    race.Move(rider, kPath[1]);
    race.Move(rider, {3, 0, 14});
    EXPECT_EQ(rider.tempwaypoint, 3);
    EXPECT_FLOAT_EQ(rider.prevDistance, kUpTo[3]);
    EXPECT_TRUE(race.level->distanceWaypoints[1]->getComponent<game::DistanceWP>()->playerenter);
    // Past the last waypoint the path is at its end: the bar measures back to that waypoint.
    race.Move(rider, kPath[3]);
    race.Move(rider, {6, 0, 31});
    EXPECT_EQ(rider.tempwaypoint, 4);
    EXPECT_FLOAT_EQ(rider.prevDistance, kPathLength);
    EXPECT_NEAR(rider.progress(), kPathLength - 1, 1e-4f);
}

TEST(RaceProgress, TheWaypointCountsBeforeTheBicycleAddsItsSegmentInTheSameStep) {
    RaceFixture race(kPath, -100, 100);
    DistanceTravelled& rider = race.Rider("AI1", {0, 0, -4});
    race.Step(2);
    rider.transform().setPosition(kPath[0]);
    race.Step(1);
    // One physics step, one contact: the count and the segment that ends at the new next waypoint.
    EXPECT_EQ(rider.tempwaypoint01, 1);
    EXPECT_FLOAT_EQ(rider.prevDistance01, kUpTo[1]);
    EXPECT_EQ(rider.tempwaypoint, 0);
    EXPECT_FLOAT_EQ(rider.prevDistance, 0);
}

TEST(RaceProgress, BarsRunAgainstTheTemplateUntilTheEntryPlaneThenAgainstThePath) {
    RaceFixture race(kPath, 0, 5);
    // Past the second waypoint here, so that progress has gone beyond the template's range first.
    RaceFixture::Volume("EntryPlane", "EntryPlane", {0, 0, 12});
    DistanceTravelled& rider = race.Rider("Player", {0, 0, -6});
    race.Step(2);
    EXPECT_FLOAT_EQ(rider.progress(), 0) << "below the bar's minimum";
    race.Move(rider, kPath[0]);
    race.Move(rider, kPath[1]);
    EXPECT_FLOAT_EQ(rider.progress(), 5) << "the template's maximum";
    race.Move(rider, {0, 0, 12});
    race.Move(rider, {3, 0, 14});
    EXPECT_FLOAT_EQ(race.hud->DistanceSlider->maxValue(), kPathLength);
    EXPECT_FLOAT_EQ(rider.progress(), kUpTo[2] - 5);
}

// A race HUD that counts how often the portraits on the bars are refreshed.
class CountingHud : public game::GameplayUIManager {
public:
    void DistanceSliderIcons() override { ++refreshed; }
    int refreshed = 0;
};

TEST(RaceProgress, AComputerRiderAtTheEntryPlaneTakesThePathAsItsRangeAndRefreshesThePortraits) {
    RaceFixture race(kPath, 0, 5);
    RaceFixture::Volume("EntryPlane", "EntryPlane", {0, 0, -2});
    GameObject& hudObject = GameObject::create("CountingHud");
    hudObject.setActive(false);
    auto& hud = hudObject.addComponent<CountingHud>();
    hud.DistanceSlider = race.hud->DistanceSlider;
    hud.AI1_Slider = race.hud->AI1_Slider;
    hud.AI2_Slider = race.hud->AI2_Slider;
    game::GameplayUIManager::Agent = &hud;
    DistanceTravelled& rider = race.Rider("AI1", {0, 0, -6});
    race.Step(2);
    race.Move(rider, {0, 0, -2});
    EXPECT_EQ(hud.refreshed, 1);
    EXPECT_FLOAT_EQ(race.hud->AI1_Slider->maxValue(), kPathLength);
    EXPECT_FLOAT_EQ(race.hud->DistanceSlider->maxValue(), 5) << "the player's bar is the player's own";
    EXPECT_EQ(rider.AI01Character.get(), &rider.gameObject()) << "no rider figure: the object named AI1";
}

TEST(RaceRanking, RanksFromTheThreeBarsAndATieKeepsTheLastRanks) {
    RaceFixture race({});
    DistanceTravelled& player = race.Rider("Player", {0, 0, 0});
    race.Step();
    EXPECT_EQ(race.hud->Ranking->text(), "00/03") << "before any decision";
    const struct {
        float p, a1, a2;
        int player, ai1, ai2;
        const char* text;
    } cases[] = {
        {10, 5, 3, 1, 2, 3, "01/03"},
        {10, 3, 5, 1, 3, 2, "01/03"},
        {10, 5, 12, 2, 3, 1, "02/03"},
        {10, 12, 5, 2, 1, 3, "02/03"},
        {10, 14, 12, 3, 1, 2, "03/03"},
        {10, 12, 14, 3, 2, 1, "03/03"},
        // Equal to the player: ranks stay as the row before left them.
        {10, 10, 14, 3, 2, 1, "03/03"},
        {10, 3, 10, 3, 2, 1, "03/03"},
    };
    for (const auto& c : cases) {
        race.hud->DistanceSlider->setValue(c.p / 100);
        race.hud->AI1_Slider->setValue(c.a1 / 100);
        race.hud->AI2_Slider->setValue(c.a2 / 100);
        race.Step(2);
        const std::string row = std::to_string(c.p) + " " + std::to_string(c.a1) + " " + std::to_string(c.a2);
        EXPECT_EQ(player.CurrentPlayerRank, c.player) << row;
        EXPECT_EQ(player.AI01Rank, c.ai1) << row;
        EXPECT_EQ(player.AI02Rank, c.ai2) << row;
        EXPECT_EQ(race.hud->Ranking->text(), c.text) << row;
    }
}

TEST(RaceRanking, RankTextHasTwoDigitsAndTheCount) {
    for (const auto& [rank, text] :
         std::vector<std::pair<int, std::string>>{{0, "00/03"}, {1, "01/03"}, {2, "02/03"}, {3, "03/03"}})
        EXPECT_EQ(DistanceTravelled::RankText(rank), text);
}

// A straight path of 60 m: the warning needs a set-back of more than 1 m.
TEST(WrongWay, ASetBackOfMoreThanASixtiethShowsTheWarningAndTheGreyPictureStays) {
    RaceFixture race({{0, 0, 0}, {0, 0, 30}, {0, 0, 60}}, 0, 100);
    DistanceTravelled& rider = race.Rider("Player", {0, 0, -3});
    race.Step(2);
    race.Move(rider, {0, 0, 0});
    race.Move(rider, {0, 0, 20});
    ASSERT_FLOAT_EQ(rider.distanceSliderMaxValue, 20);
    auto* grey = race.mainCamera->getComponent<engine::GreyscaleEffect>();
    ASSERT_NE(grey, nullptr);
    EXPECT_FALSE(grey->enabled());

    race.Move(rider, {0, 0, 19.05f});
    EXPECT_FALSE(race.hud->WrongWayPanel->activeSelf()) << "0.95 m back";
    EXPECT_FALSE(grey->enabled());
    race.Move(rider, {0, 0, 18.9f});
    EXPECT_TRUE(race.hud->WrongWayPanel->activeSelf()) << "1.1 m back";
    EXPECT_TRUE(grey->enabled());
    EXPECT_NEAR(rider.distanceSliderMaxValue, 18.9f, 1e-4f) << "re-armed from there";

    race.Move(rider, {0, 0, 18.95f});
    EXPECT_FALSE(race.hud->WrongWayPanel->activeSelf()) << "any forward progress hides it";
    EXPECT_TRUE(grey->enabled()) << "the picture stays grey";
}

// Two waypoints 20 m apart, the second at the destination plane, and the finish trigger 20 m on.
struct ToTheDestination {
    RaceFixture race{{{0, 0, 0}, {0, 0, 20}}, 0, 100};
    GameObject& destination = RaceFixture::Volume("DestinationPlane", "DestinationPlane", {0, 0, 20});
    GameObject& finish = RaceFixture::Volume("DestinationWPFinish", "DestinationWPFinish", {0, 0, 40});
    DistanceTravelled& player = race.Rider("Player", {0, 0, -3});

    // Rides through the first waypoint and over the destination plane, where its bar is full (20),
    // with the computer riders' bars at `ai1` and `ai2`.
    void Finish(float ai1, float ai2) {
        race.Step(2);
        race.Move(player, {0, 0, 0});
        race.Move(player, {0, 0, 15});
        race.hud->AI1_Slider->setValue(ai1);
        race.hud->AI2_Slider->setValue(ai2);
        race.Move(player, {0, 0, 20});
    }
};

TEST(AtTheDestination, StarsFollowThePlaceAndNeverDecrease) {
    const struct {
        float ai1, ai2;
        int rank, stored, expected;
    } cases[] = {
        {21, 22, 3, 2, 2}, {21, 22, 3, 0, 1}, {21, 22, 3, 1, 1}, {1, 2, 1, 0, 3},  {1, 2, 1, 3, 3},
        {1, 2, 1, 2, 3},   {1, 22, 2, 1, 2},  {1, 22, 2, 0, 2},  {1, 22, 2, 3, 3},
    };
    for (const auto& c : cases) {
        ToTheDestination ride;
        game::GameData::SetCurrentMapIndex(1);
        game::GameData::SetCurrentMissionIndex(4);
        game::GameData::SetCurrentMissionStars(4, 1, c.stored);
        ride.Finish(c.ai1, c.ai2);
        const std::string row = "rank " + std::to_string(c.rank) + ", stored " + std::to_string(c.stored);
        EXPECT_EQ(ride.player.CurrentPlayerRank, c.rank) << row;
        EXPECT_EQ(game::GameData::GetCurrentMissionStars(4, 1), c.expected) << row;
        EXPECT_EQ(game::GameData::GetCurrentMissionStars(4, 0), 0) << "only the current map's mission";
        EXPECT_TRUE(ride.player.StopDistanceCalc);
        EXPECT_FLOAT_EQ(ride.player.progress(), 20) << "the bar shows the whole path";
    }
}

TEST(AtTheDestination, TellsTheFinishAndTheStarsThroughSignals) {
    ToTheDestination ride;
    game::GameData::SetCurrentMissionStars(0, 0, 1);
    std::vector<int> finishes, stars;
    GameObject& listener = GameObject::create("Listener");
    ride.player.destinationReached.connect(listener, [&](int rank) { finishes.push_back(rank); });
    ride.player.starsAwarded.connect(listener, [&](int count) { stars.push_back(count); });
    ride.Finish(1, 2);
    EXPECT_EQ(finishes, std::vector<int>{1});
    EXPECT_EQ(stars, std::vector<int>{3});

    // Rolling back over the plane and in again after the finish finishes nothing a second time.
    ride.race.Move(ride.player, {0, 0, 15});
    ride.race.Move(ride.player, {0, 0, 20});
    EXPECT_EQ(finishes, std::vector<int>{1});
}

TEST(AfterTheFinish, TheBicycleIsFrozenAndItsProgressStops) {
    RaceFixture race({{0, 0, 0}, {0, 0, 40}}, 0, 100);
    RaceFixture::Volume("DestinationWPFinish", "DestinationWPFinish", {0, 0, 20});
    DistanceTravelled& rider = race.Rider("AI2", {0, 0, -3});
    race.Step(2);
    race.Move(rider, {0, 0, 0});
    race.Move(rider, {0, 0, 20});
    EXPECT_FLOAT_EQ(rider.progress(), 20);
    auto* controller = rider.getComponent<game::BicycleController>();
    EXPECT_FALSE(controller->enabled());
    EXPECT_EQ(rider.getComponent<engine::Rigidbody>()->constraints(), engine::RigidbodyConstraints::FreezeAll);
    EXPECT_TRUE(rider.StopDistanceCalc);
    race.Move(rider, {0, 0, 30});
    EXPECT_FLOAT_EQ(rider.progress(), 20);
}

TEST(FinishAnimation, RankChoosesTheStateAndTheFigureSitsOnItsBicycle) {
    RaceFixture race({});
    DistanceTravelled& rider = race.Rider("AI1", {0, 0, 0});
    GameObject& figure = GameObject::create("Figure", &rider.transform());
    std::vector<std::string> played;
    DistanceTravelled::playRiderState = [&](GameObject& who, const std::string& state) {
        played.push_back(who.name() + ":" + state);
    };
    for (int rank : {0, 1, 2, 3, 4}) rider.PlayAIAnim(rank, &figure);
    DistanceTravelled::playRiderState = nullptr;
    EXPECT_EQ(played, (std::vector<std::string>{"Figure:Cheering", "Figure:Defeat", "Figure:Defeat"}));
    EXPECT_EQ(figure.transform().localPosition(), Vec3(0, 0.2f, -0.15f));

    // No figure on the bicycle: the bicycle named for the rider stands in and is not moved; no
    // animation to play is skipped.
    rider.transform().setPosition({3, 0, 7});
    rider.PlayAIAnim(1, &rider.gameObject());
    EXPECT_EQ(rider.transform().position(), Vec3(3, 0, 7));
}

TEST(ProgressPath, AttachingTwiceLeavesOneCounterOnEachWaypoint) {
    RaceFixture race(kPath);
    EXPECT_EQ(game::DistanceWP::AttachTo(*race.level), 4);
    for (const auto& waypoint : race.level->distanceWaypoints)
        EXPECT_EQ(waypoint->getComponents<game::DistanceWP>().size(), 1u);
}

}  // namespace
