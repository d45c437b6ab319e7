// The procedural bicycle model: its hierarchy, where the posed parts sit and how they move when the
// controller poses them, mesh sharing, and a look at all eighteen bicycles.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/bicycle/BicycleModelBuilder.h"
#include "game/content/BicycleCatalog.h"
#include "tests/bicycle/RideFixture.h"

namespace {

using engine::GameObject;
using engine::Transform;
using engine::Vec3;
using game::BicycleModelBuilder;
using game::BicycleTemplate;

const game::BicycleCatalog& Catalog() {
    static game::BicycleCatalog catalog = [] {
        game::BicycleCatalog c;
        EXPECT_TRUE(c.Load(std::string(BIKESTUNT_SOURCE_DIR) + "/content/bicycles")) << c.errorText();
        return c;
    }();
    return catalog;
}

// One bicycle of every garage type, and the penny-farthing.
const int kOnePerType[] = {0, 5, 10, 15, 17};

void ExpectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
    EXPECT_LT(glm::length(actual - expected), tolerance)
        << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ") instead of (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

class BicycleModel : public ::testing::Test {
protected:
    GameObject& bicycleAt(const Vec3& at, float heading) {
        GameObject& root = GameObject::create("Bicycle");
        root.transform().setPosition(at);
        root.transform().setRotation(engine::rotation::euler(0, heading, 0));
        return root;
    }

