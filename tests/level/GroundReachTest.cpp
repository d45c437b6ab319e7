// The land reaches into the fog all round the track: from the start, the finish and every
// put-back point, the ground goes on for the fog's whole depth in every direction, so no edge of
// the world is ever seen.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/EnvironmentStyle.h"
#include "game/level/LevelDetail.h"
#include "game/level/LevelScene.h"

namespace {

using engine::Vec3;

const std::filesystem::path kContent = std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content";

// The ground's pieces, as boxes seen from above.
std::vector<engine::Bounds> GroundPieces(engine::Transform& terrain) {
    std::vector<engine::Bounds> boxes;
    // Only direct children with a mesh renderer count; other children are passed over.
    for (engine::Transform* piece : terrain.children())
        if (auto* r = piece->gameObject().getComponent<engine::MeshRenderer>()) boxes.push_back(r->worldBounds());
    return boxes;
}

// Height is ignored. The edges belong to the boxes, so a point exactly on the seam between two
// pieces is covered.
bool Covered(const std::vector<engine::Bounds>& boxes, const Vec3& p) {
    for (const engine::Bounds& b : boxes)
        if (p.x >= b.min.x && p.x <= b.max.x && p.z >= b.min.z && p.z <= b.max.z) return true;
    return false;
}

// Takes the boxes of the built terrain, gathers the lookout points, then tests 16 points on a
// circle round each, with the map's fog end as the radius. Only the points on the circle are
// tested, not the ground on the way to them.
TEST(GroundReach, LandGoesOnIntoTheFogInEveryDirection) {
    for (int map = 0; map < 3; ++map)
        for (int mission : {0, 7}) {
            // A new engine for each mission, made before the level is built into it, so no ground
            // from the previous one can cover a gap.
            engine::Engine engine;
            const auto built = game::LevelScene::Build(map, mission, kContent);
            ASSERT_EQ(built.error, "") << map << " " << mission;
            engine::Transform* terrain = game::LevelDetail::Agent->transform().find("Terrain");
            ASSERT_NE(terrain, nullptr);
            const auto pieces = GroundPieces(*terrain);
            std::vector<Vec3> lookouts;
            for (const char* name : {"Start_Plane", "Finish_Plane"})
                if (engine::Transform* t = game::LevelDetail::Agent->transform().find(name))
                    lookouts.push_back(t->position());
            for (engine::Transform* child : game::LevelDetail::Agent->transform().children())
                if (child->gameObject().compareTag("Respawn")) lookouts.push_back(child->position());
            // A gate that is not found is skipped above, so this guards against passing with too
            // few lookouts. With both gates present it asks for at least one respawn point.
            ASSERT_GE(lookouts.size(), 3u) << map << " " << mission;
            const float reach = game::EnvironmentStyle::ForMap(map).fogEnd;
            for (const Vec3& from : lookouts)
                for (int k = 0; k < 16; ++k) {
                    // A sixteenth of a full turn in radians, 22.5 degrees: k = 4 gives 1.5708,
                    // straight along +z.
                    const float a = float(k) * 0.3927f;
                    // With a reach of 100, a lookout at x 10, z 20 and k = 0 the point tested is x
                    // 110, z 20.
                    const Vec3 p = from + Vec3(std::cos(a), 0, std::sin(a)) * reach;
                    EXPECT_TRUE(Covered(pieces, p)) << "map " << map << " mission " << mission << ": no ground "
                                                    << reach << " m from (" << from.x << ", " << from.z << ")";
                }
        }
}

}  // namespace
