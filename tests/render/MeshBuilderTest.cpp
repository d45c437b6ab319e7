// Procedural geometry: every part faces outward and they combine into one mesh.
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Frustum.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/TextureGenerator.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {

using engine::MeshBuilder;
using engine::Vec3;

// Every triangle's normal points away from `inside` and matches its screen winding.
void expectOutward(const engine::Mesh& m, const Vec3& inside, const char* what) {
    // Without triangles the loop below would pass with nothing checked. A failed ASSERT leaves
    // this helper, not the test that called it.
    ASSERT_GT(m.triangleCount(), 0u) << what;
    for (size_t i = 0; i < m.indices.size(); i += 3) {
        const Vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]], c = m.positions[m.indices[i + 2]];
        const Vec3 n = m.normals[m.indices[i]];
        EXPECT_GT(glm::dot(n, (a + b + c) / 3.0f - inside), 0.0f) << what << " triangle " << i / 3;
        // The third corner's edge goes first in the cross product, so swapping two corners of a
        // triangle flips the sign and fails here even when the stored normal is right.
        EXPECT_GT(glm::dot(glm::cross(c - a, b - a), n), 0.0f) << what << " winding " << i / 3;
    }
}

TEST(MeshBuilder, EveryPrimitiveFacesOutward) {
    struct Case {
        const char* name;
        std::function<void(MeshBuilder&)> add;
        Vec3 inside;
        // Counts follow from the segments: the tube has 6 sides of 2 triangles and two caps of 6,
        // 24 in all; the sphere has 8 at each pole and two rings of 16 between, 48; the cone 8
        // sides and 8 in its base. The open shapes lose just their caps.
        size_t triangles;
    };
    const Case cases[] = {
        {"box", [](MeshBuilder& b) { b.box(Vec3(1, 2, 3), Vec3(2, 1, 4)); }, Vec3(1, 2, 3), 12},
        {"tube", [](MeshBuilder& b) { b.tube(Vec3(0), Vec3(0, 0, 2), 0.1f, 6); }, Vec3(0, 0, 1), 24},
        {"sphere", [](MeshBuilder& b) { b.sphere(Vec3(0, 1, 0), 1, 4, 8); }, Vec3(0, 1, 0), 48},
        {"cone", [](MeshBuilder& b) { b.cone(Vec3(0), Vec3(0, 2, 0), 1, 8); }, Vec3(0, 0.5f, 0), 16},
        {"open tube", [](MeshBuilder& b) { b.tube(Vec3(0), Vec3(0, 0, 2), 0.1f, 6, false); }, Vec3(0, 0, 1), 12},
        {"open cone", [](MeshBuilder& b) { b.cone(Vec3(0), Vec3(0, 2, 0), 1, 8, false); }, Vec3(0, 0.5f, 0), 8},
    };
    for (const Case& c : cases) {
        MeshBuilder b;
        c.add(b);
        auto mesh = b.build();
        EXPECT_EQ(mesh->triangleCount(), c.triangles) << c.name;
        expectOutward(*mesh, c.inside, c.name);
    }
}

TEST(MeshBuilder, TorusFacesAwayFromItsRingAndTerrainFacesUp) {
    MeshBuilder t;
    // The axis is X, so the ring is the unit circle in the YZ plane and the tube around it has
    // radius 0.2.
    t.torus(Vec3(0), Vec3(1, 0, 0), 1, 0.2f, 12, 5);
    auto tyre = t.build();
    EXPECT_EQ(tyre->triangleCount(), 12u * 5u * 2u);
    for (size_t i = 0; i < tyre->positions.size(); ++i) {
        const Vec3 p = tyre->positions[i];
        // Dropping x and normalising works because the ring has radius 1 around the origin. No
        // corner comes nearer the axis than about 0.8, so the length is not zero.
        const Vec3 ring = glm::normalize(Vec3(0, p.y, p.z));  // nearest point of the ring circle
        // p - ring is about 0.2 long, so a normal pointing into the tube would give about -0.2;
        // the small negative limit leaves room for slant.
        EXPECT_GT(glm::dot(tyre->normals[i], p - ring), -0.05f);
    }

    MeshBuilder g;
    // The plane's normal is (-0.3, 1, 0.1) normalised, with y about 0.95. Its highest corner is x
    // = 5, z = -5: 1.5 + 0.5 = 2, which also shows that the callback receives positions and not
    // offsets from the corner.
    g.terrain(Vec3(-5, 0, -5), engine::Vec2(10, 10), 4, 4, [](float x, float z) { return 0.3f * x - 0.1f * z; });
    auto ground = g.build();
    EXPECT_EQ(ground->triangleCount(), 32u);
    for (const Vec3& n : ground->normals) EXPECT_GT(n.y, 0.9f);
    EXPECT_NEAR(ground->bounds().max.y, 2.0f, 1e-4f);

    // Skirts: two triangles a hanging edge square, every one facing away from the middle.
    MeshBuilder s;
    // The ground is level at 1 and the skirt hangs 2 below it, down to -1.
    s.terrain(
        Vec3(-5, 0, -5), engine::Vec2(10, 10), 4, 4, [](float, float) { return 1.0f; }, {}, 2);
    auto skirted = s.build();
    EXPECT_EQ(skirted->triangleCount(), 32u + 4u * 4u * 2u);
    EXPECT_NEAR(skirted->bounds().min.y, -1.0f, 1e-4f);
    // Relies on the skirt's triangles following the 32 of the surface. The terrain is centred on
    // the origin, so a corner's own x and z give the outward direction.
    for (size_t i = 32 * 3; i < skirted->indices.size(); ++i) {
        const Vec3 n = skirted->normals[skirted->indices[i]], p = skirted->positions[skirted->indices[i]];
        EXPECT_NEAR(n.y, 0.0f, 1e-5f);
        EXPECT_GT(glm::dot(n, Vec3(p.x, 0, p.z)), 0.0f) << "skirt faces outward";
    }
}

