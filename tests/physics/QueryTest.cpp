/*
 * Checks rays, swept spheres, sphere overlaps, layer rules and debug lines against shapes whose
 * answers can be worked out by hand. The ray and sphere cast tests share one scene of a box, a
 * ramp and a height field, set ten metres apart so that a query aimed at one does not meet the
 * others. Queries run straight after the objects are built or changed, with no physics step
 * between; only the tests of layer collisions and debug lines step the engine. Expected distances
 * follow from the shapes' sizes, so changing the shared scene means working out the case tables
 * again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "PhysicsScene.h"
#include "engine/core/Layers.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

using namespace engine;
using test::steps;

namespace {

// A box, a tilted mesh ramp and a height field side by side, with a trigger plane over the box.
struct QueryScene {
    GameObject* box;
    GameObject* ramp;
    GameObject* field;
    GameObject* trigger;
    // The objects are created here, so each test declares its Engine before the scene.
    QueryScene() {
        box = &test::staticBox("box", {0, 1, 0}, {2, 2, 2});  // top at y = 2
        ramp = &GameObject::create("ramp");
        // The mesh's vertices are local, so a ray at world x = 12 meets the ramp at local x = 2,
        // where y = 1.
        ramp->transform().setPosition({10, 0, 0});
        // Two triangles rising along +x: y = 0.5 x (local), over x in 0..4.
        ramp->addComponent<MeshCollider>().setMesh({{0, 0, -2}, {4, 2, -2}, {4, 2, 2}, {0, 0, 2}}, {0, 1, 2, 0, 2, 3});
        field = &GameObject::create("field");
        field->transform().setPosition({20, 0, 0});
        // Heights go in row by row, x running fastest. The sample at x = 2, z = 3 is 0.5 + 0.9 =
        // 1.4, which the ray from 600 m up must find at 600 - 1.4.
        std::vector<float> h;
        for (int z = 0; z < 5; ++z)
            for (int x = 0; x < 5; ++x) h.push_back(0.25f * float(x) + 0.1f * float(z * z));
        field->addComponent<HeightFieldCollider>().setHeights(5, 5, h, 1.0f, 1.0f);
        // The plane fills y = 2.9 to 3.1, above the box's top, so a ray or sphere coming down on
        // the box crosses it first.
        trigger = &test::staticBox("waypoint", {0, 3, 0}, {4, 0.2f, 4});
        trigger->getComponent<BoxCollider>()->setTrigger(true);
    }
};

struct RayCase {
    const char* what;
    Vec3 origin;
    Vec3 direction;
    float expectedDistance;
    const char* expectedObject;
};

// GoogleTest finds this overload by the argument's type and uses it to name a failing case;
// without it the case would be printed as raw bytes.
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.what; }

class Raycasts : public ::testing::TestWithParam<RayCase> {};

TEST_P(Raycasts, ReturnExactDistancesAndSkipTriggers) {
    const RayCase c = GetParam();
    Engine e;
    QueryScene scene;
    RaycastHit hit;
    ASSERT_TRUE(Physics::raycast(c.origin, c.direction, hit)) << c.what;
    EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-4f) << c.what;
    EXPECT_EQ(hit.collider->gameObject().name(), c.expectedObject) << c.what;
    // The direction is normalised because distance is in metres, not in multiples of the direction
    // given. The slant case passes {0, -2, 0} from y = 3 onto a surface at 0.5 and expects 2.5,
    // where multiples would give 1.25.
    EXPECT_NEAR(glm::length(hit.point - (c.origin + glm::normalize(c.direction) * hit.distance)), 0, 1e-3f) << c.what;
    // The normal must face back towards the ray. Only the sign counts, so the direction's length
    // does not matter here.
    EXPECT_LT(glm::dot(hit.normal, c.direction), 0) << c.what;
}

// The side ray starts at x = -7 and the box's near face is at x = -1, hence 6. From above, y = 10
// less the top at 2 gives 8.
INSTANTIATE_TEST_SUITE_P(
    Physics, Raycasts,
    ::testing::Values(RayCase{"box from above, through the trigger", {0.3f, 10, 0.2f}, {0, -1, 0}, 8, "box"},
                      RayCase{"box from the side", {-7, 1, 0}, {1, 0, 0}, 6, "box"},
                      RayCase{"mesh ramp at x = 2 (y = 1)", {12, 5, 0.5f}, {0, -1, 0}, 4, "ramp"},
                      RayCase{"mesh ramp on a slant", {11, 3, 0}, {0, -2, 0}, 2.5f, "ramp"},
                      // Heights: 0.25 x + 0.1 z², split cells: at (1.5, 2) on a cell edge = 0.375 + 0.4.
                      RayCase{"height field on a cell edge", {21.5f, 5, 2}, {0, -1, 0}, 5 - 0.775f, "field"},
                      RayCase{"height field from far up", {22, 600, 3}, {0, -1, 0}, 600 - 1.4f, "field"}));

TEST(Queries, HeightAtMatchesTheCollisionSurface) {
    Engine e;
    QueryScene scene;
    const auto& field = *scene.field->getComponent<HeightFieldCollider>();
    // These points lie inside cells rather than on samples, so both the ray and heightAt have to
    // work out a height between samples.
    for (float x : {0.3f, 1.7f, 2.5f, 3.9f})
        for (float z : {0.2f, 1.8f, 3.3f}) {
            RaycastHit hit;
            // The ray takes world coordinates and heightAt takes local ones; the field stands at x
            // = 20, so only x is shifted.
            ASSERT_TRUE(Physics::raycast({20 + x, 10, z}, {0, -1, 0}, hit));
            EXPECT_NEAR(10 - hit.distance, field.heightAt(x, z), 1e-4f) << x << "," << z;
        }
}

TEST(Queries, RaysMissBeyondTheirLengthAndSkipIgnoredBodiesAndMaskedLayers) {
    Engine e;
    QueryScene scene;
    RaycastHit hit;
    // The box's top is 8 m below the origin, so the two lengths lie 0.1 m on either side of it.
    EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 7.9f, hit));
    EXPECT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 8.1f, hit));

    // The body fills y = 5.5 to 6.5 and its wheel, centred at y = 5, fills 4.7 to 5.3, so the ray
    // from y = 10 meets the body first.
    Rigidbody& bike = test::dynamicBox("bike", {0, 6, 0}, {1, 1, 1});
    GameObject& wheel = GameObject::create("wheel", &bike.transform());
    wheel.transform().setLocalPosition({0, -1, 0});
    wheel.addComponent<SphereCollider>().setRadius(0.3f);
    ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "bike");
    EXPECT_EQ(hit.rigidbody, &bike);
    // Ignoring the body also leaves out the wheel, a child with a collider but no rigidbody of its
    // own; otherwise the wheel would be hit before the box.
    ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 100, hit, Physics::kAllLayers, {&bike}));
    EXPECT_EQ(hit.collider->gameObject().name(), "box");
    // A start at y = 5.4 is in the gap between the body's underside and the wheel's top. The hit
    // names the wheel's object, yet its rigidbody is the parent's.
    ASSERT_TRUE(Physics::raycast({0, 5.4f, 0}, {0, -1, 0}, 100, hit));
    EXPECT_EQ(hit.collider->gameObject().name(), "wheel");
    EXPECT_EQ(hit.rigidbody, &bike);

    Layers::setName(9, "Scenery");
    scene.box->setLayer(9);
    const uint32_t notScenery = ~Layers::mask({"Scenery"});
    // With the box's layer masked out and the bike ignored, only the trigger is left in the ray's
    // way, and rays skip triggers.
    EXPECT_FALSE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 100, hit, notScenery, {&bike}));
}

// Whatever makes a ray miss, the record it fills reads as no hit, not as the hit before it.
TEST(Queries, ARayThatMissesResetsItsHitRecord) {
    Engine e;
    QueryScene scene;
    Rigidbody& bike = test::dynamicBox("bike", {0, 6, 0}, {1, 1, 1});
    Layers::setName(9, "Scenery");
    scene.box->setLayer(9);
    const uint32_t notScenery = ~Layers::mask({"Scenery"});
    // One metre from y = 10 ends at y = 9, well above the bike's top at 6.5. The next lambda asks
    // the same through the overload that takes the length after the record.
    const auto tooShort = [](RaycastHit& h) { return Physics::raycast({0, 10, 0}, {0, -1, 0}, 1.0f, h); };
    const auto shortForm = [](RaycastHit& h) { return Physics::raycast({0, 10, 0}, {0, -1, 0}, h, 1.0f); };
    const auto upwards = [](RaycastHit& h) { return Physics::raycast({0, 10, 0}, {0, 1, 0}, h); };
    const auto outside = [](RaycastHit& h) { return Physics::raycast({500, 10, 0}, {0, -1, 0}, h); };
    const auto noDirection = [](RaycastHit& h) { return Physics::raycast({0, 10, 0}, {0, 0, 0}, h); };
    // This one needs captures because it uses the local mask and bike; without the ignored bike
    // the ray would hit it instead of missing.
    const auto masked = [&](RaycastHit& h) {
        return Physics::raycast({0, 10, 0}, {0, -1, 0}, 100, h, notScenery, {&bike});
    };
    const struct {
        const char* what;
        std::function<bool(RaycastHit&)> miss;
    } cases[] = {{"too short", tooShort},           {"too short, second form", shortForm},
                 {"away from everything", upwards}, {"outside the world", outside},
                 {"no direction", noDirection},     {"masked and ignored", masked}};
    for (const auto& c : cases) {
        RaycastHit hit;
        // A fresh record is filled with a real hit on the box before each miss, so a field the
        // miss left untouched would still show that hit's value.
        ASSERT_TRUE(Physics::raycast({0, 10, 0}, {0, -1, 0}, 100, hit, Physics::kAllLayers, {&bike})) << c.what;
        ASSERT_GT(hit.distance, 0.0f) << c.what;
        EXPECT_FALSE(c.miss(hit)) << c.what;
        EXPECT_EQ(hit.collider, nullptr) << c.what;
        EXPECT_EQ(hit.rigidbody, nullptr) << c.what;
        EXPECT_EQ(hit.distance, 0.0f) << c.what;
        EXPECT_EQ(hit.point, Vec3(0)) << c.what;
        EXPECT_EQ(hit.normal, Vec3(0)) << c.what;
    }
}

TEST(Queries, SphereOverlapFindsCollidersWithinTheRadiusTriggersIncluded) {
    Engine e;
    // Each coin reaches 0.1 m either side of its centre. The near one starts at x = 24.8, inside
    // the radius of 25, although its far side lies beyond at 25.0; the other starts at 25.1,
    // outside.
    GameObject& near = test::staticBox("coin near", {24.9f, 0, 0}, {0.2f, 0.2f, 0.2f});
    GameObject& far = test::staticBox("coin far", {25.2f, 0, 0}, {0.2f, 0.2f, 0.2f});
    for (GameObject* g : {&near, &far}) g->getComponent<BoxCollider>()->setTrigger(true);
    Rigidbody& bike = test::dynamicSphere("bike", {0, 0, 0});
    bike.setUseGravity(false);
    const std::vector<Collider*> found = Physics::overlapSphere({0, 0, 0}, 25);
    auto has = [&](const GameObject& g) {
        return std::find(found.begin(), found.end(), g.getComponent<Collider>()) != found.end();
    };
    EXPECT_TRUE(has(near));
    EXPECT_FALSE(has(far));
    EXPECT_TRUE(has(bike.gameObject()));
    // The count makes sure that each collider is reported once and that nothing else is found.
    EXPECT_EQ(found.size(), 2u);
}

TEST(Queries, SphereOverlapMeetsMeshesAndHeightFieldsAtTheirNearestPoint) {
    Engine e;
    // A flat 8 m square of two triangles and a flat 9 × 9 m height field, both at y = 0.
    GameObject& mesh = GameObject::create("mesh");
    mesh.addComponent<MeshCollider>().setMesh({{-4, 0, -4}, {4, 0, -4}, {4, 0, 4}, {-4, 0, 4}}, {0, 2, 1, 0, 3, 2});
    GameObject& field = GameObject::create("field");
    field.transform().setPosition({100, 0, 0});
    // Ten samples a metre apart span nine metres, so the field covers x = 100 to 109 and z = 0 to
    // 9, and the case at (104.5, 3, 4.5) hangs over its middle.
    field.addComponent<HeightFieldCollider>().setHeights(10, 10, std::vector<float>(100, 0.0f), 1, 1);
    struct Case {
        Vec3 centre;
        float radius;
        size_t meets;
    };
    // Radii come in pairs just under and just over the distance to the nearest point, so a test
    // against bounds alone, or one that measures to a vertex, would fail a pair.
    const Case cases[] = {
        {{0, 2, 0}, 1.99f, 0},         {{0, 2, 0}, 2.01f, 1},          // straight above the middle
        {{1, 10, 1}, 9.99f, 0},        {{1, 10, 1}, 10.01f, 1},        // far above
        {{7, 0, 0}, 2.99f, 0},         {{7, 0, 0}, 3.01f, 1},          // beside an edge
        {{7, 4, 7}, 5.8f, 0},          {{7, 4, 7}, 5.85f, 1},          // off a corner: √(9 + 16 + 9) ≈ 5.83
        {{104.5f, 3, 4.5f}, 2.99f, 0}, {{104.5f, 3, 4.5f}, 3.01f, 1},  // over the height field
        {{50, 0, 0}, 60, 2},                                           // both, 46 and 50 m away
    };
    for (const Case& c : cases) {
        const std::vector<Collider*> found = Physics::overlapSphere(c.centre, c.radius);
        EXPECT_EQ(found.size(), c.meets) << c.centre.x << "," << c.centre.y << "," << c.centre.z << " r " << c.radius;
    }
}

// A swept sphere stops where its surface first meets something: a ray's distance less the
// radius on flat tops, sooner on a slope; trigger planes and ignored bodies are passed through.
TEST(Queries, SphereCastStopsWhereTheSphereFirstTouches) {
    Engine e;
    QueryScene scene;
    Rigidbody& bike = test::dynamicSphere("bike", {0, 6, 0}, 0.3f);
    bike.setUseGravity(false);
    struct Case {
        const char* what;
        Vec3 origin;
        Vec3 direction;
        float radius;
        float expectedDistance;  // < 0: no hit
        const char* expectedObject;
    };
    // The box's top at 2 and a radius of 0.5 give 10 - 2 - 0.5 = 7.5. On the ramp, of slope 0.5,
    // the centre stops 0.5 × √1.25 ≈ 0.56 above the surface below it, giving about 8.44. In the
    // corner case the sphere's underside is at y = 2.1, so it clears the box by 0.1 and passes
    // through the trigger.
    const Case cases[] = {
        {"down onto the box through the trigger and the ignored body", {0, 10, 0}, {0, -1, 0}, 0.5f, 7.5f, "box"},
        {"down onto the ramp", {12, 10, 0}, {0, -1, 0}, 0.5f, 10 - 1 - 0.5f * std::sqrt(1.25f), "ramp"},
        {"down onto the height field", {21, 10, 1}, {0, -1, 0}, 0.25f, -1, "field"},
        {"sideways into the box", {-10, 1, 0}, {1, 0, 0}, 0.5f, 8.5f, "box"},
        {"past the box's corner", {-10, 2.6f, 0}, {1, 0, 0}, 0.5f, -1, ""},
        {"too short to reach", {0, 10, 0}, {0, -1, 0}, 0.5f, -2, ""},
    };
    for (const Case& c : cases) {
        RaycastHit hit;
        // The value -2 marks the case that must fall short: it needs 7.5 to touch the box and is
        // given 7.
        const float reach = c.expectedDistance == -2 ? 7.0f : 30.0f;
        const bool met = Physics::sphereCast(c.origin, c.radius, c.direction, reach, hit, Physics::kAllLayers, {&bike});
        // A negative distance means a miss only when no object is named. The height field case has
        // -1 and a name, so it goes on to the looser check below.
        if (c.expectedDistance < 0 && std::string(c.expectedObject).empty()) {
            EXPECT_FALSE(met) << c.what;
            continue;
        }
        ASSERT_TRUE(met) << c.what;
        EXPECT_EQ(hit.collider->gameObject().name(), c.expectedObject) << c.what;
        // Bullet's convex cast on a triangle is good to a few centimetres.
        if (c.expectedDistance >= 0) EXPECT_NEAR(hit.distance, c.expectedDistance, 0.03f) << c.what;
        // The field's height at (1, 1) is 0.35; its slope moves the contact a little.
        else EXPECT_NEAR(hit.distance, 10 - 0.35f - 0.25f, 0.06f) << c.what;
    }
    RaycastHit hit;
    // The same sweep without the ignore list stops at the bike, whose top is at y = 6.3, long
    // before the box.
    EXPECT_TRUE(Physics::sphereCast({0, 10, 0}, 0.5f, {0, -1, 0}, 30, hit));
    EXPECT_EQ(hit.rigidbody, &bike) << "a body not ignored is met";
}

TEST(Queries, LayersSetToIgnoreEachOtherDoNotCollide) {
    Engine e;
    GameObject& floor = test::ground();
    floor.setLayer(3);
    Rigidbody& ghost = test::dynamicSphere("ghost", {0, 2, 0});
    ghost.gameObject().setLayer(4);
    Rigidbody& ball = test::dynamicSphere("ball", {3, 2, 0});
    // Set as (3, 4) and read back as (4, 3): the rule holds for the pair in either order.
    Physics::ignoreLayerCollision(3, 4, true);
    EXPECT_TRUE(Physics::getIgnoreLayerCollision(4, 3));
    steps(e, 60);
    // The ground fills y = -1 to 0, so a centre below -1 has sunk through it. The ball keeps its
    // default layer and shows that the same ground still holds others, resting at its radius of
    // 0.5.
    EXPECT_LT(ghost.transform().position().y, -1);
    EXPECT_NEAR(ball.transform().position().y, 0.5f, 0.02f);
}

TEST(Queries, DebugLinesShowCollidersJointsAndContacts) {
    Engine e;
    test::ground();
    test::dynamicBox("crate", {0, 0.5f, 0}, {1, 1, 1});
    // Contacts come from stepping, so their lines can be drawn only after the crate, which starts
    // with its base at y = 0, has met the ground.
    steps(e, 5);
    const std::vector<DebugLine> lines = Physics::world().debugLines();
    // A box outline has 12 edges, so two boxes and four contacts need at least 28 lines; more are
    // allowed.
    EXPECT_GE(lines.size(), 12u + 12u + 4u);  // two box outlines and the contacts under the crate
}

}  // namespace
