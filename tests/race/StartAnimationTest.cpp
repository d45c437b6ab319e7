// The start countdown: its order of numbers and shots, the fly-over camera drawn over the main
// camera and put away after it, `isAnimOver` after 8 s of game time (held while time stands still),
// and pictures of two countdown moments on a mission.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/bicycle/BicycleFactory.h"
#include "game/content/BicycleCatalog.h"
#include "game/level/LevelScene.h"
#include "game/race/StartAnimation.h"
#include "game/race/StartCountdownStage.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec3;
using game::StartAnimation;
namespace Stage = game::StartCountdownStage;

// Steps the start countdown frame by frame and checks it three ways: on three fixed start marks,
// as camera geometry alone, and as pictures of a built mission. Both fixtures create the tagged
// main camera, let `Stage::Build` make the `StartAnimation` and start its `PlayStartAnimation`
// routine; from then on the frames they run move it forward. `Run` and `At` take a length of time,
// not a moment, so the steps of a test add up, and changing one shifts the checks after it.
const fs::path kContent = fs::path(BIKESTUNT_SOURCE_DIR) / "content";
// A sixteenth of a second: every wait of the countdown falls on a frame exactly.
constexpr double kFrame = 0.0625;

game::StartMarks Grid() {
    game::StartMarks marks;
    marks.player.position = {0, 0, 0};
    marks.ai1.position = {-1.5f, 0, 2};
    marks.ai2.position = {1.5f, 0, 2};
    return marks;
}

class Countdown : public ::testing::Test {
protected:
    void SetUp() override {
        GameObject& main = GameObject::create("Main Camera");
        main.setTag("MainCamera");
        mainCamera = &main.addComponent<engine::Camera>();
        // With the main camera at 5, the fly-over camera is expected at 6 while it flies and at 4
        // once it is put away.
        mainCamera->setDepth(5);
        start = &Stage::Build(Grid());
        // Connected before the routine starts, because the first number shows before any frame has
        // run; a later listener would miss the 0 of "0123".
        start->numberShown.connect(main, [this](int n) { shown += std::to_string(n); });
        start->startRoutine(start->PlayStartAnimation());
    }
    // Adding 0.5 before the cut to int rounds to the nearest frame: 1.0625 s gives 17 frames.
    void Run(double seconds) { engine.runFrames(int(seconds / kFrame + 0.5), kFrame); }
    // Which numbers are showing, e.g. "0100".
    std::string Showing() const {
        std::string s;
        for (const auto& n : start->numbers) s += n->activeSelf() ? '1' : '0';
        return s;
    }
    engine::Camera& Fly() const { return *start->animCamera; }

    engine::Engine engine;
    engine::Camera* mainCamera = nullptr;
    StartAnimation* start = nullptr;
    std::string shown;
};