    engine::Engine engine_;
    BicycleModelBuilder builder_;
};

TEST_F(BicycleModel, PosedPartsSitWhereTheTemplatePutsThem) {
    for (int index : kOnePerType) {
        const BicycleTemplate& t = *Catalog().Find(index);
        SCOPED_TRACE(t.name);
        GameObject& root = bicycleAt(Vec3(3, 1, -2), 70);
        const game::CycleGeometry g = builder_.Build(t, root.transform());
        ASSERT_TRUE(g.handles && g.lowerFork && g.fWheelVisual && g.RWheel && g.crank && g.lPedal && g.rPedal);
        EXPECT_EQ(bool(g.fGear), bool(t.geometry.fGear));
        EXPECT_EQ(bool(g.rGear), bool(t.geometry.rGear));

        const Transform& r = root.transform();
        const auto& geo = t.geometry;
        ExpectNear(g.fWheelVisual->position(), r.transformPoint(geo.frontWheel.centre), 1e-4f, "front hub");
        ExpectNear(g.RWheel->position(), r.transformPoint(geo.rearWheel.centre), 1e-4f, "rear hub");
        ExpectNear(g.handles->position(), r.transformPoint(geo.handlebar.pivot), 1e-4f, "bar pivot");
        ExpectNear(g.crank->position(), r.transformPoint(geo.crank.axle), 1e-4f, "crank axle");
        // At rest every spinning part stands square to the bicycle, as the controller expects
        // before it captures the rest rotations.
        EXPECT_LT(engine::rotation::angle(g.fWheelVisual->rotation(), r.rotation()), 0.01f);
        EXPECT_LT(engine::rotation::angle(g.RWheel->rotation(), r.rotation()), 0.01f);
        EXPECT_LT(engine::rotation::angle(g.crank->rotation(), r.rotation()), 0.01f);

        // The front wheel's first child is the mesh that spins; the visual front wheel itself is bare.
        ASSERT_GE(g.fWheelVisual->childCount(), 1);
        EXPECT_NE(g.fWheelVisual->child(0)->gameObject().getComponent<engine::MeshRenderer>(), nullptr);
        EXPECT_EQ(g.fWheelVisual->gameObject().getComponent<engine::MeshRenderer>(), nullptr);
        // The cranks of a direct-drive bicycle sit on the front hub and steer with the fork.
        EXPECT_EQ(g.crank->isChildOf(*g.lowerFork), t.controller.isPennyFarthing);
    }
}

TEST_F(BicycleModel, SteeringTurnsTheForkAboutTheHeadTube) {
    for (int index : kOnePerType) {
        const BicycleTemplate& t = *Catalog().Find(index);
        SCOPED_TRACE(t.name);
        const game::CycleGeometry g = builder_.Build(t, bicycleAt(Vec3(0), 0).transform());
        const Vec3 crownBefore = g.lowerFork->transformPoint(Vec3(0));
        const Vec3 hubBefore = g.fWheelVisual->position();
        const engine::Quat rest = g.lowerFork->localRotation();
        const Vec3 gripBefore = g.handles->transformPoint(Vec3(0.3f, 0, 0));

        // What the physics step does: yaw about the part's own up, times its rest rotation.
        g.lowerFork->setLocalRotation(engine::rotation::euler(0, 30, 0) * rest);
        g.handles->setLocalRotation(engine::rotation::euler(0, 30, 0) * g.handles->localRotation());

        // The head tube stays put, and the hub moves no further than the fork's offset from the
        // steering line allows: it never leaves the fork.
        ExpectNear(g.lowerFork->transformPoint(Vec3(0)), crownBefore, 1e-4f, "head tube");
        const auto& geo = t.geometry;
        const Vec3 axis = glm::normalize(geo.fork.steerTop - geo.fork.crown);
        const Vec3 toHub = geo.frontWheel.centre - geo.fork.crown;
        const float offset = glm::length(toHub - axis * glm::dot(toHub, axis));
        EXPECT_LE(glm::length(g.fWheelVisual->position() - hubBefore), offset * 0.52f + 1e-3f);
        // The bar turns with it.
        EXPECT_GT(glm::length(g.handles->transformPoint(Vec3(0.3f, 0, 0)) - gripBefore), 0.1f);
    }
}

TEST_F(BicycleModel, PedalsFollowTheCrankArmsAndStayLevel) {
    for (int index : kOnePerType) {
        const BicycleTemplate& t = *Catalog().Find(index);
        SCOPED_TRACE(t.name);
        const game::CycleGeometry g = builder_.Build(t, bicycleAt(Vec3(0, 0, 5), 180).transform());
        const auto& p = t.controller.pedalAdjustments;
        const float r = p.crankRadius;
        for (float angle : {0.0f, 37.0f, 90.0f, 200.0f, 315.0f}) {
            // The physics step's crank pose.
            const float a = angle * engine::Mathf::Deg2Rad, b = (angle + 180) * engine::Mathf::Deg2Rad;
            g.crank->setLocalRotation(engine::rotation::euler(angle, 0, 0));
            g.lPedal->setLocalPosition(
                Vec3(p.lPedalOffset.x, r * std::cos(b) + p.lPedalOffset.y, r * std::sin(b) + p.lPedalOffset.z));
            g.rPedal->setLocalPosition(
                Vec3(p.rPedalOffset.x, r * std::cos(a) + p.rPedalOffset.y, r * std::sin(a) + p.rPedalOffset.z));
            // Each pedal is at the end of its arm (right arm up at 0°, left arm down), seen along the axle.
            const Vec3 rightEnd = g.crank->transformPoint(Vec3(p.rPedalOffset.x, r, 0));
            const Vec3 leftEnd = g.crank->transformPoint(Vec3(p.lPedalOffset.x, -r, 0));
            ExpectNear(g.rPedal->position(), rightEnd, 1e-4f, "right pedal at " + std::to_string(angle));
            ExpectNear(g.lPedal->position(), leftEnd, 1e-4f, "left pedal at " + std::to_string(angle));
            EXPECT_LT(engine::rotation::angle(g.rPedal->rotation(), g.RWheel->rotation()), 0.01f);
        }
    }
}

TEST_F(BicycleModel, RearWheelAndSprocketRideOnThePhysicsWheel) {
    const BicycleTemplate& t = *Catalog().Find(10);
    GameObject& root = bicycleAt(Vec3(0), 0);
    GameObject& wheel = GameObject::create("rPhysicsWheel", &root.transform());
    wheel.transform().setLocalPosition(t.geometry.rearWheel.centre);
    const game::CycleGeometry g = builder_.Build(t, root.transform(), &wheel.transform());
    EXPECT_EQ(g.RWheel->parent(), &wheel.transform());
    EXPECT_EQ(g.rGear->parent(), &wheel.transform());
    wheel.transform().setLocalRotation(engine::rotation::euler(123, 0, 0));
    EXPECT_LT(engine::rotation::angle(g.RWheel->rotation(), wheel.transform().rotation()), 0.01f);
    ExpectNear(g.RWheel->position(), wheel.transform().position(), 1e-5f, "rear hub");
}

TEST_F(BicycleModel, EveryPartTakesTheBicyclesLayer) {
    GameObject& root = bicycleAt(Vec3(0), 0);
    root.setLayer(9);
    builder_.Build(*Catalog().Find(3), root.transform());
    int parts = 0;
    for (auto* renderer : root.getComponentsInChildren<engine::MeshRenderer>()) {
        EXPECT_EQ(renderer->gameObject().layer(), 9) << renderer->gameObject().name();
        ++parts;
    }
    EXPECT_GE(parts, 9);
}

TEST_F(BicycleModel, CopiesOfABicycleShareTheirMeshes) {
    const game::CycleGeometry a = builder_.Build(*Catalog().Find(0), bicycleAt(Vec3(0), 0).transform());
    const game::CycleGeometry b = builder_.Build(*Catalog().Find(0), bicycleAt(Vec3(2, 0, 0), 0).transform());
    auto meshOf = [](const Transform& t) { return t.gameObject().getComponent<engine::MeshRenderer>()->mesh().get(); };
    EXPECT_EQ(meshOf(*a.RWheel), meshOf(*b.RWheel));
    EXPECT_EQ(meshOf(*a.RWheel), meshOf(*a.fWheelVisual->child(0)));  // same wheel front and back
    EXPECT_EQ(meshOf(*a.lPedal), meshOf(*a.rPedal));
    EXPECT_EQ(builder_.cachedCount(), 1u);

    // The penny-farthing's wheels differ, so they do not share.
    const game::CycleGeometry p = builder_.Build(*Catalog().Find(17), bicycleAt(Vec3(4, 0, 0), 0).transform());
    EXPECT_NE(meshOf(*p.RWheel), meshOf(*p.fWheelVisual->child(0)));

    // A template edited since its meshes were made gets new ones.
    BicycleTemplate edited = *Catalog().Find(0);
    edited.colours.frame = engine::Color{1, 0, 1, 1};
    const auto before = builder_.MeshesFor(*Catalog().Find(0));
    const auto after = builder_.MeshesFor(edited);
    EXPECT_NE(before.get(), after.get());
    EXPECT_EQ(builder_.MeshesFor(edited).get(), after.get());
}

// All eighteen side by side: each shows up in its own cell, in its own paint.
TEST_F(BicycleModel, AllEighteenRenderInTheirOwnColours) {
    auto& renderer = engine_.service<engine::Renderer>();
    constexpr int kColumns = 6, kRows = 3, kCell = 200;
    ASSERT_EQ(renderer.openHeadless(kCell, kCell), "");
    renderer.settings().ambientMode = engine::AmbientMode::Trilight;
    renderer.settings().ambientSkyColor = {0.62f, 0.66f, 0.72f, 1};
    renderer.settings().ambientEquatorColor = {0.5f, 0.5f, 0.5f, 1};
    renderer.settings().ambientGroundColor = {0.35f, 0.33f, 0.3f, 1};
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles(Vec3(40, -60, 0));
    sun.addComponent<engine::DirectionalLight>();
    GameObject& eye = GameObject::create("Camera");
    auto& camera = eye.addComponent<engine::Camera>();
    camera.setClearFlags(engine::ClearFlags::SolidColor);
    camera.setBackgroundColor({0.85f, 0.88f, 0.92f, 1});

    // Each bicycle far from the others, photographed in turn into its own cell of one sheet.
    engine::Image image(kColumns * kCell, kRows * kCell);
    size_t triangles = 0;
    for (int i = 0; i < game::BicycleTemplate::kBicycleCount; ++i) {
        const BicycleTemplate& t = *Catalog().Find(i);
        const Vec3 at(float(i) * 30.0f, 0, 0);
        // Facing +X, so the camera on -Z sees the drive side.
        builder_.Build(t, bicycleAt(at, 90).transform());
        const float tall = t.geometry.saddle.position.y;
        camera.setFieldOfView(18 + tall * 8);
        const Vec3 centre = at + Vec3(0, tall * 0.6f, 0);
        eye.transform().setPosition(centre + Vec3(-0.8f, 0.7f, -5.0f));
        eye.transform().lookAt(centre);
        engine_.runFrame(1.0 / 60.0);
        const engine::Image cell = renderer.renderToImage();
        triangles += renderer.stats().triangles;
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x)
                image.at((i % kColumns) * kCell + x, (i / kColumns) * kCell + y) = cell.at(x, y);
    }
    image.savePng(std::string(BIKESTUNT_BINARY_DIR) + "/bicycle-models.png");
    EXPECT_GT(triangles, 18u * 2000u);

