/*
 * Builds a whole demo scene in code: `build` writes the renderer's settings, then adds sun,
 * ground, track, props, bicycles, effects and camera, with most meshes put together on the spot.
 * `trackX` and `groundHeight` are the shared ground plan: terrain, ribbon, posts and props take
 * their places from them, so a change to either curve moves them together. The settings come first
 * because the camera's far plane is worked out from the fog's end. Trees and rocks draw on one
 * seeded generator, so the order of its calls is part of the layout.
 */
#include "game/scenes/showcase/RenderShowcase.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace game {

using namespace engine;

namespace {

Color rgb(int r, int g, int b) { return RenderSettings::rgb255(r, g, b); }

// Metres from the camera where the simpler versions take over.
constexpr float kTerrainDetailDistance = 70;
constexpr float kTreeDetailDistance = 45;
constexpr float kRockDrawDistance = 160;

// A small generator of our own so the layout is the same in every run.
struct Scatter {
    uint32_t state;
    // Steps the state with wrap-around at 32 bits, drops the low 8 bits, which repeat soonest in
    // this kind of generator, and divides the other 24 by 2^24. The result runs from 0 up to but
    // not including 1.
    float next() {
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / float(1 << 24);
    }
};

GameObject& spawn(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material, const Vec3& at) {
    GameObject& g = GameObject::create(name);
    g.transform().setPosition(at);
    g.addComponent<MeshRenderer>(std::move(mesh), std::move(material));
    return g;
}

}  // namespace

// A sine of 6 m to either side that repeats about every 180 m; at z = 45 the angle is 1.575 and
// the track is almost at its full 6 m.
float RenderShowcase::trackX(float z) { return 6.0f * std::sin(z * 0.035f); }

// Broad hills plus small bumps, scaled by the distance from the track, which is taken along x
// alone.
float RenderShowcase::groundHeight(float x, float z) {
    const float hills = (Mathf::PerlinNoise(x * 0.018f + 11.3f, z * 0.018f + 4.1f) - 0.45f) * 22.0f +
                        (Mathf::PerlinNoise(x * 0.07f + 3.7f, z * 0.07f + 9.2f) - 0.5f) * 3.0f;
    // The ground flattens out around the track.
    const float fromTrack = std::fabs(x - trackX(z));
    // The blend runs from 4 m to 18 m off the centre line: at 11 m it is (11 - 4) / 14 = 0.5,
    // which leaves half the hill. Things placed close to the track can therefore take the ground
    // as y = 0.
    const float flat = Mathf::SmoothStep(0.0f, 1.0f, (fromTrack - 4.0f) / 14.0f);
    return hills * flat;
}