TEST_F(Countdown, ShowsTheFourNumbersInTwoShotsAndEndsAfterEightSecondsOfGameTime) {
    EXPECT_TRUE(Fly().gameObject().activeSelf());
    EXPECT_EQ(Fly().depth(), 6) << "drawn over the main camera";
    EXPECT_EQ(Fly().transform().position(), start->InitialPos[0]);
    EXPECT_EQ(Showing(), "1000");
    Run(1);
    EXPECT_NE(Fly().transform().position(), start->InitialPos[0]) << "the first shot moves";
    Run(2);
    EXPECT_EQ(Showing(), "0100");
    // Now 16 + 32 + 17 = 65 frames have run, one past 4 s. The second shot has only just begun, so
    // the camera is near its start but may have moved a little; hence the tolerance of 0.2.
    Run(1.0625);
    EXPECT_EQ(Showing(), "0010");
    EXPECT_NEAR(glm::distance(Fly().transform().position(), start->InitialPos[1]), 0, 0.2f) << "the second shot";
    for (auto* tween : Fly().gameObject().getComponents<engine::TweenAnimation>())
        EXPECT_EQ(tween->isPlaying(), tween->id == "Two") << tween->id;
    Run(2);
    EXPECT_EQ(Showing(), "0001");
    // The steps so far add up to 6.0625 s, so this runs 29 frames to reach 7.875 s. Two single
    // frames then close in on the end from below.
    Run(7.875 - 6.0625);
    EXPECT_FALSE(start->isAnimOver) << "at 7.875 s";
    EXPECT_TRUE(Fly().gameObject().activeSelf());
    Run(kFrame);
    EXPECT_FALSE(start->isAnimOver) << "at 7.9375 s";
    Run(kFrame);
    EXPECT_TRUE(start->isAnimOver) << "at 8 s";
    EXPECT_FALSE(Fly().gameObject().activeSelf());
    EXPECT_EQ(Fly().depth(), 4) << "below the main camera";
    EXPECT_EQ(Showing(), "0001") << "the last number stays";
    EXPECT_EQ(shown, "0123");
    // At 9 s the last number's object is still active, so the fade has to be read from its text's
    // alpha.
    Run(1);
    const auto texts = start->numbers[3]->getComponentsInChildren<engine::ui::Text>();
    ASSERT_FALSE(texts.empty());
    EXPECT_LT(texts.back()->color.a, 0.01f) << "the scene lets GO! fade out on its own";
}

TEST_F(Countdown, HoldsWhileTheTimeScaleIsZero) {
    // Set before any frame runs, so the 320 frames below add no game time. The countdown then
    // still needs its full 128 frames: 127 to reach 7.9375 s and one more.
    engine.time().setTimeScale(0);
    Run(20);
    EXPECT_FALSE(start->isAnimOver);
    EXPECT_EQ(Showing(), "1000");
    EXPECT_EQ(Fly().transform().position(), start->InitialPos[0]) << "the shot holds too";
    engine.time().setTimeScale(1);
    Run(7.9375);
    EXPECT_FALSE(start->isAnimOver);
    Run(kFrame);
    EXPECT_TRUE(start->isAnimOver);
}

TEST(CountdownShots, LookAtTheRidersFromAheadThenDownTheTrackFromBehind) {
    engine::Engine engine;
    game::StartMarks marks = Grid();
    const auto shots = Stage::Shots(marks);
    const Vec3 centre(0, 0, 4.0f / 3);
    // The track runs along +z here, so a positive result is in front of the riders and a negative
    // one behind them.
    const auto ahead = [&](const Vec3& at) { return at.z - centre.z; };
    EXPECT_GT(ahead(shots[0].from), 5);
    EXPECT_GT(std::abs(shots[0].from.x), 5) << "off to the side";
    EXPECT_LT(ahead(shots[1].from), -5);
    EXPECT_LT(ahead(shots[1].to), 0);
    EXPECT_GT(ahead(shots[1].lookAt), 20);
    for (const auto& shot : shots)
        for (const auto& [at, euler] : {std::pair{shot.from, shot.fromEuler}, std::pair{shot.to, shot.toEuler}}) {
            EXPECT_GE(at.y, 1.4f);
            // The camera looks toward its target.
            const Vec3 view = engine::rotation::euler(euler) * Vec3(0, 0, 1);
            // A cosine above 0.999 leaves less than 3 degrees between the view and the target.
            EXPECT_GT(glm::dot(view, glm::normalize(shot.lookAt - at)), 0.999f);
        }
}

