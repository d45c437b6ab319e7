// The device check's classes by memory, the phone or tablet layout, the hiding of computer riders
// no camera sees, and the collider baked from a posed skinned mesh.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/physics/MeshCollider.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/settings/AspectRatioL.h"
#include "game/settings/BlendCollider.h"
#include "game/settings/CustomCullingMask.h"
#include "game/settings/QualityChoice.h"
#include "game/settings/QualityStepDown.h"
#include "game/settings/RAMCheck.h"
#include "game/settings/SettingsPanel.h"
#include "game/settings/ShowFps.h"
#include "game/state/GameData.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::GameData;

// The memory source is a static hook and the choice and the log are reached through static calls,
// so they are not tied to one engine. They are reset around each test, or one test's device would
// decide the next one's class.
class DeviceCheck : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PreferencesStore::openInMemory();
        game::QualityChoice::Reset();
        engine::Debug::clear();
    }
    // The hook holds a lambda from the test that has just ended. Clearing it keeps later tests
    // from using that test's memory size.
    void TearDown() override { game::RAMCheck::memorySource = nullptr; }
    game::RAMCheck& check(int64_t megabytes) {
        // The source must be in place before Ensure, because the check reads it in the frame that
        // follows. The size is captured by value, since the lambda outlives this call.
        game::RAMCheck::memorySource = [megabytes] { return megabytes; };
        game::RAMCheck& made = game::RAMCheck::Ensure();
        e.runFrames(1, 0.02);
        return made;
    }
    engine::Engine e;
};

// More than 4 GB is needed for Medium: 4096 MB is still Low and 4097 MB is not. The stored class
// and the engine's level are separate scales: High is stored as 2 but sets level 3, while Low and
// Medium are 0 and 1 on both.
TEST_F(DeviceCheck, MemoryPicksTheClassItsStoredQualityAndTheEnginesLevel) {
    const struct {
        int64_t megabytes;
        int stored, engineLevel;
        bool veryLow;
        const char* line;
    } cases[] = {
        {2048, 0, 0, true, "Low-spec device detected. Quality level set to Low."},
        {4096, 0, 0, true, "Low-spec device detected. Quality level set to Low."},  // 4.0 GB is not above 4
        {4097, 1, 1, false, "Medium-spec device detected. Quality level set to Medium."},
        {6144, 1, 1, false, "Medium-spec device detected. Quality level set to Medium."},
        {8192, 2, 3, false, "High-spec device detected. Quality level set to High."},
    };
    for (const auto& c : cases) {
        engine::Engine run;  // each check is a program start of its own
        // Reopening the store drops the quality saved by the row before, so each row starts
        // without an earlier choice.
        engine::PreferencesStore::openInMemory();
        engine::Debug::clear();
        game::RAMCheck::memorySource = [&c] { return c.megabytes; };
        game::RAMCheck& ram = game::RAMCheck::Ensure();
        run.runFrames(1, 0.02);
        EXPECT_EQ(GameData::GetCurrentQuality(), c.stored) << c.megabytes;
        EXPECT_EQ(run.service<engine::Renderer>().quality().level(), c.engineLevel) << c.megabytes;
        EXPECT_EQ(ram.isVerylow, c.veryLow) << c.megabytes;
        EXPECT_TRUE(engine::Debug::contains(c.line)) << c.megabytes;
        EXPECT_FALSE(engine::Debug::contains("isQuality")) << "no particles to switch outside the race";
    }
}

TEST_F(DeviceCheck, ItSurvivesSceneLoadsAndChoosesOnce) {
    e.scenes().registerScene(0, "Splash", [](engine::Scene&) {});
    e.scenes().registerScene(1, "Menu", [](engine::Scene&) {});
    e.scenes().loadScene(0);
    e.runFrames(1, 0.02);
    game::RAMCheck& ram = check(8192);
    // 8192 MB stores 2. Writing 1 over it makes a second run of the check visible, since that
    // would put 2 back after the scene change.
    GameData::SetCurrentQuality(1);
    e.scenes().loadScene(1);
    e.runFrames(2, 0.02);
    // The address is compared, so the component must have lived through the load; a new one made
    // by the next scene would not pass.
    EXPECT_EQ(GameObject::findObjectOfType<game::RAMCheck>(), &ram);
    EXPECT_EQ(GameData::GetCurrentQuality(), 1) << "the check ran once, at its start";
}

