// A mission's level made a part at a time ahead of its environment (as the loader makes it while
// it counts) is the level the environment makes when it opens: the same objects in the same
// order, in the same places, with the same parts; and one made for another mission, or left
// unfinished, changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <typeinfo>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/LevelDetail.h"
#include "game/level/LevelScene.h"
#include "game/level/PreparedLevel.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;

const fs::path kContent = fs::path(BIKESTUNT_SOURCE_DIR) / "content";

// Every object of the open scenes in their order: where it hangs, its name, tag, activity, pose
// and its components, with what matters of the colliders and meshes.
std::string Describe() {
    std::ostringstream out;
    out.precision(9);
    engine::Engine::current().scenes().forEachObject([&](GameObject& g) {
        std::string path = g.name();
        for (const engine::Transform* t = g.transform().parent(); t; t = t->parent())
            path = t->gameObject().name() + "/" + path;
        const auto p = g.transform().position();
        const auto r = g.transform().rotation();
        const auto s = g.transform().lossyScale();
        out << path << " [" << g.tag() << "] " << g.activeInHierarchy() << " " << p.x << "," << p.y << "," << p.z << " "
            << r.w << "," << r.x << "," << r.y << "," << r.z << " " << s.x << "," << s.y << "," << s.z;
        for (const auto& c : g.components()) {
            const auto& component = *c;
            out << " " << typeid(component).name();
            if (const auto* box = dynamic_cast<const engine::BoxCollider*>(c.get()))
                out << "(" << box->size().x << "," << box->size().y << "," << box->size().z << " " << box->isTrigger()
                    << ")";
            if (const auto* mesh = dynamic_cast<const engine::MeshRenderer*>(c.get()); mesh && mesh->mesh())
                out << "(" << mesh->mesh()->vertexCount() << "v " << mesh->mesh()->triangleCount() << "t)";
        }
        out << "\n";
        return false;
    });
    return out.str();
}

// The hidden object the level is made under, if there is one.
GameObject* Holder() {
    GameObject* found = nullptr;
    engine::Engine::current().scenes().forEachObject([&](GameObject& g) {
        if (g.name() == game::PreparedLevel::kHolderName) found = &g;
        return found != nullptr;
    });
    return found;
}

class PreparedLevels : public ::testing::Test {
protected:
    void SetUp() override { engine::PreferencesStore::openInMemory(); }
    void TearDown() override {
        game::PreparedLevel::Discard();
        engine::PreferencesStore::close();
    }

    // The environment of `map` showing `mission`, built into scene 3 of a fresh engine; before it,
    // with `prepare`, the level is made in small parts over frames in scene 1, as in the menu.
    static std::string Environment(int map, int mission, bool prepare, int* parts = nullptr, int preparedMission = -1) {
        engine::Engine e;
        engine::Ref<GameObject> made;
        e.scenes().registerScene(1, "Menu", [](engine::Scene&) { GameObject::create("MenuThing"); });
        e.scenes().registerScene(3, "Environment", [&](engine::Scene&) {
            const auto built = game::LevelScene::Build(map, mission, kContent);
            EXPECT_EQ(built.error, "");
        });
        e.scenes().loadScene(1);
        e.runFrame(0.02);
        if (prepare) {
            game::PreparedLevel level(kContent, map, preparedMission < 0 ? mission : preparedMission);
            int steps = 0;
            while (!level.Step(0.002)) {
                e.runFrame(0.02);
                ++steps;
            }
            EXPECT_TRUE(level.offered());
            if (parts) *parts = steps;
            made = &Holder()->transform().child(0)->gameObject();
        }
        e.scenes().loadScene(3);
        e.runFrame(0.02);
        EXPECT_EQ(Holder(), nullptr);
        if (made && preparedMission < 0) {
            EXPECT_EQ(made->transform().parent()->gameObject().name(), "Mission_" + std::to_string(mission))
                << "taken, not made again";
        } else if (prepare) {
            EXPECT_FALSE(made) << "thrown away";
        }
        EXPECT_TRUE(game::LevelDetail::Agent);
        return Describe();
    }
};

TEST_F(PreparedLevels, ALevelMadeInPartsAheadIsTheLevelMadeWhenTheEnvironmentOpens) {
    for (const auto& [map, mission] : {std::pair{0, 4}, std::pair{2, 7}}) {
        SCOPED_TRACE("map " + std::to_string(map) + " mission " + std::to_string(mission));
        const std::string atOpen = Environment(map, mission, false);
        int parts = 0;
        const std::string ahead = Environment(map, mission, true, &parts);
        EXPECT_GT(parts, 10) << "made over many frames";
        EXPECT_EQ(ahead, atOpen);
        EXPECT_GT(atOpen.size(), 10000u);
    }
}

TEST_F(PreparedLevels, ALevelMadeForAnotherMissionIsThrownAwayAndTheRightOneMade) {
    const std::string atOpen = Environment(1, 2, false);
    EXPECT_EQ(Environment(1, 2, true, nullptr, 5), atOpen);
}

TEST_F(PreparedLevels, ALevelLeftUnfinishedEndsWithTheSceneThatWasMakingIt) {
    engine::Engine e;
    e.scenes().registerScene(1, "Menu", [](engine::Scene&) {});
    e.scenes().registerScene(2, "Next", [](engine::Scene&) {});
    e.scenes().loadScene(1);
    e.runFrame(0.02);
    game::PreparedLevel level(kContent, 0, 3);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(level.Step(0.001));
    EXPECT_NE(Holder(), nullptr);
    e.scenes().loadScene(2);
    e.runFrame(0.02);
    EXPECT_EQ(Holder(), nullptr);
    EXPECT_TRUE(level.Step(0.02)) << "nothing left to make it in";
    EXPECT_FALSE(level.offered());
    EXPECT_EQ(game::PreparedLevel::OfferedLevels(kContent, 0), nullptr);
}

}  // namespace
