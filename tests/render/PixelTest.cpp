// What the renderer draws, checked on small headless frames.
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "engine/core/Layers.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/GreyscaleEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureGenerator.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::AmbientMode;
using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Rgba8;
using engine::Vec3;

using PixelTest = test::RenderFixture;

TEST_F(PixelTest, BoxInFrontOfTheCameraFillsTheCentreWithItsColour) {
    makeCamera({0, 0, 1, 1});
    makeBox(Vec3(0, 0, 5), {1, 0, 0, 1});
    const auto image = frame();
    EXPECT_TRUE(test::near(center(image), 255, 0, 0)) << center(image);
    // A pixel near the corner lies outside the box and shows the camera's clear colour.
    EXPECT_TRUE(test::near(image.at(2, 2), 0, 0, 255)) << image.at(2, 2);
}

// A smaller scene is stretched over the whole surface, with or without multisampling, while the
// overlays still draw at full resolution.
TEST_F(PixelTest, RenderScaleStretchesTheSceneOverTheSurfaceAndKeepsOverlaysAtFullSize) {
    makeCamera({0, 0, 1, 1});
    makeBox(Vec3(0, 0, 5), {1, 0, 0, 1});
    makeBox(Vec3(2.2f, 0, 5), {0, 1, 0, 1}, 0.6f);  // towards the right edge
    int overlayWidth = 0, overlayHeight = 0;
    // The callback records the size it is told to draw at, which the loop compares with the
    // surface's full size.
    renderer().addOverlay([&](int w, int h) {
        overlayWidth = w;
        overlayHeight = h;
    });
    renderer().quality().setRenderScale(1);
    const auto full = frame();
    // Half size runs with and without multisampling, since both have to be stretched; 0.3 adds a
    // ratio that does not map whole pixels onto whole pixels.
    for (const auto& [scale, samples] : {std::pair{0.5f, 0}, std::pair{0.5f, 4}, std::pair{0.3f, 0}}) {
        renderer().quality().setRenderScale(scale);
        renderer().quality().setAntiAliasing(samples);
        const auto image = frame();
        const auto where = "scale " + std::to_string(scale) + ", samples " + std::to_string(samples);
        EXPECT_TRUE(test::near(center(image), 255, 0, 0)) << where << ": " << center(image);
        EXPECT_TRUE(test::near(image.at(2, 2), 0, 0, 255)) << where;
        // A patch away from the centre shows that the picture is stretched in place and not merely
        // enlarged around its middle. The wide tolerance of 40 allows for softened edges.
        const auto right = image.average(0.8f, 0.45f, 0.85f, 0.55f);
        EXPECT_TRUE(test::near(right, full.average(0.8f, 0.45f, 0.85f, 0.55f).r, 255, 0, 40)) << where << right;
        EXPECT_EQ(overlayWidth, kWidth) << where << ": the interface draws at full resolution";
        EXPECT_EQ(overlayHeight, kHeight) << where;
    }
    // The comma expression sets the scale and then reads it back: 0.01 is below the minimum and
    // comes back raised to it.
    EXPECT_FLOAT_EQ((renderer().quality().setRenderScale(0.01f), renderer().quality().renderScale()),
                    engine::QualitySettings::kMinRenderScale);
}

// Renderers of one mesh and one material go to the GPU in one draw and land where each one stands,
// turned and scaled; a box stretched along one axis keeps its own draw (and its own normals).
TEST_F(PixelTest, RenderersSharingAMeshAndMaterialDrawTogether) {
    // Full white ambient with no light makes the red come out at 255 whichever way a block is
    // turned, so colour alone tells whether a block is there.
    renderer().settings().ambientLight = {1, 1, 1, 1};
    auto& camera = makeCamera({0, 0, 1, 1});
    engine::MeshBuilder b;
    b.box(Vec3(0), Vec3(1));
    const auto mesh = b.build();
    const auto material = Material::lit({1, 0, 0, 1});
    const Vec3 places[] = {{-2, 0, 8}, {0, 0, 8}, {2, 0, 8}};
    for (const Vec3& at : places) {
        GameObject& g = GameObject::create("Block");
        g.transform().setPosition(at);
        // Turns the blocks by -20, 0 and 20 degrees, so a shared draw must carry a full pose for
        // each and not just a position.
        g.transform().setEulerAngles(Vec3(0, at.x * 10, 0));
        // The very same mesh and material objects are handed to each renderer; that is what lets
        // them share a draw.
        g.addComponent<engine::MeshRenderer>(mesh, material);
    }
    auto image = frame();
    EXPECT_EQ(renderer().stats().drawCalls, 1);
    // Half the picture's width at a depth of 1; aspect widens the vertical angle's tangent.
    const float halfWidth = std::tan(glm::radians(camera.fieldOfView()) * 0.5f) * camera.aspect();
    for (const Vec3& at : places) {
        // Projects a block's centre to a fraction of the width: for x = 2 at z = 8 that is 0.5 +
        // 0.5 × 0.25 / halfWidth.
        const float x = 0.5f + 0.5f * at.x / at.z / halfWidth;
        EXPECT_TRUE(test::near(image.average(x - 0.02f, 0.48f, x + 0.02f, 0.52f), 255, 0, 0)) << at.x;
    }

    GameObject& stretched = GameObject::create("Stretched");
    stretched.transform().setPosition(Vec3(0, 1.5f, 8));
    // A different factor on each axis bends normals away from what a plain rotation gives, so this
    // box adds a second draw though mesh and material are the same.
    stretched.transform().setLocalScale(Vec3(2, 0.5f, 1));
    stretched.addComponent<engine::MeshRenderer>(mesh, material);
    image = frame();
    EXPECT_EQ(renderer().stats().drawCalls, 2);
    // Image rows run downwards, hence the minus: a box 1.5 above the axis lands above the middle.
    const float y = 0.5f - 0.5f * 1.5f / 8 / std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
    EXPECT_TRUE(test::near(image.average(0.47f, y - 0.01f, 0.53f, y + 0.01f), 255, 0, 0));
}