TEST_F(DeviceCheck, APlayersOwnChoiceOutlivesTheNextStart) {
    GameData::SetCurrentQuality(2);
    // The value is stored and also marked as the player's. 2048 MB would otherwise give 0, so
    // finding 2 afterwards shows that the mark won.
    game::QualityChoice::ChosenByPlayer(2);
    check(2048);
    EXPECT_EQ(GameData::GetCurrentQuality(), 2);
    EXPECT_EQ(game::QualityChoice::Describe(), "Your own choice");
}

TEST_F(DeviceCheck, ParticlesAreSwitchedOnlyInTheRaceScene) {
    for (const auto& [index, name] : {std::pair{1, "Menu"}, {2, "Game"}}) {
        e.scenes().registerScene(index, name, [](engine::Scene&) {});
        e.scenes().loadScene(index);
        e.runFrames(1, 0.02);
        // The log is emptied after the scene has loaded, so a line written while loading cannot
        // pass for the result of the call below.
        engine::Debug::clear();
        game::RAMCheck::Ensure().CheckParticles(true);
        // Both scenes make the same call. The line is expected in scene 2, the race, and must be
        // missing in scene 1.
        EXPECT_EQ(engine::Debug::contains("isQuality"), index == 2) << name;
    }
}

// The shape is width over height, with both ends of the range counted as tablet: 1500 by 1000 is
// 1.5 and 1100 by 1000 is 1.1. A square at 1.0 and a screen at 1.6 fall outside and are phones.
// Tablets scale the backdrop by 6, phones by 9.
TEST(AspectLayout, TabletShapesFromOnePointOneToOnePointFiveEverythingElseIsAPhone) {
    const struct {
        int width, height;
        bool phone;
        float scale;
    } cases[] = {{1500, 1000, false, 6}, {1600, 1000, true, 9}, {1024, 768, false, 6},
                 {1100, 1000, false, 6}, {1000, 1000, true, 9}, {1920, 1080, true, 9}};
    for (const auto& c : cases) {
        engine::Engine e;
        // The size is set before the layout's first frame, in which the layout makes its choice.
        engine::Screen::setSize(c.width, c.height);
        GameObject::create("Camera").addComponent<engine::Camera>();
        GameObject& backdrop = GameObject::create("BG");
        auto& layout = GameObject::create("Layout").addComponent<game::AspectRatioL>();
        layout.BG = &backdrop;
        e.runFrames(1, 0.02);
        EXPECT_EQ(layout.isMobile, c.phone) << c.width << "x" << c.height;
        EXPECT_EQ(backdrop.transform().localScale(), Vec3(c.scale));
        EXPECT_EQ(game::AspectRatioL::agent.get(), &layout);
    }
    // The screen size is static and outlasts the engines made in the loop. Setting it here keeps
    // later tests from inheriting the last row's 1920 by 1080.
    engine::Screen::setSize(1280, 720);
}

// A small computer rider: a renderer on the bicycle itself, a second on a child wheel, and an
// animator on a child rider. No camera is created; the tests call the visibility callbacks
// themselves.
class OffScreenRider : public ::testing::Test {
protected:
    void SetUp() override {
        bicycle = &GameObject::create("AI1");
        frame = &bicycle->addComponent<engine::MeshRenderer>(engine::MeshBuilder().box(Vec3(0), Vec3(1)).build(),
                                                             nullptr);
        GameObject& wheel = GameObject::create("Wheel", &bicycle->transform());
        wheelRenderer = &wheel.addComponent<engine::MeshRenderer>(frame->mesh(), nullptr);
        GameObject& rider = GameObject::create("Rider", &bicycle->transform());
        animator = &rider.addComponent<engine::Animator>();
        // Attached once the children exist, because the mask collects the renderers below the
        // bicycle. The test expects two of them, with the bicycle's own first.
        mask = game::CustomCullingMask::AttachTo(*bicycle);
        e.runFrames(1, 0.02);
    }
    // True only while all three parts are on. A false result means at least one is off, so the
    // first test looks at the parts one by one.
    bool drawn() const { return wheelRenderer->enabled() && animator->enabled() && frame->enabled(); }

