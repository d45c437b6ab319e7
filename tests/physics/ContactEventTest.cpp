/*
 * Drops and pushes bodies through small scenes and checks which contact messages reach which
 * listeners, in what order and with what data. A ContactLog appends lines such as
 * "gate.triggerEnter:ball" to a vector shared by the listeners of a test, so one comparison covers
 * both content and delivery order. The Engine is built before the scene objects, and the log is
 * read after steps() has run the simulation. Trigger volumes come first, then solid collisions,
 * then listeners that destroy their own object.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "PhysicsScene.h"

using namespace engine;
using test::ContactLog;
using test::steps;

namespace {

TEST(ContactEvents, BodyCrossingATriggerGetsOneEnterAndOneExitVolumeFirst) {
    Engine e;
    std::vector<std::string> log;
    GameObject& gate = test::staticBox("gate", {0, 5, 0}, {4, 0.5f, 4});
    gate.getComponent<BoxCollider>()->setTrigger(true);
    gate.addComponent<ContactLog>(log, "gate");
    gate.addComponent<ContactLog>(log, "gate2");
    // The gate spans y 4.75 to 5.25, so the ball overlaps it from a centre height of 5.55 down to
    // 4.45. It falls at about 7 m/s there, 0.14 m per 0.02 s step, too little to jump the volume
    // between two steps.
    Rigidbody& ball = test::dynamicSphere("ball", {0, 8, 0}, 0.3f);
    ball.gameObject().addComponent<ContactLog>(log, "ball");
    steps(e, 150);
    ASSERT_LT(ball.transform().position().y, 3);
    // Listeners on one object hear in the order they were added, so "gate" precedes "gate2".
    const std::vector<std::string> expected{"gate.triggerEnter:ball", "gate2.triggerEnter:ball",
                                            "ball.triggerEnter:gate", "gate.triggerExit:ball",
                                            "gate2.triggerExit:ball", "ball.triggerExit:gate"};
    EXPECT_EQ(log, expected);
}

TEST(ContactEvents, TriggerOnAMovingBodyFindsStaticVolumesAndNotItsOwnBody) {
    Engine e;
    std::vector<std::string> log;
    GameObject& coin = test::staticBox("coin", {3, 0.5f, 0}, {0.5f, 0.5f, 0.5f});
    coin.getComponent<BoxCollider>()->setTrigger(true);
    Rigidbody& bike = test::dynamicBox("bike", {0, 0.5f, 0}, {1, 1, 1});
    bike.setUseGravity(false);
    GameObject& sensor = GameObject::create("sensor", &bike.transform());
    auto& volume = sensor.addComponent<SphereCollider>();
    // Reaches x = 1.2 while the coin starts at 2.75, yet overlaps the bike's own box from the
    // start: the empty log below shows that colliders of one body do not trigger each other.
    volume.setRadius(1.2f);
    volume.setTrigger(true);
    bike.gameObject().addComponent<ContactLog>(log, "bike");
    steps(e, 5);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(volume.attachedRigidbody(), &bike);
    // 0.6 s at 5 m/s covers 3 m; the sphere meets the coin at x = 1.55 and the box at 2.25.
    bike.setVelocity({5, 0, 0});
    steps(e, 30);
    // The sensor's own object has no listener; its body's object hears both the sensor's entry
    // into the coin and the bike's box entering it.
    EXPECT_EQ(std::count(log.begin(), log.end(), "bike.triggerEnter:coin"), 2);
}

TEST(ContactEvents, CollisionReportsTheRelativeSpeedAndContactsToBothSides) {
    Engine e;
    std::vector<std::string> log;
    GameObject& floor = test::ground();
    auto& floorLog = floor.addComponent<ContactLog>(log, "ground");
    // The ball sits on a child of the body: the body's object hears as well.
    GameObject& bike = GameObject::create("bike");
    bike.transform().setPosition({0, 5.3f, 0});
    GameObject& wheel = GameObject::create("wheel", &bike.transform());
    wheel.transform().setLocalPosition({0, -0.3f, 0});
    wheel.addComponent<SphereCollider>().setRadius(0.5f);
    Rigidbody& rb = bike.addComponent<Rigidbody>();
    auto& bikeLog = bike.addComponent<ContactLog>(log, "bike");
    wheel.addComponent<ContactLog>(log, "wheel");
    float lastSpeed = 0;
    for (int i = 0; i < 100 && log.empty(); ++i) {
        // Read before the step, since the step that reports the contact also lets the ground stop
        // the body.
        lastSpeed = -rb.velocity().y;
        steps(e, 1);
    }
    const std::vector<std::string> expected{"ground.collisionEnter:wheel", "wheel.collisionEnter:ground",
                                            "bike.collisionEnter:ground"};
    EXPECT_EQ(log, expected);
    // Dropped 4.5 m: about √(2 g h) ≈ 9.4 m/s, as the body moved in the step before the contact.
    EXPECT_NEAR(lastSpeed, std::sqrt(2 * 9.81f * 4.5f), 0.25f);
    EXPECT_NEAR(glm::length(bikeLog.last.relativeVelocity), lastSpeed, 1e-3f);
    EXPECT_GT(bikeLog.last.relativeVelocity.y, 0);  // the ground comes up at the bike
    EXPECT_EQ(bikeLog.last.gameObject, &floor);
    EXPECT_EQ(floorLog.last.rigidbody, &rb);
    ASSERT_FALSE(bikeLog.last.contacts.empty());
    EXPECT_NEAR(bikeLog.last.contacts[0].normal.y, 1, 1e-3f);
    EXPECT_NEAR(floorLog.last.contacts[0].normal.y, -1, 1e-3f);
    // At 9.4 m/s the ball moves 0.19 m per step, so the first contact may lie that far off the
    // surface.
    EXPECT_NEAR(bikeLog.last.contacts[0].point.y, 0, 0.3f);

    // Resting on the ground brings no more messages; lifting it off brings one exit each.
    log.clear();
    steps(e, 100);
    EXPECT_TRUE(log.empty());
    bike.transform().setPosition({0, 10, 0});
    steps(e, 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "bike.collisionExit:ground"), 1);
}

TEST(ContactEvents, ListenerThatDestroysItsObjectDoesNotBreakDelivery) {
    struct Collector : Component {
        void onTriggerEnter(Collider&) override { GameObject::destroy(&gameObject()); }
    };
    Engine e;
    // Five coins at one height, x from -0.1 to 1.3, under a level box covering -0.4 to 1.6: they
    // are entered in the same step, so objects are destroyed while messages are still being
    // delivered.
    for (int i = 0; i < 5; ++i) {
        GameObject& coin = test::staticBox("coin" + std::to_string(i), {float(i) * 0.3f, 0, 0}, {0.2f, 0.2f, 0.2f});
        coin.getComponent<BoxCollider>()->setTrigger(true);
        coin.addComponent<Collector>();
    }
    Rigidbody& bike = test::dynamicBox("bike", {0.6f, 3, 0}, {2, 1, 1});
    steps(e, 100);
    EXPECT_EQ(GameObject::find("coin2"), nullptr);
    EXPECT_LT(bike.transform().position().y, 0);
}

}  // namespace
