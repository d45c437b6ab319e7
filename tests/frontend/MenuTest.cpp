// The menu scene as the game builds it: the home summary, the tab bar's Back and environment
// rules, the advert rewards, and the environment and mission panels.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScenarioRunner.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdSettings.h"
#include "game/ads/DontDestroyOnLoadAds.h"
#include "game/ads/HouseAdvert.h"
#include "game/ads/RewardedAdController.h"
#include "game/bicycle/BicycleModelBuilder.h"
#include "game/frontend/MapPanelController.h"
#include "game/frontend/MenuPanelController.h"
#include "game/frontend/Mp_MapPanelController.h"
#include "game/frontend/TopPanel.h"
#include "game/scenes/MenuScene.h"
#include "game/scenes/SceneList.h"
#include "game/state/GameData.h"
#include "game/state/Preferences.h"

namespace {

using engine::GameObject;
using engine::ui::ScenarioRunner;
using game::GameData;

// Builds the real menu scene from the game's content and works it through buttons, touches, keys
// and direct calls, then reads the widgets and GameData. Saved progress has to be written before
// open(), since the scene takes its first state from it; open() registers the scenes, loads scene
// 1 and runs frames until TopPanel can be found. TopPanel decides which slot is shown, while the
// map panels change the current environment and mission. Advert settings are shared by the whole
// process, so they are reset around each test.
class Menu : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PreferencesStore::openInMemory();
        // Default values are written into the store, so it must already be open.
        GameData::EnsureFirstUse();
        game::AdSettings::current() = game::AdSettings{};
        engine::Screen::setSize(1280, 720);
        e.service<engine::ui::UiSystem>();  // lays the screens out every frame
    }
    void TearDown() override {
        game::AdSettings::current() = game::AdSettings{};
        // An advert left showing by a failed test would otherwise carry over into the next one.
        if (game::HouseAdvert::isShowing()) game::HouseAdvert::end();
    }
    void open() {
        list = std::make_unique<game::SceneList>(
            game::SceneContext::Open(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content", {}, &e.scenes()));
        list->Register(e.scenes());
        e.scenes().loadScene(1);
        e.runFrames(3, 0.02);
        menu = GameObject::findObjectOfType<game::TopPanel>();
        ASSERT_NE(menu, nullptr);
    }
    // A missing widget yields a readable marker instead of a null pointer, so the failed
    // comparison names the widget.
    static std::string text(const std::string& widget) {
        GameObject* g = ScenarioRunner::findObject(widget);
        auto* t = g ? g->getComponent<engine::ui::Text>() : nullptr;
        return t ? t->text() : "<no text " + widget + ">";
    }
    // The whole chain of parents counts, so a widget that is active inside a hidden panel is not
    // shown.
    static bool shown(const std::string& widget) {
        GameObject* g = ScenarioRunner::findObject(widget);
        return g && g->activeInHierarchy();
    }
    game::MapPanelController& missions() { return *GameObject::findObjectOfType<game::MapPanelController>(true); }
    void touch(engine::Vec2 from, engine::Vec2 to, double seconds) {
        auto& input = e.service<engine::Input>();
        input.simulateTouchBegin(0, from);
        // Adding 0.5 rounds to the nearest frame: 0.2 seconds hold the touch for 10 frames and 0.8
        // for 40. The finger does not move in between; the end point alone carries the distance.
        e.runFrames(int(seconds / 0.02 + 0.5), 0.02);
        input.simulateTouchEnd(0, to);
        e.runFrames(2, 0.02);
    }

    // Members are destroyed in reverse order, so the scene list, whose context was given a pointer
    // to this engine's scenes, goes before the engine.
    engine::Engine e;
    std::unique_ptr<game::SceneList> list;
    game::TopPanel* menu = nullptr;
};

TEST_F(Menu, AFreshInstallationShowsTheForestWithNoProgressAndNoStars) {
    open();
    EXPECT_TRUE(shown("HomePanel"));
    EXPECT_EQ(text("HomePanel/EnvironmentCard/MapHeader"), "Dalby Forest");
    EXPECT_EQ(text("HomePanel/EnvironmentCard/ProgressPercent"), "0%");
    EXPECT_EQ(text("StarsText"), "0");
    EXPECT_EQ(game::MenuPanelController::Agent->currentMapIndex, 0);
}

TEST_F(Menu, AllEightMissionsOpenShowEightySevenAndAHalfPercent) {
    // Opening all eight gives 7 of 8, or 87.5%: the first mission adds nothing, which is why a new
    // installation shows 0%.
    for (int k = 0; k < 8; ++k) GameData::SetMissionLockStatus(0, k);
    // The mission comes first and the environment second here, the other way round from
    // SetMissionLockStatus: mission 3 of environment 0 gets two stars.
    GameData::SetCurrentMissionStars(3, 0, 2);
    open();
    EXPECT_EQ(text("HomePanel/EnvironmentCard/ProgressPercent"), "87.5%");
    EXPECT_EQ(text("StarsText"), "2");
}

TEST_F(Menu, BackOnHomeAsksToQuitAndElsewhereReturnsHome) {
    open();
    EXPECT_FALSE(shown("ExitPopUp"));
    menu->OnClickBackBtn();
    EXPECT_TRUE(shown("ExitPopUp"));
    ScenarioRunner::findObject("QuitNo")->getComponent<engine::ui::Button>()->click();
    EXPECT_FALSE(shown("ExitPopUp"));

    menu->OnClickCharacterBtn();
    EXPECT_EQ(menu->OpenSlot(), game::TopPanel::Riders);
    // Escape is the keyboard's Back.
    e.service<engine::Input>().simulateKeyDown(engine::Key::Escape);
    e.runFrame(0.02);
    e.service<engine::Input>().simulateKeyUp(engine::Key::Escape);
    e.runFrame(0.02);
    EXPECT_EQ(menu->OpenSlot(), game::TopPanel::Home);
    EXPECT_FALSE(shown("ExitPopUp"));
}

TEST_F(Menu, TheMapTabOpensTheEnvironmentOnlyPanelAfterMultiplayerAndMissionsAfterStart) {
    open();
    menu->OnClickMultiplayerBtn();
    EXPECT_EQ(menu->OpenSlot(), game::TopPanel::Garage);
    // The same tab leads to different panels, depending on whether Multiplayer or Start was
    // pressed last.
    menu->OnClickMapBtn();
    EXPECT_EQ(menu->OpenSlot(), game::TopPanel::EnvironmentOnly);
    menu->OnClickHomeBtn();
    menu->OnClickStartBtn();
    menu->OnClickMapBtn();
    EXPECT_EQ(menu->OpenSlot(), game::TopPanel::Missions);
}

TEST_F(Menu, TwoCoinAdvertsAddTwoThousandAndAnAdvertThatNeverShowsGrantsNothing) {
    game::AdSettings::current().fill = game::AdFill::Always;
    GameObject& ads = GameObject::create("Ads");
    ads.addComponent<game::DontDestroyOnLoadAds>();
    ads.addComponent<game::RewardedAdController>();
    open();
    for (int i = 0; i < 2; ++i) {
        menu->AdforCoins();
        EXPECT_TRUE(game::HouseAdvert::isShowing());
        // The advert's length in frames of 0.1 seconds, with ten more as a margin, lets it run out
        // by itself.
        e.runFrames(int(game::AdSettings::current().rewardedSeconds / 0.1 + 10), 0.1);
        EXPECT_FALSE(game::HouseAdvert::isShowing());
    }
    EXPECT_EQ(GameData::GetTotalCoins(), 2000);

    game::AdSettings::current().fill = game::AdFill::Never;
    // The adverts object is made again under the new setting, so that nothing obtained under
    // Always is left to show.
    GameObject::destroy(&ads);
    e.runFrame(0.02);
    GameObject& never = GameObject::create("Ads");
    never.addComponent<game::DontDestroyOnLoadAds>();
    never.addComponent<game::RewardedAdController>();
    e.runFrames(5, 0.1);
    menu->AdforCoins();
    menu->AdforGems();
    e.runFrames(100, 0.1);
    EXPECT_EQ(GameData::GetTotalCoins(), 2000);
    EXPECT_EQ(GameData::GetTotalGems(), 0);
}

TEST_F(Menu, SwipesWrapRoundBothWaysAndRelightTheStage) {
    open();
    menu->OnClickMapBtn();
    EXPECT_EQ(GameData::GetCurrentMapIndex(), 0);
    // Left from the forest wraps to the desert, right from the desert back to the forest.
    touch({900, 300}, {600, 320}, 0.2);
    EXPECT_EQ(GameData::GetCurrentMapIndex(), 2);
    EXPECT_EQ(text("MapPanel/MissionCard/CenterMapName"), "SCHILTHORN");
    // There are three environments: the swipe left went from 0 back to 2, and this one goes from 2
    // on to 0.
    touch({600, 300}, {900, 320}, 0.2);
    EXPECT_EQ(GameData::GetCurrentMapIndex(), 0);
    // The menu's own index must follow the saved one, as the stage is lit for the environment it
    // names.
    EXPECT_EQ(game::MenuPanelController::Agent->currentMapIndex, 0);
    // The arrow keys step the same way.
    e.service<engine::Input>().simulateKeyDown(engine::Key::RightArrow);
    e.runFrame(0.02);
    e.service<engine::Input>().simulateKeyUp(engine::Key::RightArrow);
    e.runFrame(0.02);
    EXPECT_EQ(GameData::GetCurrentMapIndex(), 1);
}

TEST_F(Menu, OnlyATouchShorterThanSevenTenthsOfASecondSwipes) {
    open();
    menu->OnClickMapBtn();
    touch({900, 300}, {600, 300}, 0.8);
    EXPECT_EQ(GameData::GetCurrentMapIndex(), 0);
    // A tap that drifts a little more sideways than up or down within the time still swipes.
    touch({640, 300}, {643, 301}, 0.3);
    EXPECT_EQ(GameData::GetCurrentMapIndex(), 1);
    // The same drift on an arrow is the arrow's click alone: one step, not two.
    const engine::Vec2 arrow = ScenarioRunner::findObject("MapPanel/MissionCard/NextMap")
                                   ->getComponent<engine::ui::RectTransform>()
                                   ->screenCenter();
    touch(arrow, arrow + engine::Vec2(3, 1), 0.1);
    // Had the touch counted as a swipe as well as a click, the index would have gone from 1 past 2
    // and wrapped to 0.
    EXPECT_EQ(GameData::GetCurrentMapIndex(), 2);
}

TEST_F(Menu, ALockedEnvironmentCanStillStartItsFirstMission) {
    open();
    menu->OnClickMapBtn();
    // Confirms the starting point: a lock status of 0 means that environment 2 is still locked.
    ASSERT_EQ(GameData::GetMapLockStatus(2), 0);
    missions().PreviousMap();  // the desert
    EXPECT_EQ(GameData::GetCurrentMapIndex(), 2);
    EXPECT_TRUE(shown("MapPanel/MissionCard/MapPicture/MapLock"));
    EXPECT_TRUE(ScenarioRunner::findObject("PlayButton")->getComponent<engine::ui::Button>()->interactable());
    EXPECT_EQ(GameData::GetCurrentMissionIndex(), 0);
    // A locked mission of it disables Play and stays not current.
    missions().OnMissionButton(2 * 8 + 3);
    EXPECT_FALSE(ScenarioRunner::findObject("PlayButton")->getComponent<engine::ui::Button>()->interactable());
    EXPECT_EQ(GameData::GetCurrentMissionIndex(), 0);
}

TEST_F(Menu, AMissionWithTwoStarsShowsTwoEarnedStarsAndTheOpenMissionsAreChosen) {
    GameData::SetMissionLockStatus(0, 1);
    GameData::SetMissionLockStatus(0, 2);
    GameData::SetCurrentMissionStars(1, 0, 2);
    open();
    menu->OnClickMapBtn();
    game::MapPanelController& panel = missions();
    // The highest open mission is chosen on opening.
    EXPECT_EQ(GameData::GetCurrentMissionIndex(), 2);
    // A mission button's parts are found by position: child 0 marks the chosen mission and child 4
    // is the lock.
    EXPECT_TRUE(panel.newLevels[2]->transform().child(0)->gameObject().activeSelf());
    GameObject* stars = panel.StarImage[1].get();
    for (int k = 0; k < 3; ++k) {
        auto* star = stars->transform().child(k)->gameObject().getComponent<engine::ui::Image>();
        // Compares two truths, so stars 0 and 1 must have the earned tint and star 2 must not.
        EXPECT_EQ(star->color == panel.ActiveStarTint, k < 2) << k;
    }
    EXPECT_FALSE(panel.newLevels[1]->transform().child(4)->gameObject().activeSelf());
    EXPECT_TRUE(panel.newLevels[3]->transform().child(4)->gameObject().activeSelf());
    ScenarioRunner::findObject("Mission_0_1")->getComponent<engine::ui::Button>()->click();
    EXPECT_EQ(GameData::GetCurrentMissionIndex(), 1);
}

TEST_F(Menu, MultiplayerChoiceOfTheLockedDesertMakesItAndItsFirstMissionCurrent) {
    // With missions 0 to 4 open the choice starts at 4, so the later 0 shows that changing the
    // environment really reset it.
    for (int k = 0; k < 5; ++k) GameData::SetMissionLockStatus(0, k);
    open();
    menu->OnClickMultiplayerBtn();
    menu->OnClickMapBtn();
    auto* panel = GameObject::findObjectOfType<game::Mp_MapPanelController>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(GameData::GetCurrentMissionIndex(), 4);  // the forest's highest open mission
    panel->PreviousMap();
    EXPECT_EQ(GameData::GetCurrentMapIndex(), 2);
    EXPECT_EQ(GameData::GetCurrentMissionIndex(), 0);
    EXPECT_EQ(text("MpMapPanel/MpCard/CenterMapName"), "SCHILTHORN");
}

TEST_F(Menu, WhilePlayCountsTheBicyclesOfTheRaceAreMadeAheadAndTheRaceOpensAfterTheCount) {
    open();
    // The builder is shared beyond one test, so models cached earlier would satisfy the count
    // below without any work being done ahead.
    game::BicycleModelBuilder::Shared().ClearCache();
    game::MenuPanelController::Agent->OnPlaySolo();
    // 50 frames bring the count to about 20 of 100, and by then a model for each bicycle must be
    // in the cache.
    e.runFrames(50, 0.02);  // a second of the count
    EXPECT_EQ(int(game::BicycleModelBuilder::Shared().cachedCount()), list->context().bicycles()->count());
    EXPECT_TRUE(shown("LoadingScreen"));
    // Together with the 50 before, 270 frames are 5.4 seconds, a little more than the five the
    // count takes.
    e.runFrames(220, 0.02);
    EXPECT_EQ(e.scenes().activeScene()->buildIndex(), 2);
}

TEST_F(Menu, EveryPanelFitsUnderTheTabBarWithItsTextWholeOnWideAndNarrowScreens) {
    struct Shape {
        int width, height;
    };
    // The shapes run from 4:3 at 1024x768 to about 2.37:1 at 2560x1080, so both the narrow and the
    // wide side are tried.
    const Shape shapes[] = {{1280, 720}, {1920, 1080}, {1280, 800}, {1024, 768}, {2560, 1080}};
    open();
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        engine::Screen::setSize(shape.width, shape.height);
        for (const char* tab : {"HomeTab", "MapTab", "BicycleTab", "MultiplayerButton"}) {
            // The environment panel of multiplayer takes three steps to reach: back to Home, the
            // Multiplayer button, then the Map tab below.
            if (std::string(tab) == "MultiplayerButton") menu->OnClickHomeBtn();
            ScenarioRunner::findObject(tab)->getComponent<engine::ui::Button>()->click();
            if (std::string(tab) == "MultiplayerButton") menu->OnClickMapBtn();
            // The frames let the layout take up the new screen size and the newly opened panel
            // before any bounds are read.
            e.runFrames(2, 0.02);
            const auto bar =
                ScenarioRunner::findObject("TopBar")->getComponent<engine::ui::RectTransform>()->screenBounds();
            EXPECT_GE(bar.min.x, -0.5f);
            EXPECT_LE(bar.max.x, float(shape.width) + 0.5f);
            GameObject* panel = menu->UIPanels[size_t(menu->OpenSlot())].get();
            const auto* card = panel->transform().child(0)->gameObject().getComponent<engine::ui::RectTransform>();
            const auto bounds = card->screenBounds();
            // Screen y grows upwards, so the card's top edge must not rise above the bar's bottom
            // edge. Half a point is allowed for rounding.
            EXPECT_LE(bounds.max.y, bar.min.y + 0.5f) << panel->name();
            EXPECT_GE(bounds.min.y, -0.5f) << panel->name();
            EXPECT_GE(bounds.min.x, -0.5f) << panel->name();
            EXPECT_LE(bounds.max.x, float(shape.width) + 0.5f) << panel->name();
            for (auto* text : GameObject::findObjectsOfType<engine::ui::Text>()) {
                auto* rect = text->getComponent<engine::ui::RectTransform>();
                if (!rect || text->text().empty()) continue;
                const engine::Vec2 size = rect->rect().size();
                // The text is measured when wrapped to its box's width; a height beyond the box
                // would mean lines cut off or spilling out.
                EXPECT_LE(text->preferredSize(size.x).y, size.y + 0.5f)
                    << text->gameObject().name() << " \"" << text->text() << "\"";
            }
        }
    }
}

