#pragma once
// A small race set by hand for the progress, timer and report tests: a race HUD with its three
// progress bars, rank text and wrong-way panel (on an inactive object, so only its fields are
// used), a main camera, a level with a progress path of "DistanceWP" volumes, and bare bicycles
// (a body, a box and a controller) tagged "Player", "AI1" or "AI2" that the tests move by hand.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Camera.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/bicycle/BicycleController.h"
#include "game/level/LevelDetail.h"
#include "game/race/DistanceTravelled.h"
#include "game/race/DistanceWP.h"
#include "game/race/GameplayUIManager.h"

namespace racetest {

using engine::GameObject;
using engine::Vec3;

class RaceFixture {
public:
    // A progress path through `waypoints`, each a volume facing +Z; bars from `barMin` to `barMax`.
    explicit RaceFixture(const std::vector<Vec3>& waypoints, float barMin = 0, float barMax = 1) {
        engine::PreferencesStore::openInMemory();
        engine_.emplace();
        GameObject& camera = GameObject::create("Main Camera");
        camera.setTag("MainCamera");
        mainCamera = &camera.addComponent<engine::Camera>();

        GameObject& hudObject = GameObject::create("GameplayUI");
        hudObject.setActive(false);
        hud = &hudObject.addComponent<game::GameplayUIManager>();
        game::GameplayUIManager::Agent = hud;
        GameObject& bars = GameObject::create("Bars");
        for (auto* slot : {&hud->DistanceSlider, &hud->AI1_Slider, &hud->AI2_Slider}) {
            auto& slider = GameObject::create("Bar", &bars.transform()).addComponent<engine::ui::Slider>();
            slider.setRange(barMin, barMax);
            *slot = &slider;
        }
        hud->Ranking = &GameObject::create("Ranking", &bars.transform()).addComponent<engine::ui::Text>();
        hud->WrongWayPanel = &GameObject::create("WrongWayPanel", &bars.transform());
        hud->WrongWayPanel->setActive(false);
        hud->TimerText = &GameObject::create("TimerText", &bars.transform()).addComponent<engine::ui::Text>();

        GameObject& levelObject = GameObject::create("Level");
        level = &levelObject.addComponent<game::LevelDetail>();
        for (size_t i = 0; i < waypoints.size(); ++i)
            level->distanceWaypoints.emplace_back(
                &Volume("DistanceWP_" + std::to_string(i), "DistanceWP", waypoints[i], &levelObject));
        game::DistanceWP::AttachTo(*level);
    }
    ~RaceFixture() {
        engine_.reset();
        engine::PreferencesStore::close();
    }

    // A trigger volume across the track at `at`: 20 m wide, 10 m high, 1 m deep.
    static GameObject& Volume(const std::string& name, const std::string& tag, const Vec3& at,
                              GameObject* parent = nullptr) {
        GameObject& g = GameObject::create(name, parent ? &parent->transform() : nullptr);
        g.setTag(tag);
        g.transform().setPosition(at);
        auto& box = g.addComponent<engine::BoxCollider>();
        box.setSize({20, 10, 1});
        box.setTrigger(true);
        return g;
    }

    // A bicycle body with its progress, standing at `at`; "Player", "AI1" or "AI2".
    game::DistanceTravelled& Rider(const std::string& tag, const Vec3& at) {
        GameObject& g = GameObject::create(tag);
        g.setTag(tag);
        g.transform().setPosition(at);
        g.addComponent<engine::BoxCollider>().setSize({0.4f, 1, 1.6f});
        auto& body = g.addComponent<engine::Rigidbody>();
        body.setUseGravity(false);
        auto& controller = g.addComponent<game::BicycleController>();
        controller.isAI = tag != "Player";
        controller.isAI1 = tag == "AI1";
        controller.isAI2 = tag == "AI2";
        return g.addComponent<game::DistanceTravelled>();
    }

    // Puts a rider at `at` and lets the physics see it there.
    void Move(game::DistanceTravelled& rider, const Vec3& at, int steps = 2) {
        rider.transform().setPosition(at);
        Step(steps);
    }
    void Step(int steps = 1) { engine().runFrames(steps, engine().time().fixedDeltaTime()); }

    engine::Engine& engine() { return *engine_; }

    engine::Camera* mainCamera = nullptr;
    game::GameplayUIManager* hud = nullptr;
    game::LevelDetail* level = nullptr;

private:
    std::optional<engine::Engine> engine_;
};

}  // namespace racetest
