// The race clock on the player's bicycle: bound to the race HUD, started and stopped by the entry
// and destination planes, shown as minutes, seconds and the game clock's hundredths, and the
// training countdown that holds at its first value at or below a second.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "RaceFixture.h"
#include "engine/core/TextFormat.h"
#include "game/race/GameManager.h"
#include "game/race/TimerController.h"
#include "game/state/GameData.h"

namespace {

using engine::GameObject;
using game::TimerController;
using racetest::RaceFixture;

constexpr double kFrame = 0.02;

std::string Hundredths(double clock) {
    return engine::TextFormat::twoDigits(int(std::floor(std::fmod(clock * 100, 100.0))));
}

// A race controller, live but never run: its object stays inactive.
void LiveRaceController() {
    GameObject& g = GameObject::create("GameManager");
    g.setActive(false);
    game::GameManager::Agent = &g.addComponent<game::GameManager>();
}

TEST(RaceClock, TakesTheHudsTimerTextOnlyWhenARaceIsLive) {
    for (bool live : {false, true}) {
        RaceFixture race({});
        game::GameManager::Agent = nullptr;
        if (live) LiveRaceController();
        auto& timer = race.Rider("Player", {0, 0, 0}).gameObject().addComponent<TimerController>();
        EXPECT_EQ(timer.timerText == race.hud->TimerText.get(), live) << (live ? "in a race" : "without one");
    }
}

TEST(RaceClock, ShowsMinutesAndSecondsOfTheRaceTimeAndTheHundredthsOfTheGameClock) {
    RaceFixture race({});
    LiveRaceController();
    auto& timer = race.Rider("Player", {0, 0, 0}).gameObject().addComponent<TimerController>();
    race.engine().runFrames(17, kFrame);
    timer.canRunTimer = true;
    timer.rawTime = 125.4f - float(kFrame);  // 2 min 5.4 s after the next frame
    race.engine().runFrames(1, kFrame);
    const std::string hundredths = Hundredths(race.engine().time().timeAsDouble());
    EXPECT_EQ(timer.minutes, "02");
    EXPECT_EQ(timer.seconds, "05");
    EXPECT_EQ(timer.milliseconds, hundredths);
    EXPECT_EQ(race.hud->TimerText->text(), "02:05:" + hundredths);
    EXPECT_NE(hundredths, "40") << "the fraction shown is the clock's, not the race time's";
}

TEST(RaceClock, RunsFromTheEntryPlaneToTheDestinationPlaneAndAgainWithoutReset) {
    RaceFixture race({});
    RaceFixture::Volume("EntryPlane", "EntryPlane", {0, 0, 5});
    RaceFixture::Volume("DestinationPlane", "DestinationPlane", {0, 0, 20});
    auto& rider = race.Rider("Player", {0, 0, 0});
    auto& timer = rider.gameObject().addComponent<TimerController>();
    race.engine().runFrames(25, kFrame);
    EXPECT_EQ(timer.rawTime, 0) << "not started before the entry plane";

    race.Move(rider, {0, 0, 5});
    EXPECT_TRUE(timer.canRunTimer);
    race.engine().runFrames(50, kFrame);
    const float ridden = timer.rawTime;
    // Started in the physics step of the first of the two frames at the plane, counted from its update.
    EXPECT_NEAR(ridden, 52 * kFrame, 1e-4);
    race.Move(rider, {0, 0, 20});
    EXPECT_FALSE(timer.canRunTimer);
    const float atFinish = timer.rawTime;
    race.engine().runFrames(50, kFrame);
    EXPECT_EQ(timer.rawTime, atFinish);

    race.Move(rider, {0, 0, 5});
    race.engine().runFrames(10, kFrame);
    EXPECT_GT(timer.rawTime, atFinish) << "it carries on from where it stopped";
}

TEST(TrainingCountdown, StartsFromTheStoredMinutesAndHoldsAtItsFirstValueAtOrBelowASecond) {
    for (const auto& [stored, seconds] : std::vector<std::pair<float, float>>{{0, 60}, {1, 60}, {5, 300}}) {
        RaceFixture race({});
        if (stored > 0) game::GameData::SetTrainingTime(stored);
        auto& timer = GameObject::create("Bicycle").addComponent<TimerController>();
        EXPECT_EQ(timer.RawTimeCountDown, seconds) << "stored " << stored;
        if (stored != 5) continue;

        timer.inTraining = true;
        constexpr double frame = 0.1;
        race.engine().runFrames(95, frame);
        EXPECT_NEAR(timer.RawTimeCountDown, 290.5, 1e-3);
        EXPECT_EQ(timer.minutes, "04");
        EXPECT_EQ(timer.seconds, "50");
        race.engine().runFrames(2905, frame);
        const float held = timer.RawTimeCountDown;
        EXPECT_LE(held, 1);
        EXPECT_GT(held, 1 - frame - 1e-3);
        race.engine().runFrames(20, frame);
        EXPECT_EQ(timer.RawTimeCountDown, held);
    }
}

}  // namespace