TEST_F(Menu, TheFirstOpenRoutineMarksTheInstallationOnceASecondAfterTheMenuOpens) {
    open();
    // Only the three frames of open(), 0.06 seconds, have passed here; the 60 below add 1.2 and go
    // beyond the second.
    EXPECT_FALSE(game::Preferences::AppOpen());
    EXPECT_FALSE(engine::Prefs::HasKey("FirstTimeOpen"));
    e.runFrames(60, 0.02);
    EXPECT_TRUE(game::Preferences::AppOpen());
    EXPECT_EQ(engine::Prefs::GetString("FirstTimeOpen"), "True");
}

TEST_F(Menu, APanelAddedByAnotherScreenOpensInItsSlotLikeATab) {
    // A static counter needs no capture and outlives the test, so the builder handed to MenuScene
    // holds no reference to a local.
    static int built = 0;
    // The builder has to be added before open(), because panels are made while the menu scene is
    // being built.
    game::MenuScene::AddPanelBuilder([](const game::MenuScene::Extension& menu) {
        engine::GameObject& panel = engine::GameObject::create("DailyPanel", &menu.canvas);
        panel.setActive(false);
        // Slot 6 needs seven entries in the list. The panel starts hidden and is left for
        // OpenPanel to show.
        menu.menu.UIPanels.resize(7);
        menu.menu.UIPanels[6] = &panel;
        ++built;
    });
    open();
    EXPECT_EQ(built, 1);
    menu->OpenPanel(6);
    EXPECT_EQ(menu->OpenSlot(), 6);
    menu->OnClickBackBtn();
    EXPECT_EQ(menu->OpenSlot(), game::TopPanel::Home);
}

}  // namespace
