// Physics figures: one fixed step of three bicycle-like rigs on a 3 km triangle-mesh track with
// the twelve ground probes of a race step, a single ground probe against that track, and the
// coin magnet's sphere overlap over it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr float kTrackLength = 3000;  // metres along the centre line
// At 1 m spacing the track has 3001 cross sections, one more than its number of strips.
constexpr float kStation = 1.0f;      // metres between cross sections
constexpr int kLanes = 10;            // quads across the 12 m road
constexpr float kWidth = 12;

// The centre line: gentle bends and hills, as a race track has.
Vec3 centreAt(float s) { return {40 * std::sin(s / 170), 6 * std::sin(s / 90) + 2 * std::sin(s / 23), s}; }

// Builds one mesh of 33,011 vertices (3001 rows of 11) and 60,000 triangles (3000 strips of 10
// quads, two triangles each).
GameObject& buildTrack() {
    GameObject& track = GameObject::create("track");
    std::vector<Vec3> vertices;
    std::vector<uint32_t> indices;
    const int stations = int(kTrackLength / kStation) + 1;
    for (int i = 0; i < stations; ++i) {
        const float s = float(i) * kStation;
        const Vec3 c = centreAt(s);
        const Vec3 ahead = glm::normalize(centreAt(s + 1) - c);
        // Up crossed with the direction of travel gives a level vector pointing to +x when the
        // road runs along +z, so lanes are numbered from -x to +x.
        const Vec3 side = glm::normalize(glm::cross(Vec3(0, 1, 0), ahead));
        for (int l = 0; l <= kLanes; ++l) {
            // Lane 0 lies at -6 m and lane 10 at +6 m; the float cast keeps the division from
            // truncating to 0.
            const float across = (float(l) / kLanes - 0.5f) * kWidth;
            // A little crown and roughness so that contacts vary.
            const float bump = 0.04f * std::sin(float(i) * 0.7f + float(l)) - 0.002f * across * across;
            vertices.push_back(c + side * across + Vec3(0, bump, 0));
        }
    }
    const uint32_t row = kLanes + 1;
    // Stops one station early, because each strip also uses the row after its own.
    for (uint32_t i = 0; i + 1 < uint32_t(stations); ++i)
        for (uint32_t l = 0; l < uint32_t(kLanes); ++l) {
            const uint32_t a = i * row + l;
            // Both triangles wind so that their right-hand normals point up, towards the wheels.
            // The first quad, with a = 0, gives 0, 11, 1 and 1, 11, 12, which share the edge
            // between 1 and 11.
            indices.insert(indices.end(), {a, a + row, a + 1, a + 1, a + row, a + row + 1});
        }
    track.addComponent<MeshCollider>().setMesh(std::move(vertices), std::move(indices));
    return track;
}

// A frame body with two wheel bodies on axle joints, ridden the way the bicycle's fixed step does.
struct Rig {
    // These pointers refer to components that live in the engine's objects, so a rig is usable
    // just while its Engine exists. Index 0 is the rear wheel and its joint, index 1 the front.
    Rigidbody* frame;
    Rigidbody* wheels[2];
    ConfigurableJoint* joints[2];
    // Sideways offset from the centre line along world x, in metres, kept for steering and
    // restarts.
    float lane;
    int restarts = 0;

    Rig(float laneOffset, float start) : lane(laneOffset) {
        // With the frame 0.9 m up and the wheels 0.5 m lower, a wheel of radius 0.35 starts 5 cm
        // above the height of the centre line at the start point.
        const Vec3 at = centreAt(start) + Vec3(laneOffset, 0.9f, 0);
        GameObject& f = GameObject::create("frame");
        f.transform().setPosition(at);
        f.addComponent<BoxCollider>().setSize({0.25f, 0.5f, 1.3f});
        frame = &f.addComponent<Rigidbody>();
        frame->setMass(15);
        // Lifts the cap on spin for the frame, as is done for the wheels below, so that fast
        // rotation is not clamped.
        frame->setMaxAngularVelocity(Physics::kInfinity);
        for (int i = 0; i < 2; ++i) {
            GameObject& w = GameObject::create(i ? "front" : "rear");
            w.transform().setPosition(at + Vec3(0, -0.5f, i ? 0.55f : -0.55f));
            w.addComponent<SphereCollider>().setRadius(0.35f);
            wheels[i] = &w.addComponent<Rigidbody>();
            wheels[i]->setMass(2);
            wheels[i]->setMaxAngularVelocity(Physics::kInfinity);
            joints[i] = &w.addComponent<ConfigurableJoint>();
            joints[i]->setConnectedBody(frame);
            // The wheel cannot shift against the frame or turn about its y and z axes. Angular X
            // is the one motion not locked here, which leaves the wheel to roll about its axle.
            joints[i]->setXMotion(ConfigurableJointMotion::Locked);
            joints[i]->setYMotion(ConfigurableJointMotion::Locked);
            joints[i]->setZMotion(ConfigurableJointMotion::Locked);
            joints[i]->setAngularYMotion(ConfigurableJointMotion::Locked);
            joints[i]->setAngularZMotion(ConfigurableJointMotion::Locked);
            joints[i]->setAxis({1, 0, 0});
        }
    }

