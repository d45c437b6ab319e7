// Wheels rolling over triangle meshes: a flat mesh of quads must ride like a flat box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "PhysicsScene.h"
#include "engine/physics/MeshCollider.h"

using namespace engine;
using test::steps;

namespace {

struct RollCase {
    float quad;          // length of the mesh's square quads, metres
    float speed;         // m/s
    bool anticlockwise;  // winding seen from above
};

void PrintTo(const RollCase& c, std::ostream* os) {
    *os << c.quad << " m quads at " << c.speed << " m/s, wound " << (c.anticlockwise ? "anticlockwise" : "clockwise");
}

// A flat strip 6 m wide from z = -10 onward, cut into quads, each split along a diagonal.
void flatDeck(float quad, float length, bool anticlockwise) {
    const int across = int(std::ceil(6 / quad)), along = int(std::ceil(length / quad));
    std::vector<Vec3> vertices;
    for (int z = 0; z <= along; ++z)
        for (int x = 0; x <= across; ++x) vertices.push_back({-3 + float(x) * quad, 0, -10 + float(z) * quad});
    auto at = [&](int x, int z) { return uint32_t(z * (across + 1) + x); };
    std::vector<uint32_t> indices;
    for (int z = 0; z < along; ++z)
        for (int x = 0; x < across; ++x) {
            uint32_t a = at(x, z), b = at(x, z + 1), c = at(x + 1, z), d = at(x + 1, z + 1);
            if (!anticlockwise) std::swap(b, c);
            indices.insert(indices.end(), {a, b, c, c, b, d});
        }
    GameObject::create("deck").addComponent<MeshCollider>().setMesh(vertices, indices);
}

class RollingWheel : public ::testing::TestWithParam<RollCase> {};

// A rolling wheel meets a shared edge at every quad; none may lift it off the deck.
TEST_P(RollingWheel, StaysOnAFlatMeshOfQuads) {
    const RollCase c = GetParam();
    Engine e;
    flatDeck(c.quad, 250, c.anticlockwise);
    constexpr float kRadius = 0.35f;
    Rigidbody& wheel = test::dynamicSphere("wheel", {0.13f, kRadius, 0}, kRadius, 5);
    wheel.setMaxAngularVelocity(1e4f);
    wheel.setAngularDrag(0);
    steps(e, 10);
    wheel.setVelocity({0, 0, c.speed});
    wheel.setAngularVelocity({c.speed / kRadius, 0, 0});
    float climb = 0, lift = 0;
    for (int step = 0; wheel.transform().position().z < 200; ++step) {
        ASSERT_LT(step, 1000) << "the wheel stopped at z " << wheel.transform().position().z;
        steps(e, 1);
        climb = std::max(climb, std::abs(wheel.velocity().y));
        lift = std::max(lift, wheel.transform().position().y - kRadius);
    }
    EXPECT_LT(climb, 0.1f);
    EXPECT_LT(lift, 0.005f);
    EXPECT_GT(wheel.velocity().z, 0.95f * c.speed);
}

INSTANTIATE_TEST_SUITE_P(Physics, RollingWheel,
                         ::testing::Values(RollCase{0.8f, 15, true}, RollCase{2, 20, true}, RollCase{12, 20, true},
                                           RollCase{0.8f, 20, false}, RollCase{2, 15, false}, RollCase{12, 20, false}));

}  // namespace
