// Every shipped mission is checked as built: the race's volumes and paths are present and found,
// the computer riders' waypoints are far enough apart and on the deck, the progress path follows
// the track, and a bicycle-sized body dropped at each start mark settles on the track.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/LevelDetail.h"
#include "game/level/LevelGenerator.h"
#include "game/level/LevelScene.h"
#include "game/level/MissionLevel.h"
#include "game/level/TrackPath.h"
#include "game/level/TrackProfile.h"
#include "game/level/WaypointPath.h"

namespace {

namespace fs = std::filesystem;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

const fs::path kContent = fs::path(BIKESTUNT_SOURCE_DIR) / "content";

struct Mission {
    int map, mission;
};

void PrintTo(const Mission& m, std::ostream* out) { *out << game::LevelScene::MapStem(m.map) << "_" << m.mission; }

std::vector<Mission> AllMissions() {
    std::vector<Mission> all;
    for (int m = 0; m < game::LevelScene::kMaps; ++m)
        for (int k = 0; k < game::LevelScene::kMissions; ++k) all.push_back({m, k});
    return all;
}

// The collider straight below a point, if it is within `reach`.
GameObject* GroundBelow(const Vec3& p, float reach, const engine::Rigidbody* self = nullptr) {
    engine::RaycastHit hit;
    std::vector<const engine::Rigidbody*> ignore;
    if (self) ignore.push_back(self);
    if (!engine::Physics::raycast(p + Vec3(0, 1.5f, 0), Vec3(0, -1, 0), reach + 1.5f, hit, engine::Physics::kAllLayers,
                                  ignore))
        return nullptr;
    return &hit.collider->gameObject();
}

bool IsRideable(const GameObject* g) {
    return g && (g->name() == "Track" || g->name().rfind("Bridge_", 0) == 0 || g->name().rfind("Ramp_", 0) == 0);
}

// Whether a point lies out past a ramp's lip, above the lip but no higher than the ramp's rising
// line carried on.
bool OnRampLine(const game::LevelData& level, const game::TrackPath& path, const Vec3& p) {
    float across = 0;
    const float along = path.nearest(p, across);
    for (const game::LevelRamp& r : level.ramps) {
        const float lip = r.at + r.length;
        if (along < lip || along > lip + 20) continue;
        const Vec3 foot = path.pointAt(r.at, r.side), top = path.pointAt(lip, r.side) + Vec3(0, r.height, 0);
        const float rise = (top.y - foot.y) / glm::length(Vec2(top.x - foot.x, top.z - foot.z));
        if (p.y > top.y - 0.5f && p.y < top.y + (along - lip) * rise + 1.5f) return true;
    }
    return false;
}

class ShippedMission : public ::testing::TestWithParam<Mission> {};

TEST_P(ShippedMission, BuildsARideableRace) {
    const Mission m = GetParam();
    game::ContentError error;
    const auto level = game::LevelScene::Load(kContent, m.map, m.mission, error);
    ASSERT_TRUE(level) << error.message();

    engine::Engine engine;
    const auto built = game::LevelScene::Build(m.map, m.mission, kContent);
    ASSERT_EQ(built.error, "");
    const game::TrackPath path(level->track);
    const float half = level->track.width * 0.5f;

    // Exactly the shown mission is live, and it names its own level.
    ASSERT_EQ(GameObject::findObjectsOfType<game::LevelDetail>().size(), 1u);
    ASSERT_TRUE(game::LevelDetail::Agent);
    EXPECT_EQ(game::LevelDetail::Agent->gameObject().name(), "Mission_" + std::to_string(m.mission));

    for (const char* tag : {"Respawn", "DistanceWP", "EntryPlane", "DestinationPlane", "DestinationWPFinish",
                            "StartDissolve", "EndDissolve", "Coins"})
        EXPECT_FALSE(GameObject::findGameObjectsWithTag(tag).empty()) << tag;
    EXPECT_EQ(GameObject::findGameObjectsWithTag("Respawn").size(), level->respawns.size());
    EXPECT_EQ(GameObject::findGameObjectsWithTag("Obstacle").size(), level->obstacles.size());
    EXPECT_EQ(GameObject::findGameObjectsWithTag("Gems").size(), level->gems.size());
    EXPECT_EQ(GameObject::findGameObjectsWithTag("Wood").empty(), level->bridges.empty());
    for (const char* name : {"Start_Plane", "Finish_Plane"}) {
        GameObject* gate = GameObject::find(name);
        ASSERT_NE(gate, nullptr) << name;
        EXPECT_TRUE(gate->getComponent<engine::MeshRenderer>()->material()->hasFloat("_Progress")) << name;
    }

    // A bicycle put back at a respawn point faces along the track there.
    for (GameObject* point : GameObject::findGameObjectsWithTag("Respawn")) {
        float across = 0;
        const float along = path.nearest(point->transform().position(), across);
        const Vec3 f = path.frameAt(along).forward, own = point->transform().forward();
        const float off = glm::degrees(std::acos(std::clamp(
            glm::dot(glm::normalize(Vec3(f.x, 0, f.z)), glm::normalize(Vec3(own.x, 0, own.z))), -1.0f, 1.0f)));
        EXPECT_LT(off, 2.0f) << point->name() << " at " << along;
    }

    // The computer riders' paths: more than 10 m between waypoints, each over the deck.
    for (const char* name : {"Waypoint1_", "Waypoint2_"}) {
        GameObject* pathObject = GameObject::find(name);
        ASSERT_NE(pathObject, nullptr) << name;
        EXPECT_EQ(pathObject->transform().parent()->gameObject().name(), "Mission_" + std::to_string(m.mission));
        const auto points = pathObject->getComponent<game::WaypointPath>()->positions();
        ASSERT_GE(points.size(), 10u) << name;
        for (size_t i = 0; i < points.size(); ++i) {
            if (i > 0) {
                EXPECT_GT(glm::length(points[i] - points[i - 1]), 10.0f) << name << " waypoint " << i;
            }
            float across = 0;
            path.nearest(points[i], across);
            EXPECT_LE(across, half) << name << " waypoint " << i << " is off the track";
            // Over the deck: just above it, level with it over a ditch, or out past a ramp's lip,
            // where a rider looks while it climbs the ramp.
            const float at = path.nearest(points[i], across);
            const bool overDitch = std::max(game::TrackProfile::DitchDepth(*level, at - 1),
                                            game::TrackProfile::DitchDepth(*level, at + 1)) > 0 &&
                                   std::fabs(points[i].y - path.pointAt(at, 0).y) < 1.0f;
            const bool overDeck = IsRideable(GroundBelow(points[i], 1.5f)) ||
                                  (IsRideable(GroundBelow(points[i], 12)) &&
                                   (overDitch || OnRampLine(*level, path, points[i])));
            EXPECT_TRUE(overDeck) << name << " waypoint " << i << " is not just above the deck at "
                                  << path.nearest(points[i], across);
        }
        // Riding straight from one waypoint to the next stays over the track all the way.
        for (size_t i = 1; i < points.size(); ++i)
            for (float t = 0.1f; t < 1; t += 0.1f) {
                const Vec3 p = points[i - 1] + (points[i] - points[i - 1]) * t;
                float across = 0;
                ASSERT_TRUE(IsRideable(GroundBelow(p + Vec3(0, 2, 0), 12)))
                    << name << " leaves the track between waypoints " << i - 1 << " and " << i << " at " << t
                    << " over "
                    << (GroundBelow(p + Vec3(0, 2, 0), 12) ? GroundBelow(p + Vec3(0, 2, 0), 12)->name() : "nothing")
                    << " (height " << p.y << ", along " << path.nearest(p, across) << ", across " << across << ")";
            }
        // The last waypoint lies beyond the finish trigger, so the riders cross it.
        float beyond = 0;
        EXPECT_GT(path.nearest(points.back(), beyond), level->finishGate + 18);
    }

    // The progress path runs along the centre line from the start gate to the finish gate.
    const auto& progress = game::LevelDetail::Agent->distanceWaypoints;
    ASSERT_GE(progress.size(), 2u);
    float previous = -1;
    for (size_t i = 0; i < progress.size(); ++i) {
        ASSERT_TRUE(progress[i]);
        EXPECT_EQ(progress[i]->tag(), "DistanceWP");
        float across = 0;
        const float along = path.nearest(progress[i]->transform().position(), across);
        EXPECT_LT(across, 1.0f) << "progress waypoint " << i;
        EXPECT_GT(along, previous) << "progress waypoint " << i << " runs backwards";
        previous = along;
    }
    EXPECT_NEAR(previous, level->finishGate, 2.0f);

    // Bicycle-sized bodies released at the three start marks come to rest on the deck.
    std::vector<engine::Rigidbody*> bodies;
    for (const game::StartPose& pose : {built.marks.player, built.marks.ai1, built.marks.ai2}) {
        EXPECT_TRUE(IsRideable(GroundBelow(pose.position, 1.0f))) << "a start mark is not on the track";
        GameObject& bike = GameObject::create("Probe");
        bike.transform().setPositionAndRotation(pose.position + Vec3(0, 0.6f, 0), pose.rotation);
        bike.addComponent<engine::BoxCollider>().setSize(Vec3(0.5f, 1.0f, 1.7f));
        auto& body = bike.addComponent<engine::Rigidbody>();
        body.setMass(20);
        bodies.push_back(&body);
    }
    engine.runFrames(200, 0.02);
    for (engine::Rigidbody* body : bodies) {
        EXPECT_LT(glm::length(body->velocity()), 0.2f) << "still moving";
        EXPECT_TRUE(IsRideable(GroundBelow(body->position(), 1.5f, body))) << "came to rest off the track";
    }
}

INSTANTIATE_TEST_SUITE_P(Missions, ShippedMission, ::testing::ValuesIn(AllMissions()),
                         [](const ::testing::TestParamInfo<Mission>& param) {
                             return std::string(game::LevelScene::MapStem(param.param.map)) + "_" +
                                    std::to_string(param.param.mission);
                         });

}  // namespace