// A later camera that clears the whole picture hides the ones before it: they are not drawn at
// all; one that covers only part of it leaves them drawn.
TEST_F(PixelTest, ACameraClearingThePictureSkipsTheCamerasBeneathIt) {
    makeCamera({0, 0, 0, 1}, 0);
    makeBox(Vec3(0, 0, 5), {1, 0, 0, 1});
    // The second argument is the camera's depth, so this one draws after the first.
    auto& front = makeCamera({0, 0, 1, 1}, 1);
    front.transform().setEulerAngles(Vec3(0, 180, 0));  // looking away from the box
    auto image = frame();
    // The front camera sees no box, so any draw counted here would come from the camera beneath
    // it.
    EXPECT_EQ(renderer().stats().drawCalls, 0);
    EXPECT_TRUE(test::near(center(image), 0, 0, 255)) << center(image);
    // The front camera now covers just the left half, so the box must be drawn again; the patch
    // sampled lies right of the middle, on the part left uncovered.
    front.setRect({0, 0, 0.5f, 1});
    image = frame();
    EXPECT_EQ(renderer().stats().drawCalls, 1);
    EXPECT_TRUE(test::near(image.average(0.52f, 0.45f, 0.55f, 0.55f), 255, 0, 0));
}

TEST_F(PixelTest, BoxBehindTheCameraIsNotDrawn) {
    makeCamera({0, 0, 1, 1});
    makeBox(Vec3(0, 0, -5), {1, 0, 0, 1});
    EXPECT_TRUE(test::near(center(frame()), 0, 0, 255));
}

TEST_F(PixelTest, LinearFogBlendsByViewDepth) {
    struct Case {
        float z;
        Rgba8 expected;
    };
    // Fog from 10 to 30 m, colour (0, 255, 0); z is the depth of the box's near face.
    const Case cases[] = {
        {5, {255, 0, 0, 255}}, {20, {128, 128, 0, 255}}, {30, {0, 255, 0, 255}}, {900, {0, 255, 0, 255}}};
    auto& r = renderer();
    r.settings().fog = true;
    r.settings().fogColor = {0, 1, 0, 1};
    r.settings().fogStartDistance = 10;
    r.settings().fogEndDistance = 30;
    // The last box reaches beyond 1000 m, so the far plane has to be moved out or it would be
    // clipped.
    makeCamera().setClipPlanes(0.3f, 2000);
    for (const Case& c : cases) {
        const float size = 1 + c.z * 0.2f;  // large enough to fill the centre far away
        // The centre is set back by half the size, which puts the near face at exactly c.z: for z
        // = 20 the box is 5 wide and centred at 22.5.
        GameObject& box = makeBox(Vec3(0, 0, c.z + size * 0.5f), {1, 0, 0, 1}, size);
        const Rgba8 p = center(frame());
        EXPECT_TRUE(test::near(p, c.expected.r, c.expected.g, c.expected.b, 4)) << "z " << c.z << ": " << p;
        // A box left standing would hide the farther ones of the following cases.
        GameObject::destroy(&box);
    }
}

