/*
 * Runs the same driven, steered ride twice in one process and compares a hash of the bodies' poses
 * bit for bit. Each run builds its own Engine and scene, feeds inputs that depend only on the step
 * number and the simulated state, and folds positions and rotations into the hash after each
 * frame. State leaking from one run into the next would therefore show up as a different hash.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "PhysicsScene.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// A frame and two wheels on axle joints rolling down a bumpy mesh, driven and steered.
uint64_t rideAndHash(int stepsToRun) {
    Engine e;
    GameObject& track = GameObject::create("track");
    std::vector<Vec3> v;
    std::vector<uint32_t> idx;
    for (int z = 0; z <= 40; ++z)
        for (int x = 0; x <= 8; ++x)
            v.push_back({float(x) * 2 - 8, -0.3f * float(z) + 0.15f * float((x * 7 + z * 3) % 4), float(z) * 2});
    for (uint32_t z = 0; z < 40; ++z)
        for (uint32_t x = 0; x < 8; ++x) {
            // Rows hold 9 vertices, so a + 9 is the same column one row further on. For z = 2, x =
            // 3, a is 21 and the triangles are 21, 30, 22 and 22, 30, 31, both wound so that their
            // right-handed normals face up.
            const uint32_t a = z * 9 + x;
            idx.insert(idx.end(), {a, a + 9, a + 1, a + 1, a + 9, a + 10});
        }
    track.addComponent<MeshCollider>().setMesh(v, idx);

    Rigidbody& frame = test::dynamicBox("frame", {0, 1.5f, 2}, {0.3f, 0.4f, 1.4f}, 12);
    Rigidbody* wheels[2];
    ConfigurableJoint* joints[2];
    for (int i = 0; i < 2; ++i) {
        wheels[i] = &test::dynamicSphere(i ? "front" : "rear", {0, 1.0f, 2 + (i ? 0.8f : -0.8f)}, 0.35f, 2);
        wheels[i]->setMaxAngularVelocity(Physics::kInfinity);
        joints[i] = &wheels[i]->gameObject().addComponent<ConfigurableJoint>();
        joints[i]->setConnectedBody(&frame);
        joints[i]->setXMotion(ConfigurableJointMotion::Locked);
        joints[i]->setYMotion(ConfigurableJointMotion::Locked);
        joints[i]->setZMotion(ConfigurableJointMotion::Locked);
        joints[i]->setAngularYMotion(ConfigurableJointMotion::Locked);
        joints[i]->setAngularZMotion(ConfigurableJointMotion::Locked);
        joints[i]->setAxis({1, 0, 0});
    }
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](float f) {
        uint32_t bits;
        // Copies the raw bits, so even a difference in the last place changes the hash; xor before
        // multiply makes the order of the values count too.
        std::memcpy(&bits, &f, 4);
        h = (h ^ bits) * 1099511628211ull;
    };
    for (int s = 0; s < stepsToRun; ++s) {
        wheels[0]->addTorque(frame.transform().right() * 4.0f);
        if (s % 50 == 0) {
            // Steers by -10, -5, 0 and 5 degrees in turn, as s % 200 is 0, 50, 100 or 150 here.
            // The axis is assigned after the turn so that the joint accepts the new pose instead
            // of pulling it straight.
            wheels[1]->transform().setRotation(frame.transform().rotation() *
                                               rotation::euler(0, float(s % 200) * 0.1f - 10, 0));
            joints[1]->setAxis({1, 0, 0});
        }
        e.runFrame(e.time().fixedDeltaTime());
        for (Rigidbody* rb : {&frame, wheels[0], wheels[1]}) {
            const Vec3 p = rb->transform().position();
            const Quat q = rb->transform().rotation();
            for (float f : {p.x, p.y, p.z, q.w, q.x, q.y, q.z}) mix(f);
        }
    }
    // Started at z = 2: the hash must cover real motion, not a rig at rest.
    EXPECT_GT(frame.transform().position().z, 3) << "the rig should have moved down the slope";
    return h;
}

TEST(Determinism, SameInputsGiveBitIdenticalRuns) {
    const uint64_t first = rideAndHash(1000);
    const uint64_t second = rideAndHash(1000);
    EXPECT_EQ(first, second);
    // One step fewer leaves out the last 21 floats, which shows that the hash responds to what it
    // is fed.
    EXPECT_NE(first, rideAndHash(999));
}

}  // namespace
