/*
 * Gives each test an engine with an empty in-memory save, a 1280 by 720 screen and default advert
 * settings. SetUp loads no scene: a test first changes the save or the settings, then calls
 * open(), which loads the menu and sets `menu`. touch() then plays a gesture through simulated
 * input and engine frames. The advert settings and the table of adverts needed are shared by the
 * whole program, so TearDown puts them back for the next test.
 */
#pragma once
// The menu scene as the game builds it, with its garage, rider and upgrade panels, on a fresh save.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/ui/ScenarioRunner.h"
#include "engine/ui/UiSystem.h"
#include "game/ads/AdSettings.h"
#include "game/ads/HouseAdvert.h"
#include "game/frontend/TopPanel.h"
#include "game/scenes/SceneList.h"
#include "game/state/GameData.h"
#include "game/state/RewardedAdPreferences.h"

namespace garagetest {

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // The store is replaced first, so that the first-use values go into the new save.
        engine::PreferencesStore::openInMemory();
        game::GameData::EnsureFirstUse();
        game::AdSettings::current() = game::AdSettings{};
        engine::Screen::setSize(1280, 720);
        e.service<engine::ui::UiSystem>();
        savedAdverts_ = game::RewardedAdPreferences::defaultWatchedAdsCounts;
    }
    void TearDown() override {
        game::RewardedAdPreferences::defaultWatchedAdsCounts = savedAdverts_;
        game::AdSettings::current() = game::AdSettings{};
        // An advert left showing would carry over into the next test.
        if (game::HouseAdvert::isShowing()) game::HouseAdvert::end();
    }

    void open() {
        // Calling open() again replaces the list and loads the scene anew, so pointers into the
        // earlier menu must not be kept.
        list = std::make_unique<game::SceneList>(
            game::SceneContext::Open(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content", {}, &e.scenes()));
        list->Register(e.scenes());
        e.scenes().loadScene(1);
        e.runFrames(3, 0.02);
        menu = engine::GameObject::findObjectOfType<game::TopPanel>();
        ASSERT_NE(menu, nullptr);
    }
    static bool shown(const std::string& widget) {
        // A widget that is not found counts as not shown, and so does one under an inactive
        // parent.
        engine::GameObject* g = engine::ui::ScenarioRunner::findObject(widget);
        return g && g->activeInHierarchy();
    }
    // A finger from `from` to `to` (pixels, y up) over `seconds`, with `key` going down as it lifts.
    void touch(engine::Vec2 from, engine::Vec2 to, double seconds, std::optional<engine::Key> key = {}) {
        auto& input = e.service<engine::Input>();
        input.simulateTouchBegin(0, from);
        // Adding a half rounds to the nearest frame: 0.2 s gives 10 frames and 0.6 s gives 30,
        // even if the division falls just short.
        e.runFrames(int(seconds / 0.02 + 0.5), 0.02);
        input.simulateTouchEnd(0, to);
        if (key) input.simulateKeyDown(*key);
        e.runFrame(0.02);
        if (key) input.simulateKeyUp(*key);
        e.runFrames(2, 0.02);
    }

    engine::Engine e;
    std::unique_ptr<game::SceneList> list;
    game::TopPanel* menu = nullptr;

private:
    std::map<std::string, std::vector<int>> savedAdverts_;
};

}  // namespace garagetest