TEST(MeshBuilder, PartsCombineWithColoursAndTransforms) {
    MeshBuilder b;
    b.setColor({1, 0, 0, 1}).box(Vec3(0), Vec3(1));
    // Colour and transform apply to the parts added after they are set: the first box stays red at
    // the origin, the second is blue and reaches x = 10.5.
    b.setTransform(glm::translate(engine::Mat4(1), Vec3(10, 0, 0))).setColor({0, 0, 1, 1}).box(Vec3(0), Vec3(1));
    auto mesh = b.build();
    EXPECT_EQ(mesh->triangleCount(), 24u);
    EXPECT_EQ(mesh->vertexCount(), 48u) << "the two triangles of a face share their corners";
    EXPECT_NEAR(mesh->bounds().max.x, 10.5f, 1e-5f);
    // First and last corner stand for the two parts, which relies on corners being kept in the
    // order they were added.
    EXPECT_EQ(mesh->colors.front(), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(mesh->colors.back(), (engine::Color{0, 0, 1, 1}));

    MeshBuilder copy;
    copy.append(*mesh, glm::translate(engine::Mat4(1), Vec3(0, 5, 0)));
    auto moved = copy.build();
    EXPECT_EQ(moved->triangleCount(), 24u);
    EXPECT_NEAR(moved->bounds().min.y, 4.5f, 1e-5f);
    for (size_t i = 0; i < moved->positions.size(); ++i) {
        const Vec3 p = moved->positions[i];
        // The boxes span x from -0.5 to 0.5 and from 9.5 to 10.5, so 5 tells which one a corner
        // belongs to.
        const Vec3 boxCenter(p.x > 5 ? 10 : 0, 5, 0);
        EXPECT_GT(glm::dot(moved->normals[i], p - boxCenter), 0.0f) << "appended parts keep facing out";
    }
}

TEST(MeshBuilder, RibbonFollowsThePathAndDegenerateInputIsSkipped) {
    MeshBuilder b;
    // Three points make two stretches of two triangles each, all at y = 0.
    b.ribbon({Vec3(0), Vec3(0, 0, 5), Vec3(2, 0, 10)}, 2);
    auto road = b.build();
    EXPECT_EQ(road->triangleCount(), 4u);
    for (const Vec3& n : road->normals) EXPECT_GT(n.y, 0.99f);
    MeshBuilder none;
    // Each call lacks a direction to build along: a path of one point, a tube and a cone with
    // coinciding ends, a torus with a zero axis. They must add nothing, and the chain must go on.
    none.ribbon({Vec3(0)}, 2).tube(Vec3(1), Vec3(1), 0.1f).cone(Vec3(0), Vec3(0), 1).torus(Vec3(0), Vec3(0), 1, 0.1f);
    EXPECT_EQ(none.triangleCount(), 0u);
}

TEST(Frustum, KeepsBoxesInViewAndDropsOthers) {
    // Looks along +Z, with a half-width of 10 × tan 30° ≈ 5.8 at depth 10. The box at x = 6 starts
    // at 5.5 and so is partly in view; the one at 30 is far outside.
    const engine::Mat4 vp = glm::perspectiveLH_NO(glm::radians(60.0f), 1.0f, 0.5f, 100.0f);
    const engine::Frustum f(vp);
    auto box = [](Vec3 c) { return engine::Bounds{c - Vec3(0.5f), c + Vec3(0.5f)}; };
    EXPECT_TRUE(f.intersects(box(Vec3(0, 0, 10))));
    EXPECT_FALSE(f.intersects(box(Vec3(0, 0, -10))));
    EXPECT_FALSE(f.intersects(box(Vec3(0, 0, 200))));
    EXPECT_FALSE(f.intersects(box(Vec3(30, 0, 10))));
    EXPECT_TRUE(f.intersects(box(Vec3(6, 0, 10))));
    // A default Bounds holds no box and must count as out of view.
    EXPECT_FALSE(f.intersects(engine::Bounds{}));
}

TEST(TextureGenerator, GradientRunsTopToBottomAndNoiseStaysBetweenItsColours) {
    auto g = engine::TextureGenerator::verticalGradient(4, 3, {1, 0, 0, 1}, {0, 0, 1, 1});
    EXPECT_EQ(g->pixel(0, 0), (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(g->pixel(3, 2), (engine::Color{0, 0, 1, 1}));
    // The middle of three rows is halfway between the colours; the tolerance covers rounding to 8
    // bits, where a step is about 0.004.
    EXPECT_NEAR(g->pixel(1, 1).r, 0.5f, 0.01f);
    auto n = engine::TextureGenerator::noise(32, 4, {0.2f, 0.2f, 0.2f, 1}, {0.6f, 0.6f, 0.6f, 1});
    // Both start at the opposite end of the range, so the first pixel replaces them.
    float lo = 1, hi = 0;
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) lo = std::min(lo, n->pixel(x, y).g), hi = std::max(hi, n->pixel(x, y).g);
    EXPECT_GE(lo, 0.19f);
    EXPECT_LE(hi, 0.61f);
    EXPECT_GT(hi - lo, 0.1f) << "not flat";
}

}  // namespace