    // What the bicycle's fixed step does to its bodies: keep the frame's pitch with no roll and
    // turn its heading towards the road ahead (as the computer riders' guidance does), turn the
    // front wheel to the steering angle and re-assign its axle, drive the rear wheel, push the
    // frame and take out part of each wheel's sideways slip.
    void ride() {
        Transform& t = frame->transform();
        const Vec3 angles = rotation::toEuler(t.rotation());
        // centreAt puts its parameter straight into z, so a z position doubles as the distance
        // along the track.
        const float along = t.position().z;
        const Vec3 ahead = centreAt(along + 8) + Vec3(lane, 0, 0) - t.position();
        float turn = glm::degrees(std::atan2(ahead.x, ahead.z)) - angles.y;
        // Wraps the difference to the shorter way round: a target of -170 degrees from a heading
        // of 170 gives -340, which becomes +20.
        turn -= 360 * std::round(turn / 360);
        // The frame turns by at most 3 degrees a step, while the front wheel may point up to 20
        // degrees beyond the new heading. A turn of 20 moves the frame by 3 and sets the wheel at
        // 20 from it.
        const float yaw = angles.y + std::clamp(turn, -3.0f, 3.0f);
        t.setRotation(rotation::euler(angles.x, yaw, 0));
        wheels[1]->transform().setRotation(rotation::euler(angles.x, yaw + std::clamp(turn, -20.0f, 20.0f), 0));
        joints[1]->setAxis({1, 0, 0});
        // Drive is applied just below 12 m/s, which keeps the rigs near a steady speed instead of
        // accelerating along the whole track.
        if (glm::length(frame->velocity()) < 12) {
            wheels[0]->addTorque(t.right() * 18.0f);
            frame->addForce(t.forward() * 60.0f);
        }
        for (Rigidbody* wheel : wheels) {
            const Quat r = wheel->transform().rotation();
            // In the wheel's own space x is the axle, and rolling about it leaves that axis
            // unchanged, so halving x removes side slip alone. A slip of 2 m/s becomes 1 m/s after
            // this step.
            Vec3 local = glm::inverse(r) * wheel->velocity();
            local.x *= 0.5f;
            wheel->setVelocity(r * local);
        }
        // Sends the rig back 50 m before the mesh ends, or once it has dropped 5 m below the
        // centre line, so that long runs always have road under them.
        if (along > kTrackLength - 50 || t.position().y < centreAt(along).y - 5) restart();
    }

    void restart() {
        ++restarts;
        const Vec3 at = centreAt(20) + Vec3(lane, 0.9f, 0);
        // All three bodies are stopped before they are moved, so no old speed or spin carries over
        // to the new place.
        for (Rigidbody* rb : {frame, wheels[0], wheels[1]}) {
            rb->setVelocity(Vec3(0));
            rb->setAngularVelocity(Vec3(0));
        }
        // The frame and wheels are placed with the same offsets as in the constructor; the two
        // sets must agree, or the locked joints would start out stretched.
        frame->transform().setPositionAndRotation(at, rotation::identity());
        for (int i = 0; i < 2; ++i)
            wheels[i]->transform().setPositionAndRotation(at + Vec3(0, -0.5f, i ? 0.55f : -0.55f),
                                                          rotation::identity());
    }

    // The four ground probes of one bicycle step.
    int probe(const std::vector<const Rigidbody*>& own) {
        // Counts the casts that hit, from 0 to 4, as each bool adds 0 or 1.
        int hits = 0;
        RaycastHit hit;
        const Vec3 down(0, -1, 0);
        // This direction turns with the rear wheel, so as the wheel rolls the short ray can point
        // away from the road and miss. The three casts after it go straight down in world space.
        hits += Physics::raycast(wheels[0]->transform().position(), wheels[0]->transform().rotation() * down, 0.6f, hit,
                                 Physics::kAllLayers, own);
        hits += Physics::raycast(wheels[1]->transform().position(), down, Physics::kInfinity, hit, Physics::kAllLayers,
                                 own);
        hits += Physics::raycast(wheels[0]->transform().position(), down, Physics::kInfinity, hit, Physics::kAllLayers,
                                 own);
        // The start is 0.1 m above the top of the upright frame box, whose half height is 0.25 m.
        hits += Physics::raycast(frame->transform().position() + Vec3(0, 0.35f, 0), down, Physics::kInfinity, hit,
                                 Physics::kAllLayers, own);
        return hits;
    }
};

