// The player's pickups: coins by the whole part of the multiplier, gems, the nitro meter they feed
// (clamped, and left alone once full), collected pickups that neither count again nor follow the
// magnet, the magnet's range, and the booster's throw.
#include <gtest/gtest.h>

#include <string>

#include "RaceFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/race/BicycleBehaviour.h"
#include "game/race/Booster.h"
#include "game/race/Magnet.h"
#include "game/race/PickupClearance.h"

namespace {

using engine::GameObject;
using engine::Vec3;
using game::BicycleBehaviour;
using racetest::RaceFixture;

// Each test builds a race, puts trigger boxes or other objects in it by tag or component, runs a
// few engine steps, and reads the result back from components and the HUD. The fixture comes first
// because it creates the engine that the objects live in. PickupRace has a rider at the origin, so
// a pickup made at {0, 0, 0} already overlaps it and is collected in the steps that follow. The
// magnet, clearance and booster tests use the plain fixture and add just the component they check.
GameObject& Pickup(const std::string& tag, const Vec3& at) {
    GameObject& g = GameObject::create(tag);
    g.setTag(tag);
    g.transform().setPosition(at);
    auto& box = g.addComponent<engine::BoxCollider>();
    box.setSize(Vec3(0.9f));
    box.setTrigger(true);
    return g;
}

// A race without waypoints, whose rider carries BicycleBehaviour. It holds two nitro meters
// instead of one, so that a test can tell whether a gain reaches both.
struct PickupRace : RaceFixture {
    // The HUD texts and meters are set before BicycleBehaviour is added and before the first step,
    // so they are in place when the component first runs.
    PickupRace() : RaceFixture({}) {
        hud->coinsCollectedText = &GameObject::create("Coins").addComponent<engine::ui::Text>();
        hud->gemCollectedText = &GameObject::create("Gems").addComponent<engine::ui::Text>();
        for (int i = 0; i < 2; ++i) {
            auto& fill = GameObject::create("NitroFill").addComponent<engine::ui::Image>();
            fill.setFillAmount(0);
            hud->NitroFill.emplace_back(&fill);
        }
        player = &Rider("Player", {0, 0, 0}).gameObject();
        pickups = &player->addComponent<BicycleBehaviour>();
        // The rider gets one step in the world before a test adds a pickup.
        Step();
    }
    // Call this before the step that collects, since a gain is added to the level found in the
    // meter.
    void SetMeter(float level) {
        for (auto& fill : hud->NitroFill) fill->setFillAmount(level);
    }
    float Meter(size_t i) const { return hud->NitroFill[i]->fillAmount(); }

