#pragma once
// A menu with the daily bonus, opened again and again on one save with a clock the test sets:
// each launch is a new engine (the old one quits first), so the day tracker decides afresh.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/LocalClock.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "game/daily/DailyBonusManager.h"
#include "game/daily/DailyBonusPanel.h"
#include "game/daily/DailyContent.h"
#include "game/daily/DayRecorder.h"
#include "game/daily/LaunchClock.h"
#include "game/state/GameData.h"
#include "tests/prefs/TempFolder.h"

namespace test {

class DailyFixture : public ::testing::Test {
protected:
    using LocalClock = engine::LocalClock;
    static constexpr int64_t kHour = LocalClock::ticksPerHour;

    void SetUp() override {
        ASSERT_TRUE(engine::PreferencesStore::open(dir.path()).saving());
        engine::DataFolder::setCurrent(dir.path());
        game::GameData::IsGameStarted(true);  // as the loader marks it at the first start
        LocalClock::setSource([this] { return clock; });
        game::LaunchClock::setSteadySource([this] { return steady; });
        game::LaunchClock::Reset();
        engine::Debug::clear();
    }
    void TearDown() override {
        engine_.reset();
        LocalClock::setSource(nullptr);
        game::LaunchClock::setSteadySource(nullptr);
        game::LaunchClock::Reset();
        engine::PreferencesStore::close();
    }

    // Quits the running menu, lets `hours` pass (on the wall clock and in real time), runs
    // `meanwhile` and opens the menu again, as a new run of the program.
    void Launch(double hours = 0, const std::function<void()>& meanwhile = {}) {
        Quit();
        Pass(hours);
        game::LaunchClock::Reset();
        if (meanwhile) meanwhile();
        Open();
    }
    // The menu opened again within the same run (back from a race).
    void Reopen() {
        Quit();
        Open();
    }
    void Quit() { engine_.reset(); }
    void Pass(double hours) {
        clock += int64_t(hours * double(kHour));
        steady += int64_t(hours * double(kHour));
    }
    void Open() {
        engine_ = std::make_unique<engine::Engine>();
        engine::Screen::setSize(1280, 720);
        engine_->service<engine::ui::UiSystem>();  // pointers reach the widgets
        engine::ui::UiBuilder ui;
        engine::GameObject& canvas = ui.canvas("Menu");
        bonus = game::DailyBonusPanel::Build(canvas.transform(), content);
        Frames(1);
    }
    void Frames(int n) { engine_->runFrames(n, 0.02); }
    void Seconds(double s) { Frames(int(s / 0.02 + 0.5)); }

    void FreshInstall() {
        Quit();
        engine::Prefs::DeleteAll();
        game::GameData::IsGameStarted(true);
    }
    int Day() const { return engine::Prefs::GetInt("current_day", -1); }
    std::optional<int64_t> FileTicks(const char* name) const {
        const std::string text = TempFolder::read(dir / std::string(name + 1));
        const std::string head = "{\"ticks\":";
        if (text.rfind(head, 0) != 0 || text.back() != '}') return std::nullopt;
        return std::stoll(text.substr(head.size(), text.size() - head.size() - 1));
    }
    game::DailyRewardsData& Entry(int i) const { return bonus.manager->rewardDatas.at(size_t(i)); }
    bool Highlighted(int i) const { return Entry(i).highLightObj->activeSelf(); }
    bool Tinted(int i) const { return Entry(i).tint->activeSelf(); }
    std::string Status(int i) const { return Entry(i).rewardStatusText->text(); }
    engine::ui::Button& Claim(int i) const {
        return *Entry(i).highLightObj->getComponentInChildren<engine::ui::Button>(true);
    }
    void CollectEveryEntry() {
        for (int i = 0; i < 7; ++i) engine::Prefs::SetInt(game::DailyBonusManager::CollectedKey(i), 1);
    }

    TempFolder dir;
    int64_t clock = LocalClock::ticksOf(2026, 12, 25, 9, 0, 0);
    int64_t steady = 0;
    game::DailyContent content = game::DailyContent::BuiltIn();
    std::unique_ptr<engine::Engine> engine_;
    game::DailyBonusPanel bonus;
};

}  // namespace test