// A lit white quad facing `normal` seen head-on, with no light: it shows the ambient alone.
Rgba8 ambientOn(PixelTest& t, engine::Renderer& r, const Vec3& normal) {
    GameObject& camObject = GameObject::create("Cam");
    auto& cam = camObject.addComponent<engine::Camera>();
    cam.setClearFlags(engine::ClearFlags::SolidColor);
    camObject.transform().setPosition(normal * 5.0f);
    // The up direction must not be parallel to the view: looking straight up or down, Z takes the
    // place of Y.
    camObject.transform().lookAt(Vec3(0), std::abs(normal.y) > 0.9f ? Vec3(0, 0, 1) : Vec3(0, 1, 0));
    engine::MeshBuilder b;
    // The camera stands 5 from the centre and the face 2, so it is seen from 3 away and covers the
    // centre of the picture.
    b.box(Vec3(0), Vec3(4));
    GameObject& g = GameObject::create("Wall");
    g.addComponent<engine::MeshRenderer>(b.build(), Material::lit({1, 1, 1, 1}));
    (void)t;
    engine::Engine::current().runFrame(0.02);
    const Rgba8 p = test::RenderFixture::center(r.renderToImage());
    GameObject::destroy(&camObject);
    GameObject::destroy(&g);
    // One more frame after destroying, so that neither camera nor wall is left for the next call.
    engine::Engine::current().runFrame(0.02);
    return p;
}

TEST_F(PixelTest, FlatAmbientIsTheSameOnEveryFaceAndTrilightFollowsTheNormal) {
    auto& s = renderer().settings();
    // The other three colours are set as well, so Flat mode is shown to ignore them. 0.4, 0.2 and
    // 0.1 of 255 are 102, 51 and about 26.
    s.ambientLight = {0.4f, 0.2f, 0.1f, 1};
    s.ambientSkyColor = {0, 0, 1, 1};
    s.ambientEquatorColor = {0, 1, 0, 1};
    s.ambientGroundColor = {1, 0, 0, 1};

    s.ambientMode = AmbientMode::Flat;
    for (const Vec3& n : {Vec3(0, 1, 0), Vec3(0, 0, -1), Vec3(0, -1, 0)})
        EXPECT_TRUE(test::near(ambientOn(*this, renderer(), n), 102, 51, 26)) << n.x << n.y << n.z;

    // Three pure colours make any mixing visible: a face squarely up, sideways or down must show
    // one of them alone.
    s.ambientMode = AmbientMode::Trilight;
    EXPECT_TRUE(test::near(ambientOn(*this, renderer(), Vec3(0, 1, 0)), 0, 0, 255)) << "top: sky";
    EXPECT_TRUE(test::near(ambientOn(*this, renderer(), Vec3(0, 0, -1)), 0, 255, 0)) << "side: equator";
    EXPECT_TRUE(test::near(ambientOn(*this, renderer(), Vec3(0, -1, 0)), 255, 0, 0)) << "bottom: ground";
}

// Average colours of two floor patches, one inside the block's shadow and one in full sun.
struct ShadowScene {
    Rgba8 shadowed, lit;
};

// Sun from 45° above, toward +Z; a block 2 m above a white floor throws its shadow 2 m ahead of it.
void buildShadowScene(PixelTest& t, engine::Renderer& r,
                      std::shared_ptr<Material> block = Material::lit({1, 1, 1, 1})) {
    r.settings().ambientMode = AmbientMode::Flat;
    r.settings().ambientLight = {0.2f, 0.2f, 0.2f, 1};
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles(Vec3(45, 0, 0));
    auto& light = sun.addComponent<engine::DirectionalLight>();
    light.setColor({1, 1, 1, 1});
    // The floor meets the sun at 45°, so lit parts get 0.2 + 0.7 × 0.707 ≈ 0.695, or 177 of 255.
    // At full shadow strength the sun drops out and the ambient 0.2 remains, 51.
    light.setIntensity(0.7f);
    light.setShadowStrength(1);
    auto& cam = t.makeCamera();
    cam.transform().setPosition(Vec3(0, 10, 0));
    // Looks straight down from 10 m, so the block's shadow can be seen beside the block itself.
    cam.transform().setEulerAngles(Vec3(90, 0, 0));
    engine::MeshBuilder floor;
    // The slab is centred half its thickness below zero, which puts its upper face at y = 0.
    floor.box(Vec3(0, -0.05f, 0), Vec3(40, 0.1f, 40));
    GameObject::create("Floor").addComponent<engine::MeshRenderer>(floor.build(), Material::lit({1, 1, 1, 1}));
    t.makeBox(Vec3(0, 2, 0), {}, 1.2f, std::move(block));
}

ShadowScene shadowRegions(PixelTest& t) {
    const auto image = t.frame();
    t.keep(image, "shadow");
    // Image top is +Z: the shadow lies above the block's picture, the lit floor below it.
    return {image.average(0.48f, 0.32f, 0.52f, 0.38f), image.average(0.48f, 0.7f, 0.52f, 0.76f)};
}