    GameObject* player = nullptr;
    BicycleBehaviour* pickups = nullptr;
};

TEST(Pickups, ACoinPaysTheWholePartOfTheMultiplier) {
    // The multiplier is cut, not rounded: 1.9 still pays 1 and 2.99 pays 2, where rounding would
    // give 2 and 3.
    for (const auto& [multiplier, paid] : {std::pair{1.0f, 1}, {1.9f, 1}, {2.0f, 2}, {2.99f, 2}}) {
        PickupRace race;
        race.pickups->coinmultiplyer = multiplier;
        Pickup("Coins", {0, 0, 0});
        race.Step(2);
        EXPECT_EQ(race.pickups->coinsCollected, paid) << multiplier;
        // The HUD puts a zero before a single digit, so one coin reads "01".
        EXPECT_EQ(race.hud->coinsCollectedText->text(), "0" + std::to_string(paid));
    }
}

TEST(Pickups, ACollectedPickupIsRetaggedAndNeverCountedAgain) {
    PickupRace race;
    GameObject& coin = Pickup("Coins", {0, 0, 0});
    // The gem's box spans z 0.05 to 0.95 and the rider's box reaches z 0.8, so both pickups touch
    // the rider where it stands.
    GameObject& gem = Pickup("Gems", {0, 0, 0.5f});
    race.Step(2);
    EXPECT_EQ(coin.tag(), "CoinDetect");
    EXPECT_EQ(gem.tag(), "CoinDetect");
    auto& rider = *race.player->getComponent<game::DistanceTravelled>();
    // Nine units away the rider is clear of both boxes, so coming back is a new entry into each.
    // The changed tag is what keeps the counts at 1.
    race.Move(rider, {0, 0, 9});
    race.Move(rider, {0, 0, 0});
    EXPECT_EQ(race.pickups->coinsCollected, 1);
    EXPECT_EQ(race.pickups->gemsCollected, 1);
    EXPECT_EQ(race.hud->gemCollectedText->text(), "01");
}

TEST(Pickups, CoinsAndGemsFillEveryNitroMeterUpToFull) {
    struct Case {
        const char* tag;
        float before, after;
    };
    // A coin adds 0.05 and a gem 0.1. From 0.98 a coin would reach 1.03 and from 0.95 a gem 1.05;
    // both end at 1.
    for (const Case& c :
         {Case{"Coins", 0, 0.05f}, {"Gems", 0, 0.1f}, {"Coins", 0.98f, 1}, {"Gems", 0.95f, 1}, {"Coins", 1, 1}}) {
        PickupRace race;
        race.SetMeter(c.before);
        Pickup(c.tag, {0, 0, 0});
        race.Step(2);
        EXPECT_FLOAT_EQ(race.Meter(0), c.after) << c.tag << " at " << c.before;
        EXPECT_FLOAT_EQ(race.Meter(1), c.after) << "every meter is kept equal";
    }
}

TEST(Pickups, AGateDissolvesFromOneToZeroInHalfASecondAndTheFinishGateStartsItAgain) {
    PickupRace race;
    GameObject& start = GameObject::create("Start_Plane");
    GameObject& finish = GameObject::create("Finish_Plane");
    for (GameObject* gate : {&start, &finish})
        gate->addComponent<engine::MeshRenderer>().setMaterial(engine::Material::dissolve({1, 1, 1, 1}, {1, 1, 1, 1}));
    race.pickups->startDissolveMesh = &start;
    race.pickups->endDissolveMesh = &finish;
    const auto progress = [](GameObject& gate) {
        return gate.getComponent<engine::MeshRenderer>()->material()->getFloat("_Progress");
    };
    RaceFixture::Volume("StartDissolve", "StartDissolve", {0, 0, 0});
    // The volume lies over the rider, so one step starts the dissolve. No tick has passed yet,
    // which is why the progress is still exactly 1.
    race.Step(1);
    EXPECT_FLOAT_EQ(race.pickups->planeDissolveProgress, 1);
    // A tick a frame: a tenth off every 0.05 s.
    race.engine().runFrames(10, 0.05);
    EXPECT_NEAR(progress(start), 0, 1e-4);
    // Each gate was given its own material, so the start gate's dissolve leaves the finish gate
    // solid.
    EXPECT_FLOAT_EQ(progress(finish), 1);
    RaceFixture::Volume("EndDissolve", "EndDissolve", {0, 0, 30});
    // A single step is run here, because more time would let the ticks pull the progress down
    // before it is read.
    race.Move(*race.player->getComponent<game::DistanceTravelled>(), {0, 0, 30}, 1);
    EXPECT_GT(race.pickups->planeDissolveProgress, 0.8f) << "set back to solid";
    // With two routines each taking a tenth per tick, ten ticks take about 2 and end near -1. One
    // routine alone would end near 0 and fail the check below.
    race.engine().runFrames(10, 0.05);
    EXPECT_LT(progress(finish), -0.5f) << "both routines lower the shared progress";
}

TEST(Pickups, APickupInTheCamerasNearFieldIsNotDrawnButStaysCollectable) {
    RaceFixture race({});
    GameObject& near = Pickup("Coins", {0, 1, 2});
    GameObject& far = Pickup("Gems", {0, 1, 4});
    for (GameObject* pickup : {&near, &far}) pickup->addComponent<engine::MeshRenderer>();
    GameObject::create("Race").addComponent<game::PickupClearance>();
    race.Step(2);
    EXPECT_FALSE(near.getComponent<engine::MeshRenderer>()->enabled());
    EXPECT_TRUE(far.getComponent<engine::MeshRenderer>()->enabled());
    // Hiding switches off the renderer and leaves the collider on, so the rider can still run into
    // the pickup.
    EXPECT_TRUE(near.getComponent<engine::BoxCollider>()->enabled());
    // From z 5.5 the first pickup is 3.5 units away and the second 1.5, so the two swap. The
    // component therefore has to turn renderers back on as well as off.
    race.mainCamera->transform().setPosition({0, 1, 5.5f});
    race.Step(1);
    EXPECT_TRUE(near.getComponent<engine::MeshRenderer>()->enabled()) << "drawn again once the camera is past";
    EXPECT_FALSE(far.getComponent<engine::MeshRenderer>()->enabled());
}

TEST(Magnet, PullsLiveCoinsByItsRangeAndLeavesGemsAndCollectedCoins) {
    struct Case {
        const char* tag;
        float distance;
        bool pulled;
    };
    // The range includes its limit: 25 is pulled and 25.1 is not. "CoinDetect" is the tag a
    // collected pickup carries, so the magnet passes it by.
    for (const Case& c : {Case{"Coins", 25, true},
                          {"Coins", 25.1f, false},
                          {"Coins", 10, true},
                          {"CoinDetect", 10, false},
                          {"Gems", 10, false}}) {
        RaceFixture race({});
        GameObject& bicycle = GameObject::create("Player");
        bicycle.addComponent<game::Magnet>();
        GameObject& coin = Pickup(c.tag, {c.distance, 0, 0});
        race.Step();
        // The coin starts on the +X side of the bicycle, so a smaller x after one step means it
        // was pulled.
        EXPECT_EQ(coin.transform().position().x < c.distance, c.pulled) << c.tag << " at " << c.distance;
    }
}

TEST(Magnet, MovesACoinStraightAtFiftyUnitsASecondWithoutOvershooting) {
    RaceFixture race({});
    GameObject& bicycle = GameObject::create("Player");
    bicycle.addComponent<game::Magnet>();
    // The coin already has the height it is drawn to, one unit above the bicycle, so its whole
    // travel is along x.
    GameObject& coin = Pickup("Coins", {10, 1, 0});
    race.Step();
    EXPECT_NEAR(coin.transform().position().x, 9, 1e-4) << "1 unit in a 0.02 s step";
    // Thirteen steps could cover 13 units, but the coin starts 10 away. It has to stop at x 0
    // instead of running on to -3.
    race.Step(12);
    EXPECT_NEAR(coin.transform().position().x, 0, 1e-4);
    EXPECT_NEAR(coin.transform().position().y, 1, 1e-4) << "a unit above the bicycle";
}

TEST(Booster, ScalesThePlayersVerticalSpeedOnly) {
    struct Case {
        const char* tag;
        float vy, after;
    };
    // The vertical speed is multiplied by 1.8 in either direction: 4 becomes 7.2 and -5 becomes
    // -9. A computer rider keeps its 4.
    for (const Case& c : {Case{"Player", 4, 7.2f}, {"Player", -5, -9}, {"AI1", 4, 4}}) {
        RaceFixture race({});
        GameObject& pad = RaceFixture::Volume("Booster", "Booster", {0, 0, 0});
        pad.addComponent<game::Booster>();
        // The rider starts 10 units short of the pad and is put on it later, so it enters the
        // volume with the test's velocity already set. Its body has no gravity, so falling does
        // not change the result.
        auto& rider = race.Rider(c.tag, {0, 0, -10});
        auto* body = rider.getComponent<engine::Rigidbody>();
        race.Step();
        rider.transform().setPosition({0, 0, 0});
        body->setVelocity({0, c.vy, 3});
        race.Step();
        EXPECT_NEAR(body->velocity().y, c.after, 1e-3) << c.tag << " at " << c.vy;
        EXPECT_NEAR(body->velocity().z, 3, 1e-3);
    }
}

}  // namespace
