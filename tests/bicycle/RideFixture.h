/*
 * Gives each test its own engine and ground, while the bicycle data is loaded once and shared. A
 * test constructs a RideWorld first, since objects are created in its engine, then spawns
 * bicycles, holds keys and advances time by hand. Time moves only through Run and Frames, so a
 * test can change a spawned bicycle before its first frame. The preferences store is opened and
 * closed with the world, which keeps saves from passing between tests.
 */
#pragma once
// A small riding world for the bicycle tests: an engine, an in-memory save, flat ground and the
// bicycle catalog of the content folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferencesStore.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleFactory.h"
#include "game/content/BicycleCatalog.h"

namespace test {

inline const game::BicycleCatalog& Catalog() {
    // Loaded on the first call and kept until the program ends. A failed load is reported in the
    // test that made that call; later calls return the same catalog without loading again.
    static const game::BicycleCatalog catalog = [] {
        game::BicycleCatalog c;
        EXPECT_TRUE(c.Load(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content" / "bicycles")) << c.errorText();
        return c;
    }();
    return catalog;
}

// One bicycle of every type: 0-4, 5-9, 10-14, 15-17.
inline constexpr int kOnePerType[] = {0, 6, 11, 15};

inline engine::GameObject& StaticBox(const char* name, const engine::Vec3& centre, const engine::Vec3& size,
                                     const engine::Quat& rotation = engine::Quat(1, 0, 0, 0)) {
    engine::GameObject& g = engine::GameObject::create(name);
    g.transform().setPositionAndRotation(centre, rotation);
    g.addComponent<engine::BoxCollider>().setSize(size);
    return g;
}

class RideWorld {
public:
    static constexpr double kFrame = 0.02;  // one fixed step per frame

    RideWorld() {
        // The engine member is already constructed when this body runs, so objects can be created
        // here.
        engine::PreferencesStore::openInMemory();
        // Centred half a metre down and one metre thick, so its top lies at y = 0. It reaches 200
        // either way in x and 500 in z.
        StaticBox("Ground", {0, -0.5f, 0}, {400, 1, 1000});
    }
    ~RideWorld() { engine::PreferencesStore::close(); }

    game::BicycleController& Spawn(int index, const engine::Vec3& at = {0, 0, 0}, bool withModel = true) {
        game::BicycleFactory::Options options;
        options.withModel = withModel;
        // The index must be in the catalog, as the result of Find is dereferenced directly.
        return game::BicycleFactory::Build(*Catalog().Find(index), at, engine::Quat(1, 0, 0, 0), options);
    }

    engine::Input& input() { return engine.service<engine::Input>(); }
    // Adding 0.5 rounds to the nearest frame, so a quotient just under a whole number loses none:
    // 0.6 s gives 30 frames.
    void Run(double seconds) { engine.runFrames(int(seconds / kFrame + 0.5), kFrame); }
    void Frames(int n) { engine.runFrames(n, kFrame); }
    void Hold(engine::Key key) { input().simulateKeyDown(key); }
    void Let(engine::Key key) { input().simulateKeyUp(key); }

    engine::Engine engine;
};

// Length of the whole velocity, so falling counts too and rolling backwards still reads positive.
inline float Speed(const game::BicycleController& c) { return glm::length(c.rb->velocity()); }

}  // namespace test
