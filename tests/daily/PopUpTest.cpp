// The daily-mission pop-up: its three missions from GameData, progress from the race statistics,
// rewards paid once for a complete mission, a skip that pays at once (and only once), new draws.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/daily/DailyContent.h"
#include "game/daily/DailyMissionPopUp.h"
#include "game/daily/DailyMissionPopUpPanel.h"
#include "game/state/GameData.h"
#include "tests/prefs/TempFolder.h"

namespace {

using game::DailyMissionPopUp;
using game::GameData;

// Plays the pop-up through whole menu visits: a test writes mission choices and race statistics to
// GameData, Visit builds a new engine and panel, and the texts, fills and coins are read back. The
// preferences store is opened once per test and outlives the engines, so a second Visit stands for
// a later menu on the same save. Progress is taken up when a menu opens, so statistics have to be
// written before the Visit that should show them.
class PopUp : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(engine::PreferencesStore::open(dir.path()).saving()); }
    void TearDown() override {
        // The engine goes first, so that its scene is torn down while the store is still open.
        engine_.reset();
        engine::PreferencesStore::close();
    }
    // A menu scene with the pop-up, opened.
    void Visit() {
        // Assigning over the old engine would construct the new one while the old still lived;
        // resetting first keeps one at a time. Pointers in panel from the earlier visit are dead
        // until Build replaces them.
        engine_.reset();
        engine_ = std::make_unique<engine::Engine>();
        engine::Screen::setSize(1280, 720);
        engine::ui::UiBuilder ui;
        panel = game::DailyMissionPopUpPanel::Build(ui.canvas("Menu").transform(), pool);
        engine_->runFrame(0.02);
        panel.openButton->click();
        engine_->runFrame(0.02);
    }
    DailyMissionPopUp& popUp() const { return *panel.popUp; }
    engine::GameObject& Child(int slot, int position) const {
        return popUp().dailymissions[size_t(slot)]->transform().child(position)->gameObject();
    }
    std::string Description(int slot) const {
        return Child(slot, DailyMissionPopUp::kDescription).getComponent<engine::ui::Text>()->text();
    }
    std::string Progress(int slot) const { return popUp().MissionProgressText[size_t(slot)]->text(); }
    // Both halves must hold, so a slot with the completed mark and the open control showing
    // together counts as not complete.
    bool ShownComplete(int slot) const {
        return Child(slot, DailyMissionPopUp::kCompleted).activeSelf() &&
               !Child(slot, DailyMissionPopUp::kOpenControl).activeSelf();
    }
    static void FinishRaces(int n) {  // what the race's finish adds to the statistics
        // The three counters rise together, so a test need not know which one a given mission
        // reads.
        GameData::SetRacesFinished(GameData::GetRacesFinished() + n);
        GameData::SetRaceFinished_NoDie(GameData::GetRaceFinished_NoDie() + n);
        GameData::SetRacesFinished_NoDie3(GameData::GetRacesFinished_NoDie3() + n);
    }

    test::TempFolder dir;
    game::DailyContent pool = game::DailyContent::BuiltIn();
    std::unique_ptr<engine::Engine> engine_;
    game::DailyMissionPopUpPanel panel;
};

TEST_F(PopUp, AFreshInstallationOffersTheFirstThreeOfThePool) {
    Visit();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Description(i), pool.popUpMissions[size_t(i)].MissionDiscriptions) << i;
        EXPECT_FALSE(ShownComplete(i)) << i;
    }
    EXPECT_EQ(Progress(0), "0/2");
    EXPECT_EQ(Child(0, DailyMissionPopUp::kReward).getComponent<engine::ui::Text>()->text(), "100");
}

TEST_F(PopUp, ARaceFinishAdvancesTheThreeRaceMissionsAtTheNextVisit) {
    // Missions 0, 2 and 5 need 2, 3 and 5 races, so one finish shows as a different fraction in
    // each slot.
    GameData::SetDMission1(0);
    GameData::SetDMission2(2);
    GameData::SetDMission3(5);
    Visit();
    FinishRaces(1);
    EXPECT_EQ(Progress(0), "0/2") << "counted when the menu opens again";
    Visit();
    EXPECT_EQ(Progress(0), "1/2");
    EXPECT_EQ(Progress(1), "1/3");
    EXPECT_EQ(Progress(2), "1/5");
    EXPECT_FLOAT_EQ(popUp().ProgressFillAmount[0]->fillAmount(), 0.5f);
    FinishRaces(1);
    Visit();
    EXPECT_EQ(Progress(0), "2/2");
    EXPECT_TRUE(ShownComplete(0));
    EXPECT_FALSE(ShownComplete(1));
}

TEST_F(PopUp, ACompleteMissionIsPaidOnceEvenInALaterMenu) {
    FinishRaces(2);
    Visit();
    panel.collectButton->click();
    EXPECT_EQ(GameData::GetTotalCoins(), 100);
    panel.collectButton->click();
    Visit();
    // The reward is tried by a second click, and by a direct call in a later menu; the total must
    // stay at the first 100.
    popUp().GrantReward(false, 0);
    EXPECT_EQ(GameData::GetTotalCoins(), 100);
}

TEST_F(PopUp, SkippingTwicePaysOnceAndShowsTheMissionComplete) {
    Visit();
    popUp().SkipMission(1);
    popUp().SkipMission(1);
    EXPECT_EQ(GameData::GetTotalCoins(), float(pool.popUpMissions[1].MissionRewards));
    EXPECT_EQ(Progress(1), "5/5");
    EXPECT_TRUE(ShownComplete(1));
    EXPECT_FLOAT_EQ(popUp().TextProgressFill[1]->fillAmount(), 1);
    popUp().GrantReward(false, 0);
    EXPECT_EQ(GameData::GetTotalCoins(), float(pool.popUpMissions[1].MissionRewards));
}

TEST_F(PopUp, ADrawStoresThreeNewMissionsAndZeroesTheCounters) {
    // Counters start above zero, since the checks for zero after the draw would otherwise pass
    // without it.
    FinishRaces(3);
    GameData::SetFrontFlipsPerformed(4);
    Visit();
    // The skip marks slot 0 as collected, which gives the draw something to clear.
    popUp().SkipMission(0);
    popUp().ShuffleList();
    const int drawn[] = {GameData::GetDMission1(), GameData::GetDMission2(), GameData::GetDMission3()};
    for (int i = 0; i < 3; ++i) EXPECT_EQ(drawn[i], popUp().temprand[size_t(i)]);
    EXPECT_NE(drawn[0], drawn[1]);
    EXPECT_NE(drawn[1], drawn[2]);
    EXPECT_NE(drawn[0], drawn[2]);
    EXPECT_EQ(GameData::GetRacesFinished(), 0);
    EXPECT_EQ(GameData::GetRaceFinished_NoDie(), 0);
    EXPECT_EQ(GameData::GetRacesFinished_NoDie3(), 0);
    EXPECT_EQ(GameData::GetFrontFlipsPerformed(), 0);
    EXPECT_FALSE(GameData::GetBool(DailyMissionPopUp::CollectedKey(0))) << "a new draw can be paid again";
    // A second draw in the same scene draws from the list with the indices appended again.
    popUp().ShuffleList();
    // Two draws of six indices make 12. The three missions are compared for being distinct after
    // the first draw, before the list holds repeated indices.
    EXPECT_EQ(popUp().tempIndex.size(), 12u);
}

}  // namespace