    engine::Engine e;
    GameObject* bicycle = nullptr;
    engine::MeshRenderer *frame = nullptr, *wheelRenderer = nullptr;
    engine::Animator* animator = nullptr;
    game::CustomCullingMask* mask = nullptr;
};

TEST_F(OffScreenRider, HiddenOneAndAHalfSecondsAfterLeavingTheViewAndShownTheMomentItReturns) {
    ASSERT_NE(mask, nullptr);
    ASSERT_EQ(mask->_AIRenderers.size(), 2u);
    EXPECT_EQ(mask->_AIRenderers.front().get(), frame);
    // Starts the delay; nothing is switched off yet. The log line is made of the object's name,
    // AI1, and the new state.
    mask->onBecameInvisible();
    EXPECT_TRUE(engine::Debug::contains("AI1Invisible"));
    e.runFrames(70, 0.02);  // 1.4 s
    EXPECT_TRUE(drawn());
    // Six more frames bring the total to 76, or 1.52 seconds, just past the delay of one and a
    // half.
    e.runFrames(6, 0.02);
    EXPECT_FALSE(wheelRenderer->enabled());
    EXPECT_FALSE(animator->enabled());
    // The bicycle's own renderer must stay on: with it off, no camera could report it as seen
    // again and the rider would stay hidden for good.
    EXPECT_TRUE(frame->enabled()) << "the watched renderer keeps the notifications coming";
    mask->onBecameVisible();
    // No frame runs between the callback and this check, so the parts must come back inside the
    // call itself.
    EXPECT_TRUE(drawn());
    EXPECT_TRUE(engine::Debug::contains("AI1Visible"));
}

TEST_F(OffScreenRider, BackInViewWithinTheDelayStaysDrawnThroughout) {
    mask->onBecameInvisible();
    // One second away is within the delay. The two seconds after the return run well past the
    // moment at which the first departure would have hidden the rider, so a countdown left running
    // would show up.
    e.runFrames(50, 0.02);
    mask->onBecameVisible();
    e.runFrames(100, 0.02);
    EXPECT_TRUE(drawn());
    // A second departure waits its own full delay.
    mask->onBecameInvisible();
    // 1.4 seconds after the second departure the rider must still be drawn, and at 1.6 seconds it
    // must be gone. Time left over from the first departure does not shorten the wait.
    e.runFrames(70, 0.02);
    EXPECT_TRUE(drawn());
    e.runFrames(10, 0.02);
    EXPECT_FALSE(drawn());
}

TEST(BakedCollider, TheMeshColliderTakesTheSkinnedMeshAsItsBonesHoldIt) {
    engine::Engine e;
    auto mesh = engine::MeshBuilder().box(Vec3(0, 0.5f, 0), Vec3(1)).build();
    for (const Vec3& p : mesh->positions) {
        // Corners above y 0.5 hang on bone 1 and the others on bone 0, each with full weight, so a
        // corner moves exactly as its one bone does and nothing is blended.
        mesh->boneIndices.emplace_back(p.y > 0.5f ? 1 : 0, 0, 0, 0);
        mesh->boneWeights.emplace_back(1, 0, 0, 0);
    }
    // The arrays were edited directly, so the mesh has to be told that its contents changed.
    mesh->markChanged();
    GameObject& figure = GameObject::create("Figure");
    // Inactive until the skin, the collider and the baking component are all in place, because the
    // bake needs the other two when it starts.
    figure.setActive(false);
    auto& skinned = figure.addComponent<engine::MeshRenderer>(mesh, nullptr);
    // Bone 0 is left at rest and bone 1 is raised by two units, so only the upper corners should
    // move in the baked shape.
    const engine::Mat4 raised = glm::translate(engine::Mat4(1), Vec3(0, 2, 0));
    skinned.setSkin({engine::Mat4(1), raised}, engine::Bounds{});
    auto& collider = figure.addComponent<engine::MeshCollider>();
    figure.addComponent<game::BlendCollider>();
    figure.setActive(true);
    e.runFrames(1, 0.02);
    ASSERT_EQ(collider.vertices().size(), mesh->positions.size());
    // Baking moves the corners but keeps their number and order, so the triangles can be taken
    // over unchanged.
    EXPECT_EQ(collider.indices(), mesh->indices);
    for (size_t i = 0; i < mesh->positions.size(); ++i) {
        const float lift = mesh->positions[i].y > 0.5f ? 2.0f : 0.0f;
        // The coordinates are small halves and whole numbers, which a float holds exactly, so they
        // are compared without a tolerance.
        EXPECT_EQ(collider.vertices()[i], mesh->positions[i] + Vec3(0, lift, 0));
    }
}

}  // namespace