TEST_F(PixelTest, BlockShadowsTheFloorOnTheFarSideFromTheSun) {
    buildShadowScene(*this, renderer());
    // The samples lie well inside the shadow and the light, where more taps may soften edges but
    // must not change the values.
    for (int taps : {1, 4}) {
        renderer().quality().setShadowTaps(taps);
        const ShadowScene s = shadowRegions(*this);
        EXPECT_TRUE(test::near(s.lit, 177, 177, 177, 8)) << taps << " taps: " << s.lit;
        EXPECT_TRUE(test::near(s.shadowed, 51, 51, 51, 8)) << taps << " taps: " << s.shadowed;
    }
}

// The cheap lighting of the lower levels keeps the picture: the same sun, shadow, fog and ambient.
TEST_F(PixelTest, LightingByVertexLooksLikeLightingByPixel) {
    buildShadowScene(*this, renderer());
    auto& s = renderer().settings();
    s.fog = true;
    s.fogColor = {0, 1, 0, 1};
    // The floor is 10 m below the camera, so the fog's share is (10 - 5) / 20 = 0.25: the lit red
    // falls from 177 to about 133, and green rises to about 196.
    s.fogStartDistance = 5;
    s.fogEndDistance = 25;
    // Both modes are set explicitly, so the comparison does not depend on the quality level in
    // force.
    renderer().quality().setVertexLighting(false);
    const ShadowScene byPixel = shadowRegions(*this);
    renderer().quality().setVertexLighting(true);
    const ShadowScene byVertex = shadowRegions(*this);
    EXPECT_TRUE(test::near(byVertex.lit, byPixel.lit.r, byPixel.lit.g, byPixel.lit.b, 3)) << byVertex.lit;
    EXPECT_TRUE(test::near(byVertex.shadowed, byPixel.shadowed.r, byPixel.shadowed.g, byPixel.shadowed.b, 3))
        << byVertex.shadowed;
    // These two guard against a comparison that passes because fog or shadow is missing from both
    // pictures.
    EXPECT_GT(byVertex.lit.g, byVertex.lit.r + 40) << "the fog tints it";
    EXPECT_LT(byVertex.shadowed.r, byVertex.lit.r - 40) << "the shadow still falls";
}

TEST_F(PixelTest, TrilightAmbientFollowsTheNormalWhenLitByVertex) {
    // The same ambient check again with lighting by vertex, which has to choose the colours by the
    // normal in the same way.
    renderer().quality().setVertexLighting(true);
    auto& s = renderer().settings();
    s.ambientMode = AmbientMode::Trilight;
    s.ambientSkyColor = {0, 0, 1, 1};
    s.ambientEquatorColor = {0, 1, 0, 1};
    s.ambientGroundColor = {1, 0, 0, 1};
    EXPECT_TRUE(test::near(ambientOn(*this, renderer(), Vec3(0, 1, 0)), 0, 0, 255)) << "top: sky";
    EXPECT_TRUE(test::near(ambientOn(*this, renderer(), Vec3(0, -1, 0)), 255, 0, 0)) << "bottom: ground";
}

// A shadow map that serves two frames lets a shadow lag its caster by one frame, never more.
TEST_F(PixelTest, ShadowMapDrawnEveryOtherFrameFollowsItsCasterTheNextFrame) {
    for (int interval : {1, 2}) {
        // The whole scene is built anew for each interval, so the earlier one must be gone by
        // then; otherwise find("Box") might return the old block.
        buildShadowScene(*this, renderer());
        renderer().quality().setShadowInterval(interval);
        GameObject* block = GameObject::find("Box");
        ASSERT_NE(block, nullptr);
        // This picture also draws the shadow map that the following frame may reuse. ASSERT, since
        // without a shadow here the rest would mean nothing.
        ASSERT_TRUE(test::near(shadowRegions(*this).shadowed, 51, 51, 51, 8)) << interval;
        // 30 m to the side takes both the block and its shadow out of the sampled patches.
        block->transform().setPosition(Vec3(30, 2, 0));
        const ShadowScene next = shadowRegions(*this);
        const ShadowScene after = shadowRegions(*this);
        // One comparison covers both intervals: at 2 the old shadow, about 51, must still be
        // there, and at 1 it must already be gone.
        EXPECT_EQ(next.shadowed.r < 100, interval == 2) << interval << ": " << next.shadowed;
        EXPECT_TRUE(test::near(after.shadowed, after.lit.r, after.lit.g, after.lit.b, 3)) << interval;
        for (const char* name : {"Box", "Floor", "Sun", "Camera"}) GameObject::destroy(GameObject::find(name));
        // Runs a frame so that the destroyed objects are gone before the next scene is built.
        engine::Engine::current().runFrame(0.02);
    }
}

