// The race's finish panel as the race scene builds it, over a HUD with no race behind it: the
// place, the stars, the rewards and the unlocks after the finish plane, the doubled reward and the
// reward animation that credits the balances.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/bicycle/BicycleController.h"
#include "game/race/DistanceTravelled.h"
#include "game/race/GameplayUIManager.h"
#include "game/scenes/RaceFinishPanel.h"
#include "game/state/GameData.h"

namespace {

using engine::GameObject;
using game::GameData;
using game::GameplayUIManager;

// Fifty frames make one second, so the waits below turn into whole frame counts.
constexpr double kStep = 0.02;

// A HUD with its finish panel, the pickup counts and a player's bicycle finishing at `place`.
class Finish {
public:
    // The store is opened before the engine is built, and map and mission are saved before the HUD
    // exists. The pickup counts go in as label text because the panel takes them from the HUD's
    // labels.
    Finish(int map, int mission, int place, const std::string& coins = "120", const std::string& gems = "03",
           int airSteps = 57) {
        engine::PreferencesStore::openInMemory();
        engine_.emplace();
        GameData::SetCurrentMapIndex(map);
        GameData::SetCurrentMissionIndex(mission);
        engine::ui::UiBuilder ui;
        GameObject& canvas = ui.canvas("GameplayUI");
        // The canvas stays inactive while the HUD's fields are filled and the panel is built, and
        // is switched on afterwards, so the HUD does not come alive with half its references
        // unset.
        canvas.setActive(false);
        hud = &canvas.addComponent<GameplayUIManager>();
        hud->GameplayUIPanel = &ui.node("GameplayUIPanel", canvas.transform(), {0, 0});
        hud->coinsCollectedText = &ui.text("coinsCollectedText", canvas.transform(), coins, 30, {80, 40});
        hud->gemCollectedText = &ui.text("gemCollectedText", canvas.transform(), gems, 30, {80, 40});
        // Base rewards for first, second and third place. On mission 2 of map 0 the tests expect
        // three times the entry: 150 for first and 45 for third.
        hud->levelFinishReward = {50, 30, 15};
        hud->rewardAnimationDelay = -1;
        game::RaceFinishPanel::Build(ui, *hud, canvas.transform());
        canvas.setActive(true);

        GameObject& bicycle = GameObject::create("Player");
        auto& controller = bicycle.addComponent<game::BicycleController>();
        controller.totalAirTime = airSteps;
        // Held inactive: only its rank is read.
        GameObject& progress = GameObject::create("Progress");
        progress.setActive(false);
        auto& distance = progress.addComponent<game::DistanceTravelled>();
        distance.CurrentPlayerRank = place;
        engine_->runFrame(kStep);
        // The controller and the rank source are handed over after the first frame, so these are
        // the ones the HUD holds when a test reports the finish.
        hud->PlayerController = &controller;
        hud->distancetravelWp = &distance;
    }
    // The engine goes first, while the preferences are still open, and the store is closed after
    // it.
    ~Finish() {
        engine_.reset();
        engine::PreferencesStore::close();
    }

    // Adding 0.5 rounds to the nearest frame. Without it, a quotient that falls just under a whole
    // number in floating point would be cut down and lose a frame. 4.9 seconds become 245 frames.
    void Seconds(double seconds) { engine_->runFrames(int(seconds / kStep + 0.5), kStep); }
    // Over the finish plane and on to the panel.
    void ToThePanel() {
        // The panel opens five seconds after the finish; the extra tenth of a second adds five
        // frames, so it is open on return.
        hud->OnPreMissionFinished();
        Seconds(5.1);
    }
    std::string Text(const engine::Ref<engine::ui::Text>& text) const { return text ? text->text() : "<none>"; }
    std::vector<std::string> Rewards() const {
        std::vector<std::string> lines;
        for (const auto& line : hud->rewardsText) lines.push_back(Text(line));
        return lines;
    }
    // Stars go out from the front of the list: first place lights all three, second gives false,
    // true, true, and third lights only the last.
    std::vector<bool> Stars() const {
        return {hud->missionStars[0]->activeSelf(), hud->missionStars[1]->activeSelf(),
                hud->missionStars[2]->activeSelf()};
    }