// All parts go into one mesh with their own colours, so a bicycle and its rider need one renderer.
// The joints are named first and the bars run between them: move a joint and the bars that meet
// there follow. A colour stays set until the next `setColor`.
std::shared_ptr<Mesh> RenderShowcase::bicycleMesh(const Color& frame, const Color& riderShirt) {
    MeshBuilder b;
    const Vec3 rear(0, 0.35f, -0.52f), front(0, 0.35f, 0.55f), crank(0, 0.32f, 0.0f);
    const Vec3 seat(0, 0.95f, -0.15f), head(0, 0.92f, 0.42f), headLow(0, 0.74f, 0.47f);
    const Color tyre = rgb(30, 30, 34), metal = rgb(180, 184, 190);
    for (const Vec3& hub : {rear, front}) {
        b.setColor(tyre).torus(hub, Vec3(1, 0, 0), 0.32f, 0.035f, 18, 4);
        b.setColor(metal).torus(hub, Vec3(1, 0, 0), 0.28f, 0.012f, 14, 3);
        for (int i = 0; i < 4; ++i) {
            const float a = float(i) * 0.785f;
            const Vec3 d(0, std::cos(a) * 0.28f, std::sin(a) * 0.28f);
            b.tube(hub - d, hub + d, 0.006f, 3);
        }
    }
    b.setColor(frame);
    // Thin bars need few sides: six read as round at any distance a rider is seen from.
    b.tube(crank, seat, 0.025f, 6).tube(seat, head, 0.024f, 6).tube(crank, headLow, 0.028f, 6);
    b.tube(rear, crank, 0.018f, 6)
        .tube(rear, seat, 0.016f, 6)
        .tube(headLow, front, 0.02f, 6)
        .tube(headLow, head, 0.03f, 6);
    b.setColor(metal).tube(head, head + Vec3(0, 0.12f, -0.03f), 0.015f, 6);
    b.tube(head + Vec3(-0.28f, 0.12f, -0.03f), head + Vec3(0.28f, 0.12f, -0.03f), 0.014f, 6);
    b.setColor(rgb(25, 25, 25)).box(seat + Vec3(0, 0.04f, 0), Vec3(0.12f, 0.05f, 0.26f));
    b.setColor(metal).tube(crank + Vec3(-0.08f, 0, 0), crank + Vec3(0.08f, 0, 0), 0.03f, 6);
    // Any alpha above zero adds a rider; a colour with alpha 0 gives the bare bicycle.
    if (riderShirt.a > 0) {
        const Color skin = rgb(232, 190, 160), trousers = rgb(40, 48, 70);
        const Vec3 hip = seat + Vec3(0, 0.12f, -0.02f), shoulder(0, 1.5f, 0.18f);
        b.setColor(riderShirt).tube(hip, shoulder, 0.15f, 7).sphere(shoulder, 0.15f, 4, 7);
        b.setColor(skin).sphere(shoulder + Vec3(0, 0.22f, 0.08f), 0.12f, 5, 8);
        b.setColor(riderShirt).sphere(shoulder + Vec3(0, 0.27f, 0.06f), 0.13f, 3, 8);
        // `side` mirrors the limbs across x = 0. It also enters the pedal's y and z, which puts
        // the pedals at opposite ends of the turn: 0.40 high and forward at +1, 0.24 high and back
        // at -1.
        for (float side : {-1.0f, 1.0f}) {
            const Vec3 s = shoulder + Vec3(side * 0.17f, -0.02f, 0);
            const Vec3 hand = head + Vec3(side * 0.25f, 0.12f, -0.03f);
            const Vec3 elbow = (s + hand) * 0.5f + Vec3(side * 0.06f, 0.05f, -0.05f);
            b.setColor(riderShirt).tube(s, elbow, 0.05f, 5).setColor(skin).tube(elbow, hand, 0.04f, 5);
            const Vec3 h = hip + Vec3(side * 0.1f, 0, 0);
            const Vec3 pedal = crank + Vec3(side * 0.13f, side * 0.08f, side * 0.1f);
            const Vec3 knee = (h + pedal) * 0.5f + Vec3(side * 0.03f, 0.12f, 0.2f);
            b.setColor(trousers).tube(h, knee, 0.07f, 6).tube(knee, pedal, 0.055f, 6);
            b.setColor(rgb(240, 240, 240)).box(pedal + Vec3(0, -0.02f, 0.04f), Vec3(0.09f, 0.06f, 0.2f));
        }
    }
    return b.build();
}

std::shared_ptr<Mesh> RenderShowcase::treeMesh() {
    MeshBuilder b;
    // The trunk's ends sit in the ground and in the crown, the upper crown's base inside the
    // lower one: none of them is ever seen, so they are left out.
    b.setColor(rgb(110, 78, 50)).tube(Vec3(0, -0.1f, 0), Vec3(0, 1.3f, 0), 0.16f, 6, false);
    b.setColor(rgb(58, 122, 60)).cone(Vec3(0, 0.9f, 0), Vec3(0, 2.9f, 0), 1.2f, 7);
    b.setColor(rgb(72, 142, 66)).cone(Vec3(0, 2.0f, 0), Vec3(0, 3.9f, 0), 0.85f, 7, false);
    return b.build();
}

// Keeps the near tree's 3.9 m tip and a green between its two crown colours, so the swap hardly
// shows.
std::shared_ptr<Mesh> RenderShowcase::farTreeMesh() {
    MeshBuilder b;
    // Far off, the trunk is a sliver under the canopy: a canopy reaching lower reads as the same tree.
    b.setColor(rgb(64, 132, 63)).cone(Vec3(0, 0.5f, 0), Vec3(0, 3.9f, 0), 1.15f, 5, false);
    return b.build();
}