TEST_F(PixelTest, DissolvedAwaySurfaceCastsNoShadow) {
    auto m = Material::dissolve({1, 1, 1, 1}, {1, 1, 1, 1});
    buildShadowScene(*this, renderer(), m);
    EXPECT_TRUE(test::near(shadowRegions(*this).shadowed, 51, 51, 51, 8)) << "whole, it shadows";
    // The block keeps the same material object, so the change reaches it without rebuilding the
    // scene. 1 is whole and 0 is dissolved away.
    m->setFloat("_Progress", 0);
    const ShadowScene s = shadowRegions(*this);
    // With no shadow left, the patch must match the sunlit floor and not some fixed value.
    EXPECT_TRUE(test::near(s.shadowed, s.lit.r, s.lit.g, s.lit.b, 3)) << s.shadowed << " vs " << s.lit;
}

TEST_F(PixelTest, ShadowDistanceZeroTurnsShadowsOff) {
    // The block and the sun at full shadow strength stay in the scene, so the distance alone is
    // what removes the shadow.
    renderer().quality().setShadowDistance(0);
    buildShadowScene(*this, renderer());
    const ShadowScene s = shadowRegions(*this);
    EXPECT_TRUE(test::near(s.shadowed, s.lit.r, s.lit.g, s.lit.b, 3)) << s.shadowed << " vs " << s.lit;
}

TEST_F(PixelTest, GreyscaleEffectMakesEveryPixelsChannelsEqual) {
    auto& cam = makeCamera({0.1f, 0.3f, 0.9f, 1});
    // A sky behind the boxes brings the background under the test too, not just the drawn objects.
    cam.setClearFlags(engine::ClearFlags::Skybox);
    makeBox(Vec3(-1.2f, 0, 5), {1, 0, 0, 1});
    makeBox(Vec3(0, 0, 5), {0, 1, 0, 1});
    makeBox(Vec3(1.2f, 0, 5), {0, 0, 1, 1});
    auto equalChannels = [](const engine::Image& image) {
        for (const Rgba8& p : image.pixels())
            if (p.r != p.g || p.g != p.b) return false;
        return true;
    };
    // First shows that the picture has colours at all; otherwise equal channels would prove
    // nothing.
    EXPECT_FALSE(equalChannels(frame()));
    auto& grey = cam.gameObject().addComponent<engine::GreyscaleEffect>();
    const auto image = frame();
    EXPECT_TRUE(equalChannels(image));
    // Pure green has a luminance of 0.587, and 0.587 × 255 ≈ 150; a plain average of the channels
    // would give 85.
    EXPECT_TRUE(test::near(center(image), 150, 150, 150, 2)) << "green's luminance: " << center(image);
    // Disabling the component must bring the colours back without removing it.
    grey.setEnabled(false);
    EXPECT_FALSE(equalChannels(frame()));
}

TEST_F(PixelTest, CullingMaskHidesLayersItLeavesOut) {
    const int water = engine::Layers::nameToLayer("Water");
    // The layer number is used to build masks, so a missing layer has to end the test here.
    ASSERT_GE(water, 0);
    struct Case {
        uint32_t mask;
        bool seen;
    };
    auto& cam = makeCamera();
    makeBox(Vec3(0, 0, 5), {1, 0, 0, 1}).setLayer(water);
    // The box is on Water: it shows with all layers on and when Water is named, and disappears
    // when the mask leaves it out or is empty.
    for (const Case c : {Case{~0u, true}, Case{engine::Layers::mask({"Default"}), false},
                         Case{engine::Layers::mask({"Default", "Water"}), true}, Case{0u, false}}) {
        cam.setCullingMask(c.mask);
        const Rgba8 p = center(frame());
        // Comparing the two truths checks both directions: a hidden box that still shows fails as
        // well.
        EXPECT_EQ(test::near(p, 255, 0, 0), c.seen) << "mask " << c.mask << ": " << p;
    }
}

TEST_F(PixelTest, CameraWithTheHigherDepthDrawsOnTop) {
    const int water = engine::Layers::nameToLayer("Water");
    auto& under = makeCamera({0, 1, 0, 1});
    under.setCullingMask(engine::Layers::mask({"Default"}));
    auto& over = makeCamera({0, 0, 0, 1});
    // Clearing depth alone leaves the lower camera's colours standing around the box.
    over.setClearFlags(engine::ClearFlags::Depth);
    over.setCullingMask(1u << water);
    // Only the upper camera's mask includes this layer, so red in the picture must come from that
    // camera.
    makeBox(Vec3(0, 0, 5), {1, 0, 0, 1}).setLayer(water);

    under.setDepth(0);
    over.setDepth(1);
    auto image = frame();
    EXPECT_TRUE(test::near(center(image), 255, 0, 0)) << "the box of the upper camera shows";
    EXPECT_TRUE(test::near(image.at(2, 2), 0, 255, 0)) << "around it, the lower camera's picture";

    // 2 is above the other camera's 1, so the order turns round with no other setting changed.
    under.setDepth(2);
    image = frame();
    EXPECT_TRUE(test::near(center(image), 0, 255, 0)) << "the solid clear of the now upper camera covers all";
}