    // Every cell has a bicycle in it, and the bicycles are told apart by their paint: the
    // average of the coloured (not grey) pixels differs from cell to cell.
    const engine::Rgba8 background = image.at(2, 2);
    std::set<int> paints;
    for (int i = 0; i < game::BicycleTemplate::kBicycleCount; ++i) {
        const int x0 = (i % kColumns) * kCell, y0 = (i / kColumns) * kCell;
        int covered = 0, coloured = 0;
        long r = 0, gr = 0, bl = 0;
        for (int y = y0; y < y0 + kCell; ++y)
            for (int x = x0; x < x0 + kCell; ++x) {
                const engine::Rgba8 p = image.at(x, y);
                if (std::abs(p.r - background.r) + std::abs(p.g - background.g) + std::abs(p.b - background.b) < 24)
                    continue;
                ++covered;
                if (std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) < 40) continue;
                ++coloured;
                r += p.r, gr += p.g, bl += p.b;
            }
        EXPECT_GT(covered, kCell * kCell / 20) << Catalog().Find(i)->name << " is missing";
        if (coloured > 0)
            paints.insert(int(r / coloured / 32) * 64 + int(gr / coloured / 32) * 8 + int(bl / coloured / 32));
    }
    EXPECT_GE(paints.size(), 15u);
}

}  // namespace