// The sphere reaches from 0.8 down to -0.4, so a rock placed at ground height is partly buried,
// which covers gaps on a slope.
std::shared_ptr<Mesh> RenderShowcase::rockMesh() {
    MeshBuilder b;
    b.setColor(rgb(128, 124, 118)).sphere(Vec3(0, 0.2f, 0), 0.6f, 3, 6);
    return b.build();
}

Camera& RenderShowcase::build(const Options& o) {
    Renderer& renderer = Engine::current().service<Renderer>();
    RenderSettings& s = renderer.settings();
    s.ambientMode = AmbientMode::Trilight;
    s.ambientSkyColor = rgb(150, 170, 200);
    s.ambientEquatorColor = rgb(120, 120, 115);
    s.ambientGroundColor = rgb(80, 70, 60);
    s.fog = true;
    s.fogColor = rgb(197, 217, 229);
    s.fogStartDistance = 25;
    // The fog ends at 143 m for the default 260 m terrain; below about 145 m of terrain the floor
    // of 80 takes over.
    s.fogEndDistance = std::max(80.0f, o.terrainSize * 0.55f);
    s.skyTopColor = rgb(74, 130, 210);
    // Sky at and below the horizon has the fog's colour, so ground that fades out runs into it
    // without an edge.
    s.skyHorizonColor = s.fogColor;
    s.skyBottomColor = s.fogColor;

    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles(Vec3(42, -35, 0));
    auto& light = sun.addComponent<DirectionalLight>();
    light.setColor(rgb(255, 244, 225));
    light.setIntensity(0.95f);

    // Ground in square chunks, so the parts out of view are culled; painted by height and steepness.
    const float half = o.terrainSize * 0.5f;
    // Whole divisions: 64 cells give 4 chunks of 16, while 50 give 3 chunks of 16, 48 in all. The
    // chunks still cover the full terrain because their size comes from `terrainSize`; left-over
    // cells only make the squares a little larger. The lower limit of 1 keeps small counts from
    // dividing by zero.
    const int chunks = std::max(1, o.terrainCells / 16);
    const int cellsPerChunk = std::max(1, o.terrainCells / chunks);
    const float chunkSize = o.terrainSize / float(chunks);
    // The tests run in order of precedence: steep ground first, where a normal with y under 0.8
    // means more than about 37 degrees, then the strip within 3.4 m of the track's centre, then
    // grass.
    auto paint = [](const Vec3& c, const Vec3& n) {
        const float v = Mathf::PerlinNoise(c.x * 0.3f, c.z * 0.3f) * 0.12f;
        if (n.y < 0.8f) return Color{0.5f + v, 0.45f + v, 0.36f + v, 1};
        if (std::fabs(c.x - trackX(c.z)) < 3.4f) return Color{0.66f + v, 0.56f + v, 0.4f + v, 1};
        return Color{0.36f + v, 0.6f + v, 0.3f + v * 0.5f, 1};
    };
    // Far chunks use half the squares; the skirts hide the seams where the two meet.
    const int farCells = std::max(1, cellsPerChunk / 2);
    for (int cz = 0; cz < chunks; ++cz)
        for (int cx = 0; cx < chunks; ++cx) {
            // Corners are in world metres and the object stays at the origin, so neighbouring
            // chunks ask `groundHeight` and `paint` about the same points along a shared edge.
            const Vec3 corner(-half + chunkSize * float(cx), 0, -half + chunkSize * float(cz));
            MeshBuilder ground, farGround;
            ground.terrain(corner, Vec2(chunkSize), cellsPerChunk, cellsPerChunk, groundHeight, paint, 1.5f);
            farGround.terrain(corner, Vec2(chunkSize), farCells, farCells, groundHeight, paint, 3.0f);
            auto* chunk = spawn("Terrain", ground.build(), Material::lit(), Vec3(0)).getComponent<MeshRenderer>();
            chunk->setCastShadows(false);
            chunk->setLod(farGround.build(), kTerrainDetailDistance);
        }

    // The track: a ribbon a little above the flattened ground in pieces of about 48 m, so the
    // pieces out of view are culled, with marker posts and a kicker ramp. The ribbon lies flat
    // on the ground: its shadow would fall under itself, so it casts none.
    for (float start = -30; start < half; start += 48) {
        std::vector<Vec3> path;
        // A piece of 48 m is 16 steps of 3 m, so its last point is the next piece's first and the
        // ribbon has no gap. The 0.01 keeps that last point when the added-up steps land a hair
        // over the limit.
        for (float z = start; z <= std::min(start + 48, half) + 0.01f; z += 3)
            path.push_back(Vec3(trackX(z), 0.06f, z));
        MeshBuilder ribbon;
        ribbon.setColor(rgb(150, 112, 80)).ribbon(path, 3.2f, Vec3(0, 1, 0), 0.05f);
        spawn("Track", ribbon.build(), Material::lit(), Vec3(0)).getComponent<MeshRenderer>()->setCastShadows(false);
    }
    MeshBuilder post;
    post.setColor(rgb(230, 230, 230)).box(Vec3(0, 0.1f, 0), Vec3(0.1f, 0.2f, 1.2f));
    std::vector<Mat4> postPoses;
    for (float z = -30; z <= half; z += 6) postPoses.push_back(glm::translate(Mat4(1), Vec3(trackX(z) + 1.7f, 0, z)));
    spawn("Track Posts", post.build(), Material::lit(), Vec3(0))
        .getComponent<MeshRenderer>()
        ->setInstances(std::move(postPoses));
    // A wedge without a floor, 3 m long and 1.1 m high. The last vector of each face points out of
    // the wedge; the side triangles list mirrored corners in the same order, so their winding
    // differs.
    MeshBuilder ramp;
    ramp.setColor(rgb(170, 120, 70));
    ramp.quad(Vec3(-1.4f, 0, 0), Vec3(1.4f, 0, 0), Vec3(1.4f, 1.1f, 3.0f), Vec3(-1.4f, 1.1f, 3.0f), Vec3(0, 1, -0.4f));
    ramp.quad(Vec3(-1.4f, 0, 3.0f), Vec3(1.4f, 0, 3.0f), Vec3(1.4f, 1.1f, 3.0f), Vec3(-1.4f, 1.1f, 3.0f),
              Vec3(0, 0, 1));
    ramp.triangle(Vec3(1.4f, 0, 0), Vec3(1.4f, 0, 3.0f), Vec3(1.4f, 1.1f, 3.0f), Vec3(1, 0, 0));
    ramp.triangle(Vec3(-1.4f, 0, 0), Vec3(-1.4f, 0, 3.0f), Vec3(-1.4f, 1.1f, 3.0f), Vec3(-1, 0, 0));
    spawn("Ramp", ramp.build(), Material::lit(), Vec3(trackX(16), 0.05f, 16));

    // Trees and rocks: one instanced draw each.
    Scatter rng{o.seed};
    std::vector<Mat4> trees, rocks;
    for (int i = 0; i < o.props; ++i) {
        // Each prop draws x and z, then, if it is kept, scale and turn. Another draw, or a new
        // order, would shuffle every prop after it. Every fourth index becomes a rock.
        const float x = (rng.next() * 2 - 1) * half, z = (rng.next() * 2 - 1) * half;
        // Props on the track are dropped, not tried again: the strip is 11 m of 260, so some 21 of
        // 500 are lost.
        if (std::fabs(x - trackX(z)) < 5.5f) continue;
        const float scale = 0.7f + rng.next() * 0.8f;
        Mat4 m = glm::translate(Mat4(1), Vec3(x, groundHeight(x, z), z));
        m = glm::rotate(m, rng.next() * 6.28f, Vec3(0, 1, 0));
        m = glm::scale(m, Vec3(scale));
        (i % 4 == 3 ? rocks : trees).push_back(m);
    }
    auto* treeRenderer = spawn("Trees", treeMesh(), Material::lit(), Vec3(0)).getComponent<MeshRenderer>();
    treeRenderer->setInstances(std::move(trees));
    treeRenderer->setLod(farTreeMesh(), kTreeDetailDistance);
    // Rocks are a few pixels beyond this and lost in the fog: not drawn at all there.
    auto* rockRenderer = spawn("Rocks", rockMesh(), Material::lit(), Vec3(0)).getComponent<MeshRenderer>();
    rockRenderer->setInstances(std::move(rocks));
    rockRenderer->setLod(nullptr, kRockDrawDistance);

    // Bicycles with their riders.
    const Color frames[] = {rgb(220, 40, 40), rgb(40, 110, 220), rgb(250, 190, 30)};
    const Color shirts[] = {rgb(250, 250, 250), rgb(255, 140, 0), rgb(60, 180, 90)};
    const float ahead[] = {2.0f, 6.5f, 10.5f};
    for (int i = 0; i < o.bicycles; ++i) {
        // Groups of three follow 12 m apart: number 3 stands at 2 + 12 = 14 m, number 4 at 18.5.
        const float z = ahead[i % 3] + float(i / 3) * 12.0f;
        const float x = trackX(z) + (i % 2 ? 0.9f : -0.9f);
        GameObject& bike = spawn("Bicycle", bicycleMesh(frames[i % 3], shirts[i % 3]), Material::lit(),
                                 Vec3(x, 0.1f, z));
        bike.transform().setEulerAngles(Vec3(0, -8.0f + 8.0f * float(i), 0));
        if (o.particles && i == 0) {
            GameObject& dust = GameObject::create("Dust", &bike.transform());
            dust.transform().setLocalPosition(Vec3(0, 0.05f, -0.6f));
            dust.transform().setLocalEulerAngles(Vec3(-60, 0, 0));
            auto& ps = dust.addComponent<ParticleSystem>(ParticleSettings::dust());
            // Runs the particles a second ahead so the first frame already shows dust.
            ps.simulate(0.5f);
            ps.simulate(0.5f);
        }
    }

    // A coin with sparkles, a dissolving start gate and a glass pane.
    MeshBuilder coin;
    coin.setColor(rgb(255, 200, 40)).torus(Vec3(0), Vec3(1, 0, 0), 0.28f, 0.07f, 14, 5);
    coin.setColor(rgb(255, 220, 90)).tube(Vec3(-0.02f, 0, 0), Vec3(0.02f, 0, 0), 0.26f, 12);
    GameObject& coinObject = spawn("Coin", coin.build(), Material::lit(), Vec3(trackX(13), 1.0f, 13));
    if (o.particles) {
        GameObject& sparkle = GameObject::create("Sparkles", &coinObject.transform());
        auto& ps = sparkle.addComponent<ParticleSystem>(ParticleSettings::sparkles());
        // Changed before `simulate`, so the particles it emits start with these values.
        ps.settings().startSpeed = 1.0f;
        ps.settings().gravity = Vec3(0, -0.5f, 0);
        ps.simulate(0.4f);
    }
    MeshBuilder gate;
    gate.setColor(Color{})
        .box(Vec3(-2.3f, 1.6f, 0), Vec3(0.3f, 3.2f, 0.3f))
        .box(Vec3(2.3f, 1.6f, 0), Vec3(0.3f, 3.2f, 0.3f));
    gate.box(Vec3(0, 3.3f, 0), Vec3(4.9f, 0.5f, 0.3f));
    auto dissolve = Material::dissolve(rgb(90, 200, 255), rgb(255, 240, 120));
    dissolve->setFloat("_Progress", 0.65f);
    spawn("StartGate", gate.build(), dissolve, Vec3(trackX(22), 0, 22));
    MeshBuilder pane;
    pane.setColor(Color{}).box(Vec3(0), Vec3(2.2f, 1.4f, 0.05f));
    auto glass = Material::lit(Color{0.55f, 0.8f, 1.0f, 0.35f});
    glass->transparent = true;
    spawn("Glass", pane.build(), glass, Vec3(trackX(9) + 3.2f, 0.9f, 9)).transform().setEulerAngles(Vec3(0, 30, 0));

    GameObject& cameraObject = GameObject::create("Main Camera");
    cameraObject.setTag("MainCamera");
    // The position has to be set before `lookAt`, which turns the object from where it stands.
    cameraObject.transform().setPosition(Vec3(trackX(-4) - 2.5f, 2.6f, -4));
    cameraObject.transform().lookAt(Vec3(trackX(8), 0.9f, 8));
    auto& camera = cameraObject.addComponent<Camera>();
    camera.setFieldOfView(55);
    // Beyond the fog's end there is only fog colour to see.
    camera.setClipPlanes(0.1f, s.fogEndDistance * 1.1f);
    return camera;
}

}  // namespace game