TEST_F(PixelTest, CurvatureLowersDistantVerticesOnly) {
    auto& cam = makeCamera();
    // The box ends at 66 m and is seen from afar, so the far plane is set well beyond it.
    cam.setClipPlanes(0.3f, 500);
    makeBox(Vec3(0, 0, 60), {1, 0, 0, 1}, 12);
    auto middle = [](const engine::Image& image) { return image.average(0.48f, 0.48f, 0.52f, 0.52f); };
    auto& globals = renderer().globals();
    EXPECT_TRUE(test::near(middle(frame()), 255, 0, 0));

    // The near face, 54 m away, drops 0.004 × 54² ≈ 11.7 m: the box leaves the middle and shows lower.
    globals.setVector("_Curvature", {0, 0.004f, 0, 0});
    auto image = frame();
    // Black is the cleared background, seen where the box stood before the bend.
    EXPECT_TRUE(test::near(middle(image), 0, 0, 0)) << middle(image);
    EXPECT_TRUE(test::near(image.average(0.48f, 0.62f, 0.52f, 0.7f), 255, 0, 0))
        << image.average(0.48f, 0.62f, 0.52f, 0.7f);

    // Within "_Distance" of the camera nothing bends.
    globals.setFloat("_Distance", 70);
    EXPECT_TRUE(test::near(middle(frame()), 255, 0, 0));
}

TEST_F(PixelTest, DissolveProgressRemovesTheSurface) {
    makeCamera({0, 0, 1, 1});
    auto m = Material::dissolve({1, 0, 0, 1}, {1, 1, 0, 1});
    m->kind = engine::MaterialKind::Dissolve;
    makeBox(Vec3(0, 0, 5), {}, 1, m);
    m->setFloat("_Progress", 1);
    const Rgba8 whole = center(frame());
    // Loose limits: the surface is shaded, so all that is asked is a clear red and little of the
    // blue behind it.
    EXPECT_GT(whole.r, 40);
    EXPECT_LT(whole.b, 60);
    m->setFloat("_Progress", 0);
    // At 0 nothing of the surface is left, and the clear colour comes through unmixed.
    EXPECT_TRUE(test::near(center(frame()), 0, 0, 255));
}

// A see-through gate the camera comes up to fades out before it could cover the view.
TEST_F(PixelTest, SeeThroughDissolvingSurfaceFadesOutCloseToTheEye) {
    makeCamera({0, 0, 1, 1});
    auto gate = Material::dissolve({1, 0, 0, 0.6f}, {1, 1, 0, 1});
    gate->transparent = true;
    engine::GameObject& box = makeBox(Vec3(0, 0, 15), {}, 4, gate);
    // The box is 4 deep, so its near face is 13 m away; there the gate must still show.
    const Rgba8 far = center(frame());
    EXPECT_GT(far.r, 30) << far;
    // A thin sheet across the whole view, a metre and a half away.
    box.transform().setPosition(Vec3(0, 0, 1.5f));
    // Shrinks the depth from 4 to 0.04 and leaves width and height at 4, enough to cover the whole
    // view at this distance.
    box.transform().setLocalScale(Vec3(1, 1, 0.01f));
    const Rgba8 near = center(frame());
    // The pure clear colour means the gate has faded fully, not merely thinned.
    EXPECT_TRUE(test::near(near, 0, 0, 255, 4)) << near;
}

