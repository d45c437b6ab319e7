/*
 * Plays a randomly timed scene twice from one seed and compares a hash of the whole debug log,
 * then expects another seed to hash differently. A routine draws waits, positions and lifetimes
 * from the shared Random state and logs each spawn; the runner seeds that state before the engine
 * exists and joins the log after it has gone.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// Spawns things at random moments and logs where they land.
struct Spawner : Component {
    void start() override { startRoutine(spawnLoop()); }
    Routine spawnLoop() {
        for (int i = 0; i < 20; ++i) {
            co_await WaitForSeconds{Random::Range(0.01f, 0.2f)};
            GameObject& g = GameObject::create("spawn" + std::to_string(i));
            g.transform().setPosition(Random::insideUnitSphere() * 10.0f);
            Debug::log("spawn " + std::to_string(i) + " at frame " +
                       std::to_string(Engine::current().time().frameCount()) + " pos " +
                       std::to_string(g.transform().position().x));
            if (Random::Range(0, 2) == 0) GameObject::destroy(&g, Random::Range(0.0f, 0.5f));
        }
    }
};

size_t runLogged(uint32_t seed) {
    Debug::setEcho(false);
    Debug::clear();
    Random::InitState(seed);
    {
        Engine e;
        GameObject::create("spawner").addComponent<Spawner>();
        // Five seconds outlast the slowest run: 20 waits of at most 0.2 s, each up to a frame
        // late, take about 4.3 s.
        e.runFrames(300, 1.0 / 60);
        Debug::log("objects left " + std::to_string(e.scenes().activeScene()->objects().size()));
    }
    std::string all;
    for (const LogLine& l : Debug::lines()) all += l.text + "\n";
    Debug::setEcho(true);
    return std::hash<std::string>{}(all);
}

TEST(Determinism, SameSeedSameLog) {
    const size_t first = runLogged(1234);
    EXPECT_EQ(runLogged(1234), first);
    EXPECT_NE(runLogged(99), first);
}

}  // namespace