// The model as the riding bicycle poses it: whatever the heading, both wheels keep their axles
// square to the frame (give or take the steering) and the pedals stay on the crank circle.
TEST(BicycleModelRiding, PosedPartsStayOnTheBicycleAtAnyHeading) {
    test::RideWorld world;
    for (int index : {0, 17}) {
        SCOPED_TRACE(index);
        game::BicycleController& bike = game::BicycleFactory::Build(
            *Catalog().Find(index), Vec3(float(index) * 4.0f, 0, 0), engine::rotation::euler(0, 135, 0));
        world.Hold(engine::Key::UpArrow);
        world.Run(1.5);
        world.Let(engine::Key::UpArrow);
        const game::CycleGeometry& g = bike.cycleGeometry;
        const Vec3 right = bike.transform().right();
        const Vec3 frontAxle = g.fWheelVisual->child(0)->right(), rearAxle = g.RWheel->right();
        EXPECT_GT(std::fabs(glm::dot(rearAxle, right)), 0.98f);
        EXPECT_GT(std::fabs(glm::dot(frontAxle, right)), 0.8f);  // steered by at most ~35°
        const float r = bike.pedalAdjustments.crankRadius;
        const Vec3 axle = g.crank->position();
        for (const auto* pedal : {g.lPedal.get(), g.rPedal.get()}) {
            const Vec3 d = pedal->position() - axle;
            const float along = glm::dot(d, g.crank->right());
            EXPECT_NEAR(glm::length(d - g.crank->right() * along), r, 0.01f);
        }
    }
}