void BM_FixedStepThreeRigsOnTrack(benchmark::State& state) {
    Engine e;
    buildTrack();
    std::vector<std::unique_ptr<Rig>> rigs;
    for (float lane : {-3.0f, 0.0f, 3.0f}) rigs.push_back(std::make_unique<Rig>(lane, 20));
    // Body lists are made once, in the order of rigs, so that the timed loop allocates none of
    // them.
    std::vector<std::vector<const Rigidbody*>> own;
    for (auto& r : rigs) own.push_back({r->frame, r->wheels[0], r->wheels[1]});
    PhysicsWorld& world = Physics::world();
    const float dt = e.time().fixedDeltaTime();
    // Untimed steps let the rigs drop onto the road and gather speed first.
    for (int i = 0; i < 200; ++i) {
        for (auto& r : rigs) r->ride();
        world.step(dt);
    }
    std::vector<double> micros;
    int hits = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (size_t k = 0; k < rigs.size(); ++k) {
            rigs[k]->ride();
            hits += rigs[k]->probe(own[k]);
        }
        // The world is stepped directly, without an engine frame, so component updates and drawing
        // stay out of the figure.
        world.step(dt);
        // The elapsed time is computed before push_back stores it, so growth of the vector does
        // not count in the sample.
        micros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(micros.begin(), micros.end());
    // With 10,000 sorted samples the median is entry 5000 and the 99th percentile entry 9900.
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
    // Twelve is three rigs times four probes; it must change if either count does.
    state.counters["probe_hit_rate"] = double(hits) / double(12 * micros.size());
    // Includes restarts made during the 200 untimed steps.
    int restarts = 0;
    for (auto& r : rigs) restarts += r->restarts;
    state.counters["restarts"] = restarts;
}
BENCHMARK(BM_FixedStepThreeRigsOnTrack)->Unit(benchmark::kMicrosecond)->Iterations(10000);

void BM_SingleGroundProbeOnTrack(benchmark::State& state) {
    Engine e;
    buildTrack();
    // Called ahead of the loop so that its cost does not land on the first timed probe.
    Physics::world().prepare();
    float s = 0;
    int hits = 0;
    for (auto _ : state) {
        // Strides along the track so that successive probes meet different triangles, and returns
        // to 0 before passing 2999 m, short of the mesh's end.
        s = s + 7.31f > kTrackLength - 1 ? 0 : s + 7.31f;
        // The sideways offset stays within 4 m of the centre line, inside the road's 6 m half
        // width.
        const Vec3 origin = centreAt(s) + Vec3(std::sin(s) * 4, 1.5f, 0);
        RaycastHit hit;
        hits += Physics::raycast(origin, Vec3(0, -1, 0), Physics::kInfinity, hit);
    }
    state.counters["hit_rate"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_SingleGroundProbeOnTrack)->Unit(benchmark::kNanosecond);

void BM_ShortGroundProbeOnTrack(benchmark::State& state) {
    Engine e;
    buildTrack();
    Physics::world().prepare();
    float s = 0;
    int hits = 0;
    for (auto _ : state) {
        s = s + 7.31f > kTrackLength - 1 ? 0 : s + 7.31f;
        // Starting 0.4 m up with a reach of 0.6 m, the ray ends 0.2 m below the height of the
        // centre line, unlike the unlimited probe above.
        const Vec3 origin = centreAt(s) + Vec3(std::sin(s) * 4, 0.4f, 0);
        RaycastHit hit;
        hits += Physics::raycast(origin, Vec3(0, -1, 0), 0.6f, hit);
    }
    state.counters["hit_rate"] = benchmark::Counter(double(hits), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ShortGroundProbeOnTrack)->Unit(benchmark::kNanosecond);

// The coin magnet's query of every fixed step: everything within 25 m of the bicycle, the track
// included.
void BM_MagnetOverlapOnTrack(benchmark::State& state) {
    Engine e;
    buildTrack();
    Physics::world().prepare();
    float s = 0;
    size_t found = 0;
    for (auto _ : state) {
        s = s + 7.31f > kTrackLength - 1 ? 0 : s + 7.31f;
        // The scene holds a single collider, the track, so an average of 1 means that each query
        // found it.
        found += Physics::overlapSphere(centreAt(s) + Vec3(0, 1, 0), 25).size();
    }
    // kAvgIterations divides the total by the number of iterations, giving colliders per query.
    state.counters["colliders_found"] = benchmark::Counter(double(found), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MagnetOverlapOnTrack)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