// A countdown moment of forest mission 3, photographed headless.
class CountdownPicture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PreferencesStore::openInMemory();
        engine_.emplace();
        auto& renderer = engine_->service<engine::Renderer>();
        engine_->service<engine::ui::UiSystem>();
        // Without a drawing surface the test is skipped, not failed. `SetUp` returns here, so no
        // mission is built and `start_` stays null.
        if (std::string error = renderer.openHeadless(960, 540); !error.empty())
            GTEST_SKIP() << "no drawing surface: " << error;
        built_ = game::LevelScene::Build(0, 2, kContent);
        ASSERT_EQ(built_.error, "");
        ASSERT_TRUE(catalog_.Load(kContent / "bicycles")) << catalog_.errorText();
        const game::StartPose* poses[] = {&built_.marks.player, &built_.marks.ai1, &built_.marks.ai2};
        const char* tags[] = {"Player", "AI1", "AI2"};
        for (int i = 0; i < 3; ++i) {
            game::BicycleFactory::Options options;
            options.tag = options.name = tags[i];
            options.withStatus = false;
            game::BicycleFactory::Build(*catalog_.Find(i * 5), poses[i]->position, poses[i]->rotation, options);
        }
        GameObject& main = GameObject::create("Main Camera");
        main.setTag("MainCamera");
        auto& camera = main.addComponent<engine::Camera>();
        camera.setClipPlanes(0.2f, game::LevelGenerator::ViewDistance(0));
        main.transform().setPosition(built_.marks.player.position + Vec3(0, 2, -6));
        start_ = &Stage::Build(built_.marks);
        start_->startRoutine(start_->PlayStartAnimation());
    }
    // Runs after a skipped `SetUp` too. The engine goes first, so its objects are destroyed while
    // the store is still open.
    void TearDown() override {
        engine_.reset();
        engine::PreferencesStore::close();
    }
    // Moves on by `seconds` from the last picture: the test's calls with 1, 4 and 2 photograph the
    // countdown at 1, 5 and 7 s.
    engine::Image At(double seconds, const std::string& name) {
        engine_->runFrames(int(seconds / 0.02 + 0.5), 0.02);
        engine::Image image = engine_->service<engine::Renderer>().renderToImage();
        image.savePng(std::string(BIKESTUNT_BINARY_DIR) + "/countdown-" + name + ".png");
        return image;
    }

    std::optional<engine::Engine> engine_;
    game::LevelScene::Built built_;
    game::BicycleCatalog catalog_;
    StartAnimation* start_ = nullptr;
};

// Sums the differences of the three colour channels and ignores alpha. Orange against cream gives
// 0 + 107 + 188 = 295, far above the limit of 40 in `NearColour`, so neither is counted as the
// other.
int Distance(const engine::Rgba8& a, const engine::Rgba8& b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Pixels near `colour` in the middle of the picture, where the number stands.
int NearColour(const engine::Image& image, const engine::Rgba8& colour) {
    int n = 0;
    // At 960 by 540 this covers rows 162 to 377 and columns 384 to 575, or 41472 pixels; the 2000
    // asked for below is about a twentieth of them.
    for (int y = image.height() * 3 / 10; y < image.height() * 7 / 10; ++y)
        for (int x = image.width() * 4 / 10; x < image.width() * 6 / 10; ++x)
            n += Distance(image.at(x, y), colour) < 40;
    return n;
}

TEST_F(CountdownPicture, TheNumbersStandOutlinedInTheMiddleOfEachShot) {
    const engine::Image three = At(1, "3");
    const engine::Image one = At(4, "1");
    const engine::Image go = At(2, "go");
    const engine::Rgba8 orange{255, 138, 31, 255}, cream{255, 245, 219, 255}, green{61, 220, 132, 255},
        outline{13, 15, 23, 255};
    EXPECT_GT(NearColour(three, orange), 2000) << "the 3 in the theme's orange";
    EXPECT_GT(NearColour(one, cream), 800) << "the 1";
    EXPECT_GT(NearColour(go, green), 2000) << "GO! in green";
    EXPECT_GT(NearColour(three, outline), 500) << "its dark outline";
    // Two different shots: the pictures differ away from the number too.
    EXPECT_GT(Distance(three.average(0, 0.75f, 0.3f, 1), one.average(0, 0.75f, 0.3f, 1)) +
                  Distance(three.average(0.7f, 0, 1, 0.25f), one.average(0.7f, 0, 1, 0.25f)),
              30);
}

}  // namespace
