// The loader and its counted panel: the count follows game time (so a paused game holds it), its
// last step is not clamped, the scene opens when it reaches 100, and the first-start marker is
// set once.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/Text.h"
#include "game/frontend/LoadScene.h"
#include "game/frontend/LoadingPanel.h"
#include "game/frontend/LoadingScreen.h"
#include "game/frontend/SplashScreenLoader.h"
#include "game/frontend/TestConnection.h"
#include "game/state/GameData.h"

namespace {

using game::LoadingPanel;
using game::LoadScene;

// Drives the loading count frame by frame and checks when the next scene opens. The fixture
// registers a first scene that builds a loader aimed at scene 1, and a second scene that merely
// counts its openings. StartLoad1 shows the panel, whose count rises by 20 for each second of game
// time, so 250 frames of 0.02 seconds reach 100. The tests after the fixture's own build their
// objects by hand, to look at the connection test, the random pictures and the last step of the
// count.
class Loader : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PreferencesStore::openInMemory();
        engine::Debug::clear();
        // This runs at each load of scene 0, so loader points to the newest one after a reload.
        e.scenes().registerScene(0, "First", [this](engine::Scene&) {
            loader = &game::LoadingScreen::Build(engine::GameObject::create("Flow"), 1);
        });
        e.scenes().registerScene(1, "Next", [this](engine::Scene&) { ++nextOpened; });
        e.scenes().loadScene(0);
        e.runFrame(0.02);
    }
    // The hook is static and a test's lambda refers to that test's locals, so it must not outlive
    // the test.
    void TearDown() override { LoadScene::prepare = nullptr; }
    LoadingPanel* panel() { return engine::GameObject::findObjectOfType<LoadingPanel>(); }

    engine::Engine e;
    LoadScene* loader = nullptr;
    int nextOpened = 0;
};

TEST_F(Loader, CountsToAHundredInAboutFiveSecondsAndThenOpensTheScene) {
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(panel(), nullptr);  // the screen is hidden until loading starts
    loader->StartLoad1();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->PercentText->text(), "0%");
    e.runFrames(125, 0.02);  // 2.5 s
    // One frame adds 0.4 to the count, so a tolerance of 0.5 allows for being a single frame early
    // or late.
    EXPECT_NEAR(panel()->loading_time, 50, 0.5f);
    EXPECT_EQ(panel()->PercentText->text(), std::to_string(int(panel()->loading_time)) + "%");
    EXPECT_EQ(nextOpened, 0);
    // With the 125 frames before, this makes 255, or 5.1 seconds, just past the 250 that the count
    // needs.
    e.runFrames(130, 0.02);
    EXPECT_EQ(nextOpened, 1);
    EXPECT_EQ(e.time().timeScale(), 1);
}

TEST_F(Loader, AtTimeScaleZeroItMakesNoProgressUntilTheGameRuns) {
    e.time().setTimeScale(0);
    loader->StartLoad1();
    e.runFrames(600, 0.02);  // 12 s paused
    EXPECT_EQ(panel()->loading_time, 0);
    EXPECT_EQ(panel()->PercentText->text(), "0%");
    EXPECT_EQ(nextOpened, 0);
    e.time().setTimeScale(1);
    e.runFrames(270, 0.02);
    EXPECT_EQ(nextOpened, 1);
}

TEST_F(Loader, PreparationForTheNextSceneRunsInSlicesWhileThePanelCounts) {
    int slices = 0;
    double largestBudget = 0;
    LoadScene::prepare = [&](int index, double budget) {
        EXPECT_EQ(index, 1);
        largestBudget = std::max(largestBudget, budget);
        // Returning true reports the work as done. The counter must then stay at 10 although many
        // more frames follow.
        return ++slices == 10;
    };
    e.time().setTimeScale(0);
    loader->StartLoad1();
    e.runFrames(50, 0.02);
    EXPECT_EQ(slices, 0);  // held with the count
    e.time().setTimeScale(1);
    e.runFrames(100, 0.02);
    EXPECT_EQ(slices, 10);
    EXPECT_LE(largestBudget, 0.05);
}

TEST_F(Loader, TheFirstStartMarkerIsSetOnceAndLoggedOnce) {
    // SetUp's loader started on a fresh save: it set the marker and said so.
    EXPECT_TRUE(game::GameData::IsGameStarted());
    // Adds one for each log line that contains the text, as a comparison's true counts as 1.
    const auto count = [] {
        int n = 0;
        for (const auto& line : engine::Debug::lines()) n += line.text.find("IsGameStarted") != std::string::npos;
        return n;
    };
    EXPECT_EQ(count(), 1);
    EXPECT_TRUE(engine::Debug::contains("IsGameStarted True"));
    e.scenes().loadScene(0);
    e.runFrames(2, 0.02);
    EXPECT_EQ(count(), 1);
    // Cleared again (the daily bonus does), the next loader start sets it again.
    game::GameData::IsGameStarted(false);
    e.scenes().loadScene(0);
    e.runFrames(2, 0.02);
    EXPECT_TRUE(game::GameData::IsGameStarted());
    EXPECT_EQ(count(), 2);
}