// Surface detail: a grain of noise over a surface that asks for it, only at levels that draw it.
TEST_F(PixelTest, SurfaceDetailGrainsTheSurfacesThatAskForItAtTheLevelsThatDrawIt) {
    makeCamera({0, 0, 1, 1});
    auto ground = Material::lit({0.8f, 0.8f, 0.8f, 1});
    ground->detail = 0.3f;
    makeBox(Vec3(0, 0, 6), {}, 8, ground);
    // Difference between the brightest and darkest green in a block of 80 by 60 pixels around the
    // middle: near 0 for an even surface, larger with grain.
    auto spread = [](const engine::Image& image) {
        int lo = 255, hi = 0;
        for (int y = 30; y < 90; ++y)
            for (int x = 40; x < 120; ++x) {
                lo = std::min(lo, int(image.at(x, y).g));
                hi = std::max(hi, int(image.at(x, y).g));
            }
        return hi - lo;
    };
    struct Case {
        bool levelDraws;
        float detail;
        bool grained;
    };
    // Both the quality level and the material must ask for grain; switching either one off leaves
    // the surface even.
    for (const Case c : {Case{true, 0.3f, true}, Case{false, 0.3f, false}, Case{true, 0, false}}) {
        renderer().quality().setSurfaceDetail(c.levelDraws);
        // The box holds this same material, so the new value shows in the next frame.
        ground->detail = c.detail;
        const int s = spread(frame());
        // The gap between 8 and 2 keeps rounding from counting as grain.
        if (c.grained) EXPECT_GT(s, 8) << c.levelDraws << " " << c.detail;
        else EXPECT_LE(s, 2) << c.levelDraws << " " << c.detail;
    }
}

TEST_F(PixelTest, CameraCanDrawIntoATextureThatAMaterialShows) {
    const int water = engine::Layers::nameToLayer("Water");
    auto target = std::make_shared<engine::RenderTexture>(32, 32);
    // Magenta appears nowhere else in the scene, so finding it on the box proves that the texture
    // was drawn and then shown.
    auto& offscreen = makeCamera({1, 0, 1, 1});
    offscreen.setTargetTexture(target);
    // The box carrying the texture is on Water, so this camera does not see the surface that shows
    // its own target.
    offscreen.setCullingMask(engine::Layers::mask({"Default"}));
    auto& mainCam = makeCamera({0, 0, 0, 1});
    mainCam.setCullingMask(1u << water);
    auto screenMaterial = Material::unlit();
    screenMaterial->texture = target->texture();
    makeBox(Vec3(0, 0, 5), {}, 1, screenMaterial).setLayer(water);
    // The very first frame must already show it, so the texture has to be drawn before the camera
    // that looks at it.
    EXPECT_TRUE(test::near(center(frame()), 255, 0, 255)) << center(frame());
}

TEST_F(PixelTest, TransparentMaterialBlendsOverWhatIsBehind) {
    makeCamera({0, 0, 1, 1});
    auto glass = Material::unlit({1, 0, 0, 0.5f});
    glass->transparent = true;
    makeBox(Vec3(0, 0, 5), {}, 1, glass);
    // Half red over blue is 128, 0, 128. If the box's back were blended in too, the result would
    // be nearer 191, 0, 64.
    EXPECT_TRUE(test::near(center(frame()), 128, 0, 128, 4)) << center(frame());
}

TEST_F(PixelTest, InstancesDrawInOneCallAtTheirPoses) {
    makeCamera();
    engine::MeshBuilder b;
    b.box(Vec3(0), Vec3(1));
    GameObject& g = GameObject::create("Props");
    auto& r = g.addComponent<engine::MeshRenderer>(b.build(), Material::unlit({1, 1, 0, 1}));
    std::vector<engine::Mat4> poses;
    // Five boxes from x = -3 to 3 in steps of 1.5, their near faces at 7.5 m.
    for (int i = -2; i <= 2; ++i) poses.push_back(glm::translate(engine::Mat4(1), Vec3(float(i) * 1.5f, 0, 8)));
    poses.push_back(glm::translate(engine::Mat4(1), Vec3(0, 0, -8)));  // behind: culled
    r.setInstances(poses);
    const auto image = frame();
    // At 7.5 m the picture is 11.5 m wide: instances every 13% of it, each 8.7% wide.
    EXPECT_TRUE(test::near(image.average(0.49f, 0.48f, 0.51f, 0.52f), 255, 255, 0)) << "the middle instance";
    // Two steps of 13% left of the middle: 0.5 - 0.26 = 0.24.
    EXPECT_TRUE(test::near(image.average(0.23f, 0.48f, 0.25f, 0.52f), 255, 255, 0)) << "the outer instance";
    // The middle box starts near 0.457 and its neighbour ends near 0.413, so this strip falls
    // between them.
    EXPECT_TRUE(test::near(image.average(0.43f, 0.48f, 0.44f, 0.52f), 0, 0, 0)) << "the gap between two";
    // 60 and not 72: the instance behind the camera is left out on its own, while the rest of the
    // same renderer is drawn.
    EXPECT_EQ(renderer().stats().triangles, 5u * 12u);
}

