// The frame watch of a scene counts the frames after the scene's first two, keeps the longest, and
// says both in the log when its scene ends.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/frontend/FrameWatch.h"

namespace {

// Holds up one frame of the scene: the one numbered `frame`.
class SlowFrame : public engine::Component {
public:
    uint64_t frame = 0;
    void update() override {
        if (engine::Engine::current().time().frameCount() == frame)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
};

TEST(FrameWatch, KeepsTheLongestFrameAfterTheFirstAndSaysSoWhenTheSceneEnds) {
    engine::Engine e;
    engine::Debug::clear();
    game::FrameWatch* watch = nullptr;
    e.scenes().registerScene(0, "Watched", [&](engine::Scene&) {
        engine::GameObject& flow = engine::GameObject::create("Flow");
        watch = &flow.addComponent<game::FrameWatch>();
        watch->scene = 0;
        // The first frame, which builds the scene, is held up too: it is not counted.
        flow.addComponent<SlowFrame>().frame = 1;
    });
    e.scenes().registerScene(1, "Next", [](engine::Scene&) {});
    e.scenes().loadScene(0);
    e.runFrames(5, 0.02);
    ASSERT_NE(watch, nullptr);
    EXPECT_EQ(watch->frames(), 3);
    EXPECT_LT(watch->longestMs(), 100);
    engine::GameObject::findObjectOfType<SlowFrame>()->frame = e.time().frameCount() + 2;
    e.runFrames(3, 0.02);
    EXPECT_EQ(watch->frames(), 6);
    EXPECT_GE(watch->longestMs(), 100);
    e.scenes().loadScene(1);
    e.runFrame(0.02);
    EXPECT_TRUE(engine::Debug::contains("Scene 0 frames: 6, the longest "));
}

}  // namespace