TEST_F(Loader, TheConnectionTestStartsTheLoaderOnceOrTwiceAsTheSceneSays) {
    for (const bool twice : {false, true}) {
        SCOPED_TRACE(twice);
        // Both passes share one engine, so the openings are counted afresh for the second.
        nextOpened = 0;
        e.scenes().loadScene(0);
        e.runFrame(0.02);
        auto& test = engine::GameObject::create("TestConnection").addComponent<game::TestConnection>();
        test.ConnectionSuccesfull = twice;
        e.runFrames(270, 0.02);
        // Two routines watch the same count and each opens the scene when it reaches 100.
        EXPECT_EQ(nextOpened, twice ? 2 : 1);
    }
}

TEST(TestConnectionAlone, DoesNothingWithoutALoader) {
    engine::Engine e;
    // Agent is static and is cleared here so that no loader from elsewhere can be picked up.
    LoadScene::Agent = nullptr;
    auto& test = engine::GameObject::create("TestConnection").addComponent<game::TestConnection>();
    // 300 frames are 6 seconds, longer than a whole count, so a load that was going to start would
    // have shown itself.
    e.runFrames(300, 0.02);
    EXPECT_TRUE(test.connectionSuccesfull);
    EXPECT_FALSE(e.scenes().hasPendingLoads());
}

TEST(SplashPicture, OneOfThePicturesIsShownAndEachCanBe) {
    engine::Engine e;
    int shown[3] = {};
    // If the three are equally likely, the chance that one is missed in all 60 runs is below one
    // in a billion.
    for (int run = 0; run < 60; ++run) {
        engine::GameObject& holder = engine::GameObject::create("Splash");
        // The holder stays inactive until its list is filled, because the picture is chosen on
        // activation and an empty list would offer nothing to choose.
        holder.setActive(false);
        auto& splash = holder.addComponent<game::SplashScreenLoader>();
        for (int i = 0; i < 3; ++i)
            splash.LoadingBGs.emplace_back(&engine::GameObject::create("BG", &holder.transform()));
        holder.setActive(true);
        int active = 0;
        for (int i = 0; i < 3; ++i)
            if (splash.LoadingBGs[size_t(i)]->activeSelf()) ++active, ++shown[i];
        EXPECT_EQ(active, 1);
        engine::GameObject::destroy(&holder);
        e.runFrame(0.02);
    }
    for (int count : shown) EXPECT_GT(count, 0);
}

TEST(LoadingPanelCount, ALastStepPastAHundredShowsItsWholePartAndTheCountStopsThere) {
    engine::Engine e;
    // The limit on a frame's length is raised so that the half-second frame below counts in full:
    // 0.5 times 20 is 10, and 95 becomes 105.
    e.time().setMaximumDeltaTime(1);
    engine::GameObject& object = engine::GameObject::create("Panel");
    auto& panel = object.addComponent<LoadingPanel>();
    auto& text = engine::GameObject::create("PercentText", &object.transform()).addComponent<engine::ui::Text>();
    panel.PercentText = &text;
    e.runFrame(0.02);
    panel.loading_time = 95;
    e.runFrame(0.5);
    EXPECT_EQ(text.text(), "105%");
    EXPECT_FLOAT_EQ(panel.loading_time, 105);
    // Further frames add nothing once the count has passed 100.
    e.runFrames(3, 0.02);
    EXPECT_FLOAT_EQ(panel.loading_time, 105);
    EXPECT_EQ(text.text(), "105%");
}

TEST(LoadingPanelPick, ChoosesAmongTheFirstThreeBackgroundsOnly) {
    engine::Engine e;
    int shown[5] = {};
    for (int run = 0; run < 200; ++run) {
        engine::GameObject& object = engine::GameObject::create("Panel");
        object.setActive(false);
        auto& panel = object.addComponent<LoadingPanel>();
        // Five backgrounds are supplied so that the last two could be chosen if the pick used the
        // list's whole length.
        for (int i = 0; i < 5; ++i) {
            engine::GameObject& bg = engine::GameObject::create("BG", &object.transform());
            panel.BG.emplace_back(&bg);
        }
        object.setActive(true);
        int active = 0;
        for (int i = 0; i < 5; ++i)
            if (panel.BG[size_t(i)]->activeSelf()) {
                ++shown[i];
                ++active;
            }
        EXPECT_EQ(active, 1);
        engine::GameObject::destroy(&object);
        e.runFrame(0.02);
    }
    EXPECT_GT(shown[0], 0);
    EXPECT_GT(shown[1], 0);
    EXPECT_GT(shown[2], 0);
    EXPECT_EQ(shown[3] + shown[4], 0);
}

}  // namespace
