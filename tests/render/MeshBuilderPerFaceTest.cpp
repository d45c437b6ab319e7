// The per-face builder: the same faces as the merged one, each with corners of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

namespace {

using engine::MeshBuilder;
using engine::Vec3;

using Triangle = std::array<float, 9>;

// The mesh's triangles as corner positions, each started at its smallest corner so that two
// windings of the same face compare equal, sorted.
std::vector<Triangle> trianglesOf(const engine::Mesh& m) {
    std::vector<Triangle> all;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        Vec3 p[3] = {m.positions[m.indices[i]], m.positions[m.indices[i + 1]], m.positions[m.indices[i + 2]]};
        auto less = [](const Vec3& a, const Vec3& b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); };
        // Rotating keeps the cyclic order: (b, c, a) and (a, b, c) end up as the same nine floats,
        // while the reversed (a, c, b) stays different, so a flipped triangle still shows up as a
        // mismatch.
        std::rotate(p, std::min_element(p, p + 3, less), p + 3);
        all.push_back({p[0].x, p[0].y, p[0].z, p[1].x, p[1].y, p[1].z, p[2].x, p[2].y, p[2].z});
    }
    // Sorting takes the order in which a builder emits its triangles out of the comparison; the
    // floats themselves must match exactly.
    std::sort(all.begin(), all.end());
    return all;
}

TEST(MeshBuilderPerFace, BuildsTheMergedFacesWithCornersOfTheirOwn) {
    struct Case {
        const char* name;
        std::function<void(MeshBuilder&)> add;
        // Empty for the torus: the faces around its hole look towards the centre, so no single
        // point would do.
        std::optional<Vec3> inside;  // a point every face looks away from
        // Nothing is shared between faces: the tube has 6 side quads and 12 cap triangles, 24 + 36
        // = 60 corners; the sphere has 16 pole triangles and 16 quads, 48 + 64 = 112.
        size_t corners;              // three a triangle, four a quad
    };
    const Case cases[] = {
        {"box", [](MeshBuilder& b) { b.box(Vec3(1, 2, 3), Vec3(2, 1, 4)); }, Vec3(1, 2, 3), 6 * 4},
        {"tube", [](MeshBuilder& b) { b.tube(Vec3(0), Vec3(0, 0, 2), 0.1f, 6); }, Vec3(0, 0, 1), 6 * 4 + 12 * 3},
        {"sphere", [](MeshBuilder& b) { b.sphere(Vec3(0, 1, 0), 1, 4, 8); }, Vec3(0, 1, 0), 16 * 3 + 16 * 4},
        {"torus", [](MeshBuilder& b) { b.torus(Vec3(0), Vec3(1, 0, 0), 1, 0.2f, 12, 5); }, std::nullopt, 60 * 4},
        {"moved box",
         [](MeshBuilder& b) { b.setTransform(glm::translate(engine::Mat4(1), Vec3(5, 0, 0))).box(Vec3(0), Vec3(1)); },
         Vec3(5, 0, 0), 6 * 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshBuilder merged, perFace(MeshBuilder::Corners::PerFace);
        // One recipe runs on both builders, so the corner mode is the one difference between the
        // two meshes.
        c.add(merged);
        c.add(perFace);
        const auto expected = merged.build();
        const auto mesh = perFace.build();
        EXPECT_EQ(perFace.triangleCount(), expected->triangleCount());
        EXPECT_EQ(trianglesOf(*mesh), trianglesOf(*expected));
        EXPECT_EQ(mesh->vertexCount(), c.corners);
        if (c.inside) {
            for (size_t i = 0; i < mesh->indices.size(); i += 3) {
                const Vec3 a = mesh->positions[mesh->indices[i]], b = mesh->positions[mesh->indices[i + 1]],
                           d = mesh->positions[mesh->indices[i + 2]];
                const Vec3 n = mesh->normals[mesh->indices[i]];
                EXPECT_GT(glm::dot(n, (a + b + d) / 3.0f - *c.inside), 0.0f) << "triangle " << i / 3;
                // The edge to the third corner comes first in the cross product: corners (0,0,0),
                // (1,0,0), (0,0,1) give (0,1,0) and so belong to a face looking up.
                EXPECT_GT(glm::dot(glm::cross(d - a, b - a), n), 0.0f) << "winding " << i / 3;
            }
        }
    }
}

// A quad that is not quite flat still gets one normal, halfway between its two halves' own.
TEST(MeshBuilderPerFace, AQuadSharesOneNormalAndBuildingFromADoneBuilderMovesIt) {
    MeshBuilder b(MeshBuilder::Corners::PerFace);
    // The third corner is lifted by 0.2, which tilts the two halves (0,1,2) and (0,2,3)
    // differently.
    b.setColor({1, 0, 0, 1}).quad(Vec3(0), Vec3(1, 0, 0), Vec3(1, 0.2f, 1), Vec3(0, 0, 1), Vec3(0, 1, 0));
    const auto copied = b.build();
    ASSERT_EQ(copied->vertexCount(), 4u);
    ASSERT_EQ(copied->indices, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3}));
    for (const Vec3& n : copied->normals) EXPECT_EQ(n, copied->normals.front());
    // Unnormalised, the halves' normals are (0, 1, -0.2) and (-0.2, 1, 0).
    const Vec3 half1 = glm::normalize(glm::cross(Vec3(1, 0.2f, 1), Vec3(1, 0, 0)));
    const Vec3 half2 = glm::normalize(glm::cross(Vec3(0, 0, 1), Vec3(1, 0.2f, 1)));
    const Vec3 n = copied->normals.front();
    // Equal angles to both halves put the shared normal midway; the next check rules out that it
    // lies as far from one half as the other half does.
    EXPECT_NEAR(glm::dot(n, half1), glm::dot(n, half2), 1e-5f);
    EXPECT_GT(glm::dot(n, half1), glm::dot(half2, half1));

    // The builder's contents may be gone after this call, so the comparison is with the mesh built
    // earlier and b is not used again.
    const auto moved = std::move(b).build();
    EXPECT_EQ(moved->positions, copied->positions);
    EXPECT_EQ(moved->indices, copied->indices);
    EXPECT_EQ(moved->colors, copied->colors);
    EXPECT_NEAR(moved->bounds().max.y, 0.2f, 1e-6f);
}

}  // namespace