TEST_F(PixelTest, LevelOfDetailSwapsToTheFarMeshOrLeavesOutBeyondItsDistance) {
    // Away from the origin, so distances are measured from the camera.
    const Vec3 eye(20, 3, -50);
    auto& cam = makeCamera();
    cam.setClipPlanes(0.3f, 500);
    cam.transform().setPosition(eye);
    engine::MeshBuilder nearBuilder, farBuilder;
    nearBuilder.box(Vec3(0), Vec3(1));                                                                // 12 triangles
    // Both meshes have different triangle counts, so the statistics alone tell which one was
    // drawn; the quad faces the camera along -Z.
    farBuilder.quad(Vec3(-1, -1, 0), Vec3(1, -1, 0), Vec3(1, 1, 0), Vec3(-1, 1, 0), Vec3(0, 0, -1));  // 2
    const auto nearMesh = nearBuilder.build(), farMesh = farBuilder.build();
    struct Case {
        const char* what;
        std::vector<float> depths;  // one renderer when a single depth, else instances
        bool withFarMesh;
        uint64_t triangles;
    };
    const Case cases[] = {
        {"near object", {10}, true, 12},
        {"far object", {60}, true, 2},
        {"far object without a far mesh", {60}, false, 0},
        {"instances either side of the distance", {10, 15, 60, 80}, true, 12 + 12 + 2 + 2},
        {"instances without a far mesh", {10, 60, 80}, false, 12},
    };
    for (const Case& c : cases) {
        GameObject& g = GameObject::create("Props");
        auto& r = g.addComponent<engine::MeshRenderer>(nearMesh, Material::unlit({1, 1, 0, 1}));
        // A single depth moves the object itself. Otherwise the object stays at the origin, about
        // 54 m from the camera, so near instances keep their detail only if each is measured by
        // its own pose.
        if (c.depths.size() == 1) {
            g.transform().setPosition(eye + Vec3(0, 0, c.depths[0]));
        } else {
            std::vector<engine::Mat4> poses;
            for (float z : c.depths) poses.push_back(glm::translate(engine::Mat4(1), eye + Vec3(0, 0, z)));
            r.setInstances(poses);
        }
        // The switch comes at 30 m; without a far mesh, whatever lies beyond it is not drawn at
        // all.
        r.setLod(c.withFarMesh ? farMesh : nullptr, 30);
        // The picture is not needed, but drawing it fills the statistics read next.
        frame();
        EXPECT_EQ(renderer().stats().triangles, c.triangles) << c.what;
        GameObject::destroy(&g);
    }
}

TEST_F(PixelTest, ViewportRectLimitsWhereTheCameraDraws) {
    auto& left = makeCamera({1, 0, 0, 1});
    left.setRect({0, 0, 0.5f, 1});
    makeBox(Vec3(0, 0, 5), {0, 0, 1, 1}, 0.5f);
    const auto image = frame();
    // The aspect follows the camera's own rectangle, half the width over the full height, so the
    // box is not squeezed.
    EXPECT_FLOAT_EQ(left.aspect(), 0.5f * kWidth / kHeight);
    EXPECT_TRUE(test::near(image.average(0.02f, 0.02f, 0.1f, 0.1f), 255, 0, 0)) << "its background on the left";
    EXPECT_TRUE(test::near(image.average(0.6f, 0.4f, 0.98f, 0.6f), 0, 0, 0)) << "nothing on the right";
    // The centre of the left half is at 0.25 of the whole width.
    EXPECT_TRUE(test::near(image.average(0.24f, 0.49f, 0.26f, 0.51f), 0, 0, 255))
        << "the box in the middle of its half";
}

TEST_F(PixelTest, TextureMipLimitSkipsTheFinestLevels) {
    makeCamera();
    auto m = Material::unlit();
    // Black and white squares in equal number average to an even grey once they are too small to
    // tell apart.
    m->texture = engine::TextureGenerator::checker(64, 32, {0, 0, 0, 1}, {1, 1, 1, 1});  // 2-pixel squares
    // Filling the picture: one texel of the full texture is about two pixels.
    makeBox(Vec3(0, 0, 2.5f), {}, 2.6f, m);
    auto spread = [](const engine::Image& image) {
        int lo = 255, hi = 0;
        for (int y = 50; y < 70; ++y)
            for (int x = 70; x < 90; ++x)
                lo = std::min(lo, int(image.at(x, y).g)), hi = std::max(hi, int(image.at(x, y).g));
        return hi - lo;
    };
    EXPECT_GT(spread(frame()), 150) << "the squares show";
    // Skipping three levels takes the texture from 64 to 8 pixels across: each texel then averages
    // 8 × 8 pixels, or 4 × 4 squares, half of them white. One level fewer than two would still
    // show the pattern.
    renderer().quality().setTextureMipLimit(3);
    const auto image = frame();
    EXPECT_LT(spread(image), 20) << "a level coarser than the squares: even grey";
    EXPECT_TRUE(test::near(center(image), 128, 128, 128, 12)) << center(image);
}

}  // namespace
