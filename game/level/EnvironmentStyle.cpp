/*
 * Builds the three environments in code, meshes included, and hands them out as shared read-only
 * styles. The first ForMap call runs all the Make functions, which fill a style from the mesh
 * builders, Range and Air; later calls only pick one. From a chosen style, applyAtmosphere copies
 * sky, fog and ambient light into the renderer's settings, while paintGround works out ground
 * colours one triangle at a time. The coin and gem meshes belong to no environment and are built
 * on their own first use.
 */
#include "game/level/EnvironmentStyle.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/Renderer.h"

namespace game {

using engine::Color;
using engine::Mathf;
using engine::MeshBuilder;
using engine::Vec3;
using Shape = engine::RenderSettings::RangeShape;

namespace {

Color rgb(int r, int g, int b) { return engine::RenderSettings::rgb255(r, g, b); }

// Blends the colour channels only and returns alpha 1. Because t is clamped, callers such as
// paintGround can pass a ramp that runs past 0 or 1 and get a pure end colour.
Color Mix(const Color& a, const Color& b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// --- forest ---------------------------------------------------------------------------------

std::shared_ptr<engine::Mesh> LeafTree() {
    MeshBuilder b;
    b.setColor(rgb(104, 74, 48)).tube(Vec3(0), Vec3(0, 2.4f, 0), 0.22f, 6);
    // The crown's underside is at 3.3 - 1.7 = 1.6, below the trunk's top at 2.4, so no gap shows
    // between them.
    b.setColor(rgb(62, 128, 54)).sphere(Vec3(0, 3.3f, 0), 1.7f, 3, 7);
    b.setColor(rgb(80, 148, 62)).sphere(Vec3(0.7f, 4.2f, 0.3f), 1.15f, 3, 6);
    b.setColor(rgb(54, 116, 50)).sphere(Vec3(-0.6f, 4.0f, -0.5f), 1.1f, 3, 6);
    return b.build();
}

std::shared_ptr<engine::Mesh> Fir(const Color& low, const Color& high, const Color& tip) {
    MeshBuilder b;
    b.setColor(rgb(96, 70, 46)).tube(Vec3(0), Vec3(0, 1.2f, 0), 0.18f, 5);
    // Each tier starts below the tip of the one under it (2.2 against 3.4, then 3.6 against 4.7),
    // which keeps the tree closed. The tiers take separate colours so that the snow map can whiten
    // just one of them.
    b.setColor(low).cone(Vec3(0, 0.8f, 0), Vec3(0, 3.4f, 0), 1.5f, 7);
    b.setColor(high).cone(Vec3(0, 2.2f, 0), Vec3(0, 4.7f, 0), 1.1f, 7);
    b.setColor(tip).cone(Vec3(0, 3.6f, 0), Vec3(0, 5.8f, 0), 0.7f, 6);
    return b.build();
}

std::shared_ptr<engine::Mesh> Bush(const Color& c) {
    MeshBuilder b;
    b.setColor(c).sphere(Vec3(0, 0.35f, 0), 0.7f, 3, 6);
    b.setColor(EnvironmentStyle::Shade(c, 0.06f)).sphere(Vec3(0.45f, 0.3f, 0.2f), 0.45f, 2, 5);
    return b.build();
}

std::shared_ptr<engine::Mesh> Grass() {
    MeshBuilder b;
    const Color blade = rgb(98, 160, 70);
    for (int i = 0; i < 4; ++i) {
        // 1.57 radians is about a quarter turn, so the four blades stand around a circle of radius
        // 0.18. Scaling the base by 1.8 puts each tip further out, at about 0.32, and the blades
        // lean outward.
        const float a = float(i) * 1.57f + 0.4f;
        const Vec3 base(std::cos(a) * 0.18f, 0, std::sin(a) * 0.18f);
        b.setColor(EnvironmentStyle::Shade(blade, float(i % 2) * 0.05f))
            .cone(base, base * 1.8f + Vec3(0, 0.55f + 0.1f * float(i), 0), 0.08f, 3);
    }
    return b.build();
}

std::shared_ptr<engine::Mesh> Log(const Color& bark, const Color& cut) {
    MeshBuilder b;
    // The log lies along X with its centre as high as its radius, 0.3, so it rests on the ground
    // plane.
    b.setColor(bark).tube(Vec3(-1.6f, 0.3f, 0), Vec3(1.6f, 0.3f, 0), 0.3f, 7);
    // The cut faces are thin discs, narrower than the bark and reaching 0.02 past its ends; flush
    // with the ends they would compete with the bark for the same surface.
    b.setColor(cut)
        .tube(Vec3(-1.62f, 0.3f, 0), Vec3(-1.58f, 0.3f, 0), 0.26f, 7)
        .tube(Vec3(1.58f, 0.3f, 0), Vec3(1.62f, 0.3f, 0), 0.26f, 7);
    return b.build();
}

std::shared_ptr<engine::Mesh> Stump() {
    MeshBuilder b;
    b.setColor(rgb(110, 80, 52)).tube(Vec3(0), Vec3(0, 0.5f, 0), 0.35f, 7);
    b.setColor(rgb(196, 160, 110)).tube(Vec3(0, 0.5f, 0), Vec3(0, 0.52f, 0), 0.3f, 7);
    return b.build();
}

// --- shared ---------------------------------------------------------------------------------

std::shared_ptr<engine::Mesh> Rock(const Color& c, float size) {
    MeshBuilder b;
    // The centre sits at only 0.3 of the radius, so most of the lower half is buried and a tilted
    // or sloping spot does not expose the underside. A size of 0.7 rises to about 0.91.
    b.setColor(c).sphere(Vec3(0, size * 0.3f, 0), size, 2, 5);
    b.setColor(EnvironmentStyle::Shade(c, -0.06f))
        .sphere(Vec3(size * 0.6f, size * 0.15f, size * 0.3f), size * 0.6f, 2, 5);
    return b.build();
}

std::shared_ptr<engine::Mesh> Block(const Color& c) {
    MeshBuilder b;
    b.setColor(c).box(Vec3(0, 0.6f, 0), Vec3(1.1f, 1.2f, 1.1f));
    // The lighter cap spans 1.19 to 1.25 and so sinks 0.01 into the body, whose top is at 1.2.
    b.setColor(EnvironmentStyle::Shade(c, 0.08f)).box(Vec3(0, 1.22f, 0), Vec3(1.0f, 0.06f, 1.0f));
    return b.build();
}

// --- snow -----------------------------------------------------------------------------------

std::shared_ptr<engine::Mesh> SnowBank() {
    MeshBuilder b;
    // Both spheres are centred below the ground, leaving shallow mounds; the larger one shows 1.2
    // of its 1.4 radius.
    b.setColor(rgb(236, 242, 250)).sphere(Vec3(0, -0.2f, 0), 1.4f, 3, 7);
    b.setColor(rgb(224, 234, 246)).sphere(Vec3(1.0f, -0.3f, 0.4f), 1.0f, 2, 6);
    return b.build();
}

std::shared_ptr<engine::Mesh> IceSpikes() {
    MeshBuilder b;
    const Color ice = rgb(170, 214, 240);
    b.setColor(ice).cone(Vec3(0), Vec3(0.2f, 2.2f, 0), 0.45f, 5);
    b.setColor(EnvironmentStyle::Shade(ice, 0.08f)).cone(Vec3(0.6f, 0, 0.3f), Vec3(0.8f, 1.4f, 0.4f), 0.3f, 5);
    b.setColor(EnvironmentStyle::Shade(ice, -0.05f)).cone(Vec3(-0.5f, 0, 0.2f), Vec3(-0.7f, 1.1f, 0.1f), 0.28f, 5);
    return b.build();
}

std::shared_ptr<engine::Mesh> Peak(const Color& rock, const Color& snow) {
    MeshBuilder b;
    b.setColor(rock).cone(Vec3(0), Vec3(0, 60, 0), 55, 28);
    // The snow must stay outside the rock it covers. At height 36 the rock cone has narrowed to 55
    // * (1 - 36 / 60) = 22, so a radius of 23.5 clears it, and the snow's tip is 1 higher. Both
    // cones use 28 sides to keep their facets in line; change the two together.
    b.setColor(snow).cone(Vec3(0, 36, 0), Vec3(0, 61, 0), 23.5f, 28);
    b.setColor(EnvironmentStyle::Shade(rock, -0.05f)).cone(Vec3(30, 0, 10), Vec3(28, 34, 6), 32, 22);
    return b.build();
}

// --- desert ---------------------------------------------------------------------------------

std::shared_ptr<engine::Mesh> Saguaro() {
    MeshBuilder b;
    const Color green = rgb(74, 128, 70);
    b.setColor(green).tube(Vec3(0), Vec3(0, 4.2f, 0), 0.34f, 7).sphere(Vec3(0, 4.2f, 0), 0.34f, 2, 7);
    // Each arm is a short tube out of the trunk and an upright one from its end, closed by a
    // sphere of the same radius. The colour set here carries on through the second arm.
    b.setColor(EnvironmentStyle::Shade(green, 0.05f))
        .tube(Vec3(0, 1.6f, 0), Vec3(1.0f, 1.7f, 0), 0.24f, 6)
        .tube(Vec3(1.0f, 1.6f, 0), Vec3(1.0f, 3.0f, 0), 0.24f, 6);
    b.sphere(Vec3(1.0f, 3.0f, 0), 0.24f, 2, 6);
    b.tube(Vec3(0, 2.3f, 0), Vec3(-0.8f, 2.4f, 0), 0.22f, 6).tube(Vec3(-0.8f, 2.3f, 0), Vec3(-0.8f, 3.4f, 0), 0.22f, 6);
    b.sphere(Vec3(-0.8f, 3.4f, 0), 0.22f, 2, 6);
    return b.build();
}

std::shared_ptr<engine::Mesh> BarrelCactus() {
    MeshBuilder b;
    b.setColor(rgb(88, 140, 72)).sphere(Vec3(0, 0.4f, 0), 0.5f, 3, 8);
    b.setColor(rgb(236, 84, 120)).sphere(Vec3(0, 0.88f, 0), 0.14f, 2, 5);
    return b.build();
}

std::shared_ptr<engine::Mesh> DryBush() {
    MeshBuilder b;
    const Color twig = rgb(150, 118, 76);
    for (int i = 0; i < 5; ++i) {
        // Five steps of 1.26 radians make about one full turn, which spreads the twigs evenly.
        const float a = float(i) * 1.26f;
        b.setColor(twig).tube(Vec3(0), Vec3(std::cos(a) * 0.7f, 0.6f + 0.1f * float(i % 2), std::sin(a) * 0.7f), 0.04f,
                              3);
    }
    b.setColor(rgb(170, 150, 90)).sphere(Vec3(0, 0.35f, 0), 0.45f, 2, 5);
    return b.build();
}

std::shared_ptr<engine::Mesh> Arch() {
    MeshBuilder b;
    const Color red = rgb(184, 96, 60), dark = rgb(160, 80, 50);
    b.setColor(red).box(Vec3(-6, 4, 0), Vec3(3.2f, 8, 3.4f)).box(Vec3(6, 4, 0), Vec3(3.4f, 8, 3.2f));
    // The lintel's underside is at 9.2 - 1.3 = 7.9, just inside the pillars that end at 8. The two
    // blocks added next fill the corners below it and make the square opening look worn.
    b.setColor(dark).box(Vec3(0, 9.2f, 0), Vec3(15.5f, 2.6f, 3.4f));
    b.setColor(red).box(Vec3(-4.4f, 7.6f, 0), Vec3(2, 1.4f, 3.3f)).box(Vec3(4.4f, 7.6f, 0), Vec3(2, 1.4f, 3.3f));
    return b.build();
}

std::shared_ptr<engine::Mesh> Mesa() {
    MeshBuilder b;
    const Color bands[] = {rgb(178, 98, 62), rgb(204, 132, 84), rgb(168, 88, 58), rgb(214, 150, 98), rgb(190, 110, 70)};
    // Stacked layers of rock, each a little narrower: a flat-topped table mountain.
    float y = -4, r = 40;
    for (int i = 0; i < 5; ++i) {
        const float h = 7.0f + float(i % 2) * 3.0f;
        b.setColor(bands[i]).tube(Vec3(0, y, 0), Vec3(0, y + h, 0), r, 32);
        y += h;
        // The first step is the widest, leaving a ledge above the foot: the radius goes from 40 to
        // 36, then shrinks by 3% a layer to about 32.9.
        r *= i == 0 ? 0.9f : 0.97f;
    }
    return b.build();
}

engine::RenderSettings::SkyRange Range(engine::RenderSettings::RangeShape shape, float degrees, const Color& c,
                                       const Color& summit, float haze, float seed, float roughness) {
    engine::RenderSettings::SkyRange r;
    r.shape = shape;
    // Callers give the height as an angle in degrees and the settings take radians: 15 becomes
    // about 0.262.
    r.height = degrees * Mathf::Deg2Rad;
    r.color = c;
    r.summitColor = summit;
    r.haze = haze;
    r.seed = seed;
    r.roughness = roughness;
    return r;
}

// Motes in a wide box around the view that drift with the wind and fade out.
engine::ParticleSettings Air(const Color& c, float rate, float size, const Vec3& wind) {
    engine::ParticleSettings s;
    s.emissionRate = rate;
    s.lifetime = 4;
    s.startSpeed = 0.2f;
    s.coneAngle = 180;
    s.emitBox = {36, 10, 36};
    s.startSize = size;
    s.endSize = size;
    s.startColor = c;
    // The end colour is the start colour with alpha 0, so motes fade instead of vanishing when
    // their lifetime ends.
    s.endColor = {c.r, c.g, c.b, 0};
    s.gravity = wind;
    // The cap has to stay above rate times lifetime. The snow, the densest air here, needs 220 * 4
    // = 880; a rate above 250 would reach the cap.
    s.maxParticles = 1000;
    return s;
}

// --- paint ----------------------------------------------------------------------------------

EnvironmentStyle MakeForest() {
    EnvironmentStyle s;
    s.map = 0;
    s.name = "Forest";
    s.skyTop = rgb(70, 132, 214);
    s.skyHorizon = rgb(196, 222, 232);
    s.skyBottom = rgb(176, 204, 206);
    s.fog = rgb(184, 212, 214);
    s.ambientSky = rgb(150, 178, 200);
    s.ambientEquator = rgb(124, 136, 112);
    s.ambientGround = rgb(72, 66, 50);
    s.sun = rgb(255, 240, 214);
    s.sunIntensity = 0.95f;
    s.sunAngles = Vec3(44, -38, 0);
    s.fogStart = 40;
    s.fogEnd = 240;
    s.cloudCover = 0.4f;
    // The far range is given a larger angle than the near one, 7 degrees against 4, so that it can
    // show above it. The other two environments keep the same order.
    s.farRange = Range(Shape::Hills, 7, rgb(96, 128, 130), rgb(120, 150, 146), 0.5f, 3.7f, 2.2f);
    s.nearRange = Range(Shape::Hills, 4, rgb(60, 100, 62), rgb(84, 124, 70), 0.3f, 11.1f, 3.4f);
    s.hillHeight = 10;
    s.hillScale = 0.012f;
    s.ridgeHeight = 16;
    s.groundLow = rgb(86, 146, 64);
    s.groundHigh = rgb(114, 160, 70);
    s.groundSteep = rgb(120, 100, 70);
    s.groundNearTrack = rgb(128, 112, 72);
    s.deck = rgb(150, 110, 72);
    s.deckEdge = rgb(112, 82, 56);
    s.wood = rgb(164, 116, 70);
    s.water = rgb(70, 140, 170);
    s.propsPerHectare = 95;
    // Rows fill PropKind by position: mesh, weight, nearest, farthest, smallest scale, largest
    // scale, upright. The leaf tree has weight 5, stands 7 to 110 metres from the track's edge and
    // is scaled by 0.8 to 1.4. Reordering the struct's members would silently change the meaning
    // of these numbers; a row that stops early stays upright.
    s.props = {{LeafTree(), 5, 7, 110, 0.8f, 1.4f},
               {Fir(rgb(40, 98, 56), rgb(50, 112, 60), rgb(60, 124, 66)), 5, 8, 120, 0.8f, 1.5f},
               {Bush(rgb(70, 130, 58)), 2, 3.5f, 40, 0.7f, 1.2f},
               {Grass(), 6, 2.5f, 30, 0.8f, 1.4f, false},
               {Log(rgb(100, 72, 48), rgb(200, 166, 112)), 0.6f, 5, 40, 0.8f, 1.2f, false},
               {Stump(), 0.6f, 4, 40, 0.8f, 1.3f},
               {Rock(rgb(128, 126, 118), 0.7f), 1, 4, 60, 0.6f, 1.6f, false}};
    s.lowObstacle = Log(rgb(96, 68, 44), rgb(206, 170, 116));
    s.blockObstacle = Rock(rgb(120, 118, 112), 0.75f);
    s.air = Air(Color{0.86f, 0.9f, 0.5f, 0.8f}, 30, 0.07f, Vec3(0.2f, -0.05f, 0.1f));
    s.trackDust = engine::ParticleSettings::dust();
    return s;
}

EnvironmentStyle MakeSnow() {
    EnvironmentStyle s;
    s.map = 1;
    s.name = "Snow";
    s.skyTop = rgb(56, 96, 168);
    s.skyHorizon = rgb(206, 220, 236);
    s.skyBottom = rgb(220, 228, 238);
    s.fog = rgb(214, 224, 236);
    s.ambientSky = rgb(176, 196, 228);
    s.ambientEquator = rgb(168, 178, 194);
    s.ambientGround = rgb(150, 156, 170);
    s.sun = rgb(255, 246, 236);
    s.sunIntensity = 0.85f;
    s.sunAngles = Vec3(28, 40, 0);
    s.fogStart = 40;
    s.fogEnd = 270;
    s.cloudCover = 0.55f;
    s.cloudShade = rgb(188, 196, 214);
    s.farRange = Range(Shape::Peaks, 15, rgb(88, 102, 134), rgb(244, 248, 255), 0.35f, 5.3f, 2.6f);
    s.nearRange = Range(Shape::Peaks, 8, rgb(86, 98, 122), rgb(236, 242, 250), 0.25f, 8.9f, 3.8f);
    s.hillHeight = 14;
    s.hillScale = 0.01f;
    s.ridgeHeight = 55;
    s.groundLow = rgb(232, 238, 246);
    s.groundHigh = rgb(246, 249, 252);
    s.groundSteep = rgb(122, 126, 136);
    s.groundNearTrack = rgb(214, 222, 234);
    s.deck = rgb(178, 196, 214);
    s.deckEdge = rgb(120, 136, 160);
    s.wood = rgb(140, 100, 66);
    s.water = rgb(168, 214, 236);
    s.propsPerHectare = 55;
    // The first fir has a white middle tier and the second a white tip, so one builder gives two
    // snowy trees.
    s.props = {{Fir(rgb(36, 76, 60), rgb(226, 236, 244), rgb(44, 88, 68)), 5, 7, 120, 0.8f, 1.6f},
               {Fir(rgb(30, 66, 54), rgb(40, 82, 64), rgb(236, 242, 248)), 3, 8, 120, 0.9f, 1.7f},
               {Rock(rgb(110, 114, 124), 0.9f), 2, 4, 90, 0.6f, 2.2f, false},
               {SnowBank(), 3, 3, 40, 0.6f, 1.4f, false},
               {IceSpikes(), 0.8f, 5, 60, 0.7f, 1.4f}};
    // With its side cone the peak reaches about 64 from its origin, or 95 at scale 1.5. The
    // nearest distance of 150 leaves room for that; check it again if the mesh or scale grows.
    s.landmarks = {{Peak(rgb(104, 110, 124), rgb(244, 248, 252)), 4, 150, 260, 0.8f, 1.5f}};
    s.lowObstacle = Log(rgb(120, 150, 176), rgb(210, 236, 248));
    s.blockObstacle = Block(rgb(160, 206, 234));
    s.air = Air(Color{1, 1, 1, 0.95f}, 220, 0.09f, Vec3(0.4f, -1.3f, 0.1f));
    s.trackDust = engine::ParticleSettings::dust(Color{0.95f, 0.97f, 1, 0.7f});
    return s;
}

EnvironmentStyle MakeDesert() {
    EnvironmentStyle s;
    s.map = 2;
    s.name = "Desert";
    s.skyTop = rgb(44, 118, 214);
    s.skyHorizon = rgb(240, 214, 170);
    s.skyBottom = rgb(230, 196, 146);
    s.fog = rgb(236, 208, 164);
    s.ambientSky = rgb(170, 180, 200);
    s.ambientEquator = rgb(196, 160, 120);
    s.ambientGround = rgb(150, 110, 70);
    s.sun = rgb(255, 232, 196);
    s.sunIntensity = 0.9f;
    s.sunAngles = Vec3(52, 120, 0);
    s.fogStart = 60;
    s.fogEnd = 280;
    s.cloudCover = 0.35f;
    s.cloudScale = 1.3f;
    s.cloudShade = rgb(232, 214, 200);
    s.farRange = Range(Shape::Mesas, 6, rgb(178, 104, 74), rgb(204, 128, 88), 0.5f, 2.9f, 2.8f);
    s.nearRange = Range(Shape::Hills, 3, rgb(206, 150, 98), rgb(226, 176, 118), 0.35f, 6.1f, 4.2f);
    s.hillHeight = 7;
    s.hillScale = 0.02f;
    s.ridgeHeight = 10;
    s.groundLow = rgb(218, 162, 100);
    s.groundHigh = rgb(232, 186, 120);
    s.groundSteep = rgb(190, 112, 70);
    s.groundNearTrack = rgb(196, 138, 88);
    s.deck = rgb(150, 92, 62);
    s.deckEdge = rgb(110, 66, 46);
    s.wood = rgb(172, 126, 80);
    s.water = rgb(200, 160, 110);
    s.propsPerHectare = 20;
    s.props = {{Saguaro(), 3, 6, 120, 0.8f, 1.5f},
               {BarrelCactus(), 2, 3.5f, 50, 0.7f, 1.4f},
               {DryBush(), 3, 3, 60, 0.7f, 1.3f},
               {Rock(rgb(186, 112, 70), 0.9f), 2, 4, 100, 0.6f, 2.4f, false}};
    // The mesa's radius of 40 becomes 60 at scale 1.5, well within its nearest distance of 110.
    s.landmarks = {{Arch(), 1.5f, 25, 90, 0.8f, 1.3f}, {Mesa(), 3, 110, 300, 0.7f, 1.5f}};
    s.lowObstacle = Log(rgb(150, 116, 80), rgb(214, 180, 130));
    s.blockObstacle = Rock(rgb(180, 104, 64), 0.75f);
    s.air = Air(Color{0.88f, 0.74f, 0.54f, 0.35f}, 40, 0.5f, Vec3(2.5f, 0.05f, 0.6f));
    // Air gives motes one constant size, so this has to follow the call: the sand puffs widen from
    // 0.5 to 1.6 as they fade.
    s.air.endSize = 1.6f;
    s.trackDust = engine::ParticleSettings::dust(Color{0.84f, 0.68f, 0.46f, 0.6f});
    return s;
}

}  // namespace

const EnvironmentStyle& EnvironmentStyle::ForMap(int map) {
    // The array order must match each style's map number, since the index alone selects it. The
    // styles are built once and live until the program ends, so callers may keep the reference.
    static const EnvironmentStyle styles[] = {MakeForest(), MakeSnow(), MakeDesert()};
    // Out-of-range maps fall to the nearest end: -1 gives the forest and 5 the desert.
    return styles[std::clamp(map, 0, 2)];
}

// Overwrites the renderer's shared settings, so the last style applied wins. The style's sun
// colour, intensity and angles are not passed on here.
void EnvironmentStyle::applyAtmosphere(engine::Renderer& renderer) const {
    engine::RenderSettings& s = renderer.settings();
    s.ambientMode = engine::AmbientMode::Trilight;
    s.ambientSkyColor = ambientSky;
    s.ambientEquatorColor = ambientEquator;
    s.ambientGroundColor = ambientGround;
    s.fog = true;
    s.fogColor = fog;
    s.fogStartDistance = fogStart;
    s.fogEndDistance = fogEnd;
    s.skyTopColor = skyTop;
    // Horizon and lower sky both take the fog colour, so they have to change together with
    // fogColor above.
    s.skyHorizonColor = fog;
    s.skyBottomColor = fog;
    s.cloudCover = cloudCover;
    s.cloudScale = cloudScale;
    s.cloudColor = cloudColor;
    s.cloudShadeColor = cloudShade;
    s.farRange = farRange;
    s.nearRange = nearRange;
}

Color EnvironmentStyle::paintGround(const Vec3& c, const Vec3& n, float fromTrack, float trackHalfWidth) const {
    // Fine grain: noise around 0.5 becomes a brightness shift of roughly -0.05 to 0.05, added
    // after all the blending so that it also marks slopes and shoulders.
    const float speckle = (Mathf::PerlinNoise(c.x * 0.21f, c.z * 0.21f) - 0.5f) * 0.1f;
    // Seven times coarser than the speckle, and shifted so that the two patterns do not line up at
    // the origin.
    const float patch = Mathf::PerlinNoise(c.x * 0.03f + 7.1f, c.z * 0.03f + 2.3f);
    // The stretch gives areas of pure low and high colour: noise below about 0.14 clamps to
    // groundLow, above about 0.86 to groundHigh, and 0.5 stays an even mix.
    Color ground = Mix(groundLow, groundHigh, patch * 1.4f - 0.2f);
    // Assumes a unit normal. Steep colour begins at a slope of about 35 degrees (0.82) and is
    // complete at 0.62; a normal with y 0.72 gets half of it.
    if (n.y < 0.82f) ground = Mix(ground, groundSteep, (0.82f - n.y) * 5.0f);
    // Full up to the track's edge, then gone over 3 metres: with a half width of 4, a triangle 5.5
    // from the centre line gets 0.5. Blended after the slope colour, it also covers steep banks
    // beside the track.
    const float shoulder = 1.0f - std::clamp((fromTrack - trackHalfWidth) / 3.0f, 0.0f, 1.0f);
    ground = Mix(ground, groundNearTrack, shoulder);
    return EnvironmentStyle::Shade(ground, speckle);
}

std::shared_ptr<engine::Mesh> EnvironmentStyle::CoinMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        b.setColor(rgb(255, 196, 36)).torus(Vec3(0), Vec3(0, 0, 1), 0.3f, 0.07f, 12, 4);
        // The disc is 0.06 thick inside a rim 0.14 thick, so the rim stands proud on both faces.
        // Its radius of 0.26 overlaps the rim's inner edge at 0.23 and closes the coin.
        b.setColor(rgb(255, 222, 90)).tube(Vec3(0, 0, -0.03f), Vec3(0, 0, 0.03f), 0.26f, 10);
        return b.build();
    }();
    return mesh;
}

std::shared_ptr<engine::Mesh> EnvironmentStyle::GemMesh() {
    static const auto mesh = [] {
        MeshBuilder b;
        // Two cones share a base at height 0; equal radius and side count make their edges meet
        // without a gap.
        b.setColor(rgb(60, 220, 200)).cone(Vec3(0, 0, 0), Vec3(0, 0.45f, 0), 0.32f, 6);
        b.setColor(rgb(40, 180, 210)).cone(Vec3(0, 0, 0), Vec3(0, -0.35f, 0), 0.32f, 6);
        return b.build();
    }();
    return mesh;
}

// Adds the same amount to each colour channel and keeps alpha. Clamping can shift the hue near the
// limits: red 0.98 raised by 0.06 stops at 1 while the other channels may gain the full step.
Color EnvironmentStyle::Shade(const Color& c, float by) {
    return {std::clamp(c.r + by, 0.0f, 1.0f), std::clamp(c.g + by, 0.0f, 1.0f), std::clamp(c.b + by, 0.0f, 1.0f), c.a};
}

}  // namespace game