namespace {

// The target is 60 frames a second and 90 percent of it is 54, so 55 still passes and 53 is slow.
TEST(FrameRateWatchTest, OnlyTheSpanAfterTheWarmUpIsTimedAndBelowNinetyPercentIsSlow) {
    const struct {
        double frameSeconds;
        bool slow;
    } cases[] = {{1.0 / 60, false}, {1.0 / 55, false}, {1.0 / 53, true}, {1.0 / 30, true}};
    for (const auto& c : cases) {
        game::FrameRateWatch watch(60);
        // One frame of 0.9 seconds would pull the average far down if it were timed. The exact
        // rates expected below show that it is left out.
        watch.Feed(0.9);  // a loading hitch inside the warm-up
        int frames = 0;
        while (!watch.Feed(c.frameSeconds)) ++frames;
        // The rate is rounded to a whole number, since 1 divided by a frame time such as 1/53 need
        // not come out exact.
        EXPECT_EQ(watch.framesPerSecond(), int(std::lround(1 / c.frameSeconds)));
        EXPECT_EQ(watch.slow(), c.slow) << 1 / c.frameSeconds;
    }
}

TEST(QualityStepDownTest, StepsOneClassAtATimeDownToLowAndSaysSo) {
    engine::Engine e;
    engine::PreferencesStore::openInMemory();
    game::QualityChoice::Reset();
    // The class is set as one chosen by memory, not by the player, and High leaves two steps to go
    // down.
    game::QualityChoice::ChosenByMemory(game::QualityChoice::Class::High, 16);
    engine::Debug::clear();
    // The arguments are the measured rate and the target, and both appear in the log line and in
    // the description shown to the player.
    EXPECT_TRUE(game::QualityStepDown::StepDown(41, 60));
    EXPECT_EQ(game::QualityChoice::Current(), game::QualityChoice::Class::Medium);
    // One step down from High moves the engine from level 3 to level 1, because Medium is 1 there;
    // the stored class goes from 2 to 1.
    EXPECT_EQ(e.service<engine::Renderer>().quality().level(), 1);
    EXPECT_EQ(game::GameData::GetCurrentQuality(), 1);
    EXPECT_TRUE(engine::Debug::contains("The race ran at 41 of 60 frames a second: quality stepped down to Medium."));
    EXPECT_EQ(game::QualityChoice::Describe(), "Medium, stepped down: the race ran at 41 of 60 frames a second");
    EXPECT_TRUE(game::QualityStepDown::StepDown(30, 60));
    // At Low there is no class left, so the call reports false, and the engine's level must stay
    // at 0.
    EXPECT_FALSE(game::QualityStepDown::StepDown(20, 60)) << "Low is the floor";
    EXPECT_EQ(e.service<engine::Renderer>().quality().level(), 0);
    EXPECT_FALSE(game::QualityStepDown::Applies()) << "a run without a window is not timed";
}

}  // namespace

namespace {

TEST(FrameRateCounter, ShowsTheSmoothedFramesASecondAndNothingWhenSwitchedOff) {
    engine::Engine e;
    engine::PreferencesStore::openInMemory();
    game::ShowFps& counter = game::ShowFps::Ensure();
    counter.SetShown(true);
    // 200 frames of 0.025 seconds are five seconds, long enough for the smoothed value to settle
    // at 1 / 0.025 = 40.
    e.runFrames(200, 0.025);
    EXPECT_EQ(counter.m_Text->text(), "40 Fps");
    counter.SetShown(false);
    // A few frames run after switching off, so the counter would have had time to write a new
    // figure if it were still counting.
    e.runFrames(5, 0.025);
    EXPECT_EQ(counter.m_Text->text(), "");
}

}  // namespace