    // Points into an object the engine owns, so it is valid only while engine_ holds its engine.
    GameplayUIManager* hud = nullptr;

private:
    // Optional so that the constructor can build the engine after opening the store and the
    // destructor can end it before closing the store. A plain member would be built too early and
    // destroyed too late.
    std::optional<engine::Engine> engine_;
};

using Lines = std::vector<std::string>;

TEST(RaceFinish, AWinShowsItsRewardsFiveSecondsAfterTheFinishAndDoublesThemOnceAfterTheAdvert) {
    Finish race(0, 2, 1);
    race.hud->OnPreMissionFinished();
    EXPECT_TRUE(race.hud->isLevelOver);
    EXPECT_EQ(race.hud->PlayerController->wayPointSystem.recordingState, game::RecordingState::Playback);
    // 4.9 seconds and then 0.2 more bracket the five-second wait, so a panel that opens early
    // fails as surely as one that opens late.
    race.Seconds(4.9);
    EXPECT_FALSE(race.hud->MissionFinishPanel->activeSelf()) << "the finish camera's five seconds";
    race.Seconds(0.2);
    ASSERT_TRUE(race.hud->MissionFinishPanel->activeSelf());
    EXPECT_FALSE(race.hud->GameplayUIPanel->activeSelf());
    EXPECT_TRUE(race.hud->VictoryElements->activeSelf());
    EXPECT_FALSE(race.hud->FailedElements->activeSelf());
    EXPECT_EQ(race.Text(race.hud->finishRankText), "1<sup>ST</sup>PLACE");
    EXPECT_EQ(race.Stars(), (std::vector<bool>{true, true, true}));
    // The pickup lines repeat the HUD's text as it stands, which is why the gems keep their
    // leading zero in " 03". After doubling they are printed as a number, " 6".
    EXPECT_EQ(race.Rewards(), (Lines{" 120", " 03", " 5", " 150"}));
    // The total is in coins: 120 collected, 5 from the third line and 150 for the place make 275.
    // The 3 gems are left out.
    EXPECT_EQ(race.Text(race.hud->totalRewardtText), "+275");
    EXPECT_EQ(GameData::GetTotalCoins(), 0) << "nothing is paid until the animation or the advert";
    // A status of 1 means open: winning mission 2 opens mission 3 of the same map.
    EXPECT_EQ(GameData::GetMissionLockStatus(0, 3), 1);
    EXPECT_TRUE(race.hud->NextMissionBtn->activeSelf());

    race.hud->DoubledADRewards();
    // Each line doubles, and the total follows: 240 + 10 + 300 = 550.
    EXPECT_EQ(race.Rewards(), (Lines{" 240", " 6", " 10", " 300"}));
    EXPECT_EQ(race.Text(race.hud->totalRewardtText), "+550");
    EXPECT_EQ(GameData::GetTotalCoins(), 550) << "credited at once";
    EXPECT_EQ(GameData::GetTotalGems(), 3) << "the gems collected, not doubled";
    EXPECT_FALSE(race.hud->DoubleRewardsBtn->activeSelf());
    race.hud->DoubledADRewards();
    EXPECT_EQ(GameData::GetTotalCoins(), 550) << "once only";
    // Reporting the finish a second time must leave both the race counter and the doubled total as
    // they were.
    race.ToThePanel();
    EXPECT_EQ(GameData::GetRacesFinished(), 1) << "the finish plane entered again counts nothing";
    EXPECT_EQ(race.Text(race.hud->totalRewardtText), "+550");
}

TEST(RaceFinish, EachArrivingCoinIconCreditsItsShareAndTheGemsComeLast) {
    Finish race(0, 2, 1);
    race.ToThePanel();
    ASSERT_EQ(race.hud->coins.size(), 10u);
    std::vector<float> credits;
    float last = GameData::GetTotalCoins();
    // Records the size of each step in the coin balance. Signals that leave the coins unchanged
    // are skipped, so a change in gems alone adds no entry.
    GameData::balanceChanged.connect(*race.hud, [&] {
        if (GameData::GetTotalCoins() != last) credits.push_back(GameData::GetTotalCoins() - last);
        last = GameData::GetTotalCoins();
    });
    race.hud->PlayAnimation();
    // At 0.6 seconds the icons are showing but none has arrived, so the list of credits must still
    // be empty.
    race.Seconds(0.6);
    EXPECT_TRUE(race.hud->coins.back()->activeSelf()) << "the icons are out";
    EXPECT_TRUE(credits.empty()) << "nothing before an icon arrives";
    race.Seconds(3);
    // 275 coins over ten icons make 27.5 each. That value and its running sums are exact in a
    // float, so plain equality holds.
    EXPECT_EQ(credits, std::vector<float>(10, 27.5f));
    EXPECT_EQ(GameData::GetTotalCoins(), 275);
    EXPECT_EQ(GameData::GetTotalGems(), 3);
    for (const auto& icon : race.hud->coins) EXPECT_FALSE(icon->activeSelf());
    EXPECT_TRUE(race.hud->finishOutcome().animationDone);
}

// The rows cover three kinds of win. Mission 7 of map 0 opens mission 0 of map 1 and moves the
// current map there; mission 3 of map 1 opens mission 4; mission 7 of map 2 has nothing after it.
// Second and third place open nothing, whatever the mission.
TEST(RaceFinish, WinsUnlockTheNextMissionOrMapAndEveryPlaceCountsTheRace) {
    const struct {
        int map, mission, place;
        std::string placeLine;
        std::vector<bool> stars;
        std::optional<game::FinishUnlock::Unlocked> unlocked;
        int currentMap;
    } cases[] = {
        {0, 7, 1, "1<sup>ST</sup>PLACE", {true, true, true}, game::FinishUnlock::Unlocked{1, 0, true}, 1},
        {1, 3, 1, "1<sup>ST</sup>PLACE", {true, true, true}, game::FinishUnlock::Unlocked{1, 4, false}, 1},
        {2, 7, 1, "1<sup>ST</sup>PLACE", {true, true, true}, std::nullopt, 2},
        {0, 7, 2, "2<sup>ND</sup>PLACE", {false, true, true}, std::nullopt, 0},
        {0, 2, 3, "3<sup>RD</sup>PLACE", {false, false, true}, std::nullopt, 0},
    };
    for (const auto& c : cases) {
        const std::string row = std::to_string(c.map) + "/" + std::to_string(c.mission) + " place " +
                                std::to_string(c.place);
        // Each row builds its own engine and freshly opened store, so the counters start again and
        // a finish can be expected to bring them to exactly 1.
        Finish race(c.map, c.mission, c.place);
        race.ToThePanel();
        EXPECT_EQ(race.Text(race.hud->finishRankText), c.placeLine) << row;
        EXPECT_EQ(race.Stars(), c.stars) << row;
        EXPECT_EQ(race.hud->finishOutcome().unlocked, c.unlocked) << row;
        EXPECT_EQ(race.hud->NextMissionBtn->activeSelf(), c.unlocked.has_value()) << row;
        EXPECT_EQ(GameData::GetCurrentMapIndex(), c.currentMap) << row;
        if (c.unlocked) {
            EXPECT_EQ(GameData::GetMissionLockStatus(c.unlocked->map, c.unlocked->mission), 1) << row;
            // Opening a new map raises the count from 1 to 2. A mission opened within a map leaves
            // it at 1.
            EXPECT_EQ(GameData::GetTotalMapsUnlocked(), c.unlocked->newMap ? 2 : 1) << row;
        } else {
            EXPECT_EQ(GameData::GetTotalMissionsUnlockedPerMap(c.map), 1) << row << ": only the first stays open";
            EXPECT_EQ(GameData::GetTotalMapsUnlocked(), 1) << row;
        }
        // Only first place counts as victory. Second place shows the failed elements although it
        // still lights two stars.
        EXPECT_EQ(race.hud->VictoryElements->activeSelf(), c.place == 1) << row;
        EXPECT_EQ(race.hud->FailedElements->activeSelf(), c.place != 1) << row;
        EXPECT_EQ(GameData::GetRacesFinished(), 1) << row;
        EXPECT_EQ(GameData::GetRaceFinished_NoDie(), 1) << row;
        EXPECT_EQ(GameData::GetRacesFinished_NoDie3(), 1) << row;
        // The three slots of test mission progress move on with any finish, won or lost.
        for (int slot = 0; slot < 3; ++slot)
            EXPECT_EQ(engine::Prefs::GetInt("testmissionProgress_" + std::to_string(slot)), 1) << row;
    }
}

TEST(RaceFinish, LevelFailShowsThirdPlacesRewardAndPaysItAtOnceButNotThePickups) {
    // The bicycle is ranked second here, yet third place's text, star and reward are expected:
    // failing the level overrides the rank.
    Finish race(0, 2, 2, "40", "02");
    // No frames are run after this call, so the panel and the payment must be there at once,
    // without the five-second wait of a finish.
    race.hud->ActivateLevelFail();
    EXPECT_TRUE(race.hud->MissionFinishPanel->activeSelf());
    EXPECT_TRUE(race.hud->FailedElements->activeSelf());
    EXPECT_EQ(race.Text(race.hud->finishRankText), "3<sup>RD</sup>PLACE");
    EXPECT_EQ(race.Stars(), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(race.Rewards(), (Lines{" 40", " 02", " 5", " 45"}));
    // The lines add up to 40 + 5 + 45 = 90 coins, but only the 45 for the place are credited. The
    // gem text "02" is credited as 2.
    EXPECT_EQ(GameData::GetTotalCoins(), 45);
    EXPECT_EQ(GameData::GetTotalGems(), 2);
    EXPECT_EQ(GameData::GetRacesFinished(), 0) << "a failed level is no finish";
}

}  // namespace
