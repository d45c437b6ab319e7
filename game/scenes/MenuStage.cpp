/*
 * Builds the menu's 3D scenery from procedural meshes and catalogue models, and hands back raw
 * pointers to its parts in `Built`. The helpers fill a `MeshBuilder` with coloured shapes and
 * `Solid` turns it into a scene object. `Build` runs them in turn and passes `built` to the two
 * stand helpers, which record the shadow, the mount and the models in it. Every bicycle, rider and
 * landscape is made up front, so a later change of choice only has to switch objects on and off.
 * The landscapes start hidden and are the same on each run.
 */
#include "game/scenes/MenuStage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "game/bicycle/BicycleModelBuilder.h"
#include "game/content/BicycleCatalog.h"
#include "game/frontend/StageCamera.h"
#include "game/frontend/Turntable.h"
#include "game/rider/RiderCatalog.h"
#include "game/rider/RiderModel.h"
#include "game/state/GameData.h"

namespace game::MenuStage {

namespace {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Vec3;

// Applied to the mount above the riders, so the models keep their own scale: one 1.8 units tall
// shows at about 1.33.
constexpr float kRiderScale = 0.74f;

Color rgb(int r, int g, int b) { return engine::RenderSettings::rgb255(r, g, b); }

// Builds the mesh at once, so the caller's `MeshBuilder` may be a local that ends with the calling
// function. Whatever was added to the builder becomes a single object with one material; the
// colours come from `setColor`.
GameObject& Solid(const std::string& name, engine::Transform* parent, const MeshBuilder& mesh,
                  std::shared_ptr<engine::Material> material) {
    GameObject& g = GameObject::create(name, parent);
    g.addComponent<engine::MeshRenderer>(mesh.build(), std::move(material));
    return g;
}

// Looks over the stand from the height of a standing player; on narrow screens it stands to the
// right, so the bicycle of the tablet layout sits left of the panels as on wide screens.
GameObject& AddCamera() {
    GameObject& object = GameObject::create("Main Camera");
    object.setTag("MainCamera");
    object.transform().setPosition(Vec3(0, 1.05f, 1.4f));
    // The target is 0.43 lower and 4.6 further on, so the view tips down by about 5 degrees.
    object.transform().lookAt(Vec3(0, 0.62f, 6));
    auto& camera = object.addComponent<engine::Camera>();
    camera.setFieldOfView(36);
    camera.setClipPlanes(0.1f, 160);
    // The same 36 degrees as the camera above: change both together, so that the component starts
    // from the angle the camera has.
    object.addComponent<StageCamera>().fieldOfView = 36;
    return object;
}

// The showroom, in units the menu scales to the screen's shape (about 7 to 9 metres a unit): a
// curved wall that fades from white to lilac behind a round floor.
GameObject& AddBackdrop() {
    GameObject& root = GameObject::create("BackGround");
    // A little below the stands: the tablet layout stands the bicycle 10 cm lower than the phone's.
    root.transform().setPosition(Vec3(0, -0.12f, 6));
    MeshBuilder wall;
    const int segments = 28;
    const float radius = 1.25f, height = 1.4f;
    // The arc spans 190 degrees in 28 flat strips of about 6.8 degrees. Angles are measured from
    // +z, away from the camera, so the opening of the arc faces the viewer.
    for (int i = 0; i < segments; ++i) {
        const float a0 = engine::Mathf::Lerp(-95, 95, float(i) / segments) * engine::Mathf::Deg2Rad;
        const float a1 = engine::Mathf::Lerp(-95, 95, float(i + 1) / segments) * engine::Mathf::Deg2Rad;
        const Vec3 p0(std::sin(a0) * radius, 0, std::cos(a0) * radius),
            p1(std::sin(a1) * radius, 0, std::cos(a1) * radius);
        const int bands = 6;
        for (int b = 0; b < bands; ++b) {
            const float y0 = height * float(b) / bands, y1 = height * float(b + 1) / bands;
            // Each band has one flat colour taken at its lower edge, so `t` runs from 0 to 5/6 and
            // the last band stops short of the end colour: its red is about 0.42, not 0.33.
            const float t = float(b) / bands;
            wall.setColor(Color{engine::Mathf::Lerp(0.86f, 0.33f, t), engine::Mathf::Lerp(0.8f, 0.36f, t),
                                engine::Mathf::Lerp(0.93f, 0.62f, t), 1});
            // Both points lie on a circle around the root, so the negated sum points inward and
            // the wall faces the viewer inside the arc.
            wall.quad(p0 + Vec3(0, y0, 0), p1 + Vec3(0, y0, 0), p1 + Vec3(0, y1, 0), p0 + Vec3(0, y1, 0), -(p0 + p1));
        }
    }
    Solid("Wall", &root.transform(), wall, engine::Material::unlit());
    MeshBuilder floor;
    // Slightly wider than the wall (1.275 against 1.25), so no gap shows along the wall's foot.
    // The smaller disc below rises 0.0015 above it, as two surfaces at the same height would
    // flicker.
    floor.setColor(rgb(176, 168, 198)).tube(Vec3(0, -0.02f, 0), Vec3(0, 0, 0), radius * 1.02f, 48);
    floor.setColor(rgb(156, 146, 184)).tube(Vec3(0, 0, -0.05f), Vec3(0, 0.0015f, -0.05f), 0.42f, 48);
    Solid("Floor", &root.transform(), floor, engine::Material::lit());
    return root;
}

// A very flat tube serves as the shadow; starting at 0.004 keeps it clear of the surface under it.
// The scale stretches it along z to the length of a bicycle: a radius of 0.5 becomes 0.725.
GameObject& AddShadow(engine::Transform& parent, float radius) {
    MeshBuilder disc;
    disc.setColor(Color{0, 0, 0, 0.32f}).tube(Vec3(0, 0.004f, 0), Vec3(0, 0.006f, 0), radius, 32);
    auto material = engine::Material::unlit();
    material->transparent = true;
    GameObject& shadow = Solid("PlayerShadow", &parent, disc, material);
    shadow.transform().setLocalScale(Vec3(1, 1, 1.45f));
    return shadow;
}

// Plinth, turntable and shadow are made even without a catalogue, so `built.shadow` is set in
// either case. Models hang under the turntable and turn with it, while the plinth stays still.
GameObject& AddBicycleStand(const BicycleCatalog* bicycles, Built& built) {
    GameObject& stand = GameObject::create("Bikpos");
    MeshBuilder plinth;
    plinth.setColor(rgb(58, 64, 82)).tube(Vec3(0, -0.24f, 0), Vec3(0, -0.005f, 0), 1.0f, 40);
    // The trim is 0.015 wider than the plinth and ends 0.001 higher, so it stands out from the
    // plinth instead of sharing its surface. Both end below 0, the height at which the models are
    // placed.
    plinth.setColor(rgb(255, 138, 31)).tube(Vec3(0, -0.03f, 0), Vec3(0, -0.004f, 0), 1.015f, 40, false);
    Solid("Plinth", &stand.transform(), plinth, engine::Material::lit());
    GameObject& turntable = GameObject::create("Turntable", &stand.transform());
    turntable.addComponent<Turntable>();
    // Parented to the turntable rather than the stand: the shadow is longer than it is wide and
    // has to turn with the bicycle.
    built.shadow = &AddShadow(turntable.transform(), 0.5f);
    if (!bicycles) return stand;
    const int equipped = GameData::GetCurrentEquipedBicycleIndex();
    for (const BicycleTemplate& bicycle : bicycles->bicycles()) {
        GameObject& model = GameObject::create("BicycleModel_" + std::to_string(bicycle.index), &turntable.transform());
        BicycleModelBuilder::Shared().Build(bicycle, model.transform());
        // Compares the catalogue's `index`, not the position in the loop. If no entry has the
        // equipped index, no bicycle is shown.
        model.setActive(bicycle.index == equipped);
        // Entries are added in catalogue order, so looking one up by bicycle index works only
        // while the catalogue lists its bicycles in index order from 0. The riders below follow
        // the same rule.
        built.bicycles.push_back(&model);
    }
    return stand;
}

// Each rider stands as a rider off the bicycle: the standing clip, the rig's pull on the body off.
GameObject& AddRiderStand(const RiderCatalog* riders, Built& built) {
    GameObject& stand = GameObject::create("CharacterPos");
    GameObject& mount = GameObject::create("RiderMount", &stand.transform());
    // The stands' poses frame a rider of showroom size: a full-size one would stand head and
    // shoulders above the view at the home pose, so close to the camera.
    mount.transform().setLocalScale(Vec3(kRiderScale));
    // Stored before the catalogue check, so the mount exists even when there are no riders.
    built.riderMount = &mount;
    if (!riders) return stand;
    const int equipped = GameData::GetCurrentEquipedCharacterIndex();
    for (const RiderTemplate& rider : riders->riders()) {
        RiderModel model = RiderModel::Build(rider, mount.transform());
        model.rig->setWeight(0);
        model.animator->play("OffBike");
        model.root->setActive(rider.index == equipped);
        built.riders.push_back(model.root);
    }
    return stand;
}

GameObject& AddLight() {
    GameObject& sun = GameObject::create("Directional Light");
    // Only the rotation is set: a directional light shines the same way everywhere, so its
    // position does not matter.
    sun.transform().setEulerAngles(Vec3(42, 28, 0));
    auto& light = sun.addComponent<engine::DirectionalLight>();
    light.setColor(rgb(255, 247, 236));
    light.setIntensity(0.9f);
    return sun;
}

// A landscape of one environment behind the stand: rolling ground, and pines, snowy peaks or
// dunes with cacti, seen through the environment's own fog.
struct Palette {
    // `prop` colours pine needles and cacti; `propDark` colours trunks, mountain rock and the
    // desert's blocks; `groundHigh` is used for patches of the ground and for snow caps; `far`
    // tops the desert's blocks. `PaletteOf` fills them by position, so a reordered field would
    // silently swap colours.
    Color ground, groundHigh, prop, propDark, far;
};

// Map 1 is snow, map 2 is desert, and 0 or any other number gets the green palette.
Palette PaletteOf(int map) {
    switch (map) {
        case 1:
            return {rgb(236, 242, 252), rgb(250, 252, 255), rgb(60, 92, 86), rgb(120, 132, 150), rgb(196, 210, 232)};
        case 2:
            return {rgb(222, 170, 108), rgb(238, 196, 132), rgb(76, 132, 70), rgb(178, 112, 70), rgb(214, 150, 110)};
        default: return {rgb(98, 156, 76), rgb(132, 180, 90), rgb(40, 104, 58), rgb(110, 78, 52), rgb(120, 160, 130)};
    }
}

// Three cones overlap upward. For size 1 they span 0.25 to 0.75, 0.47 to 0.97 and 0.69 to 1.19,
// with radii 0.34, 0.27 and 0.20, so the tree ends about a fifth taller than `size`. The trunk
// reaches 0.3, just inside the lowest cone.
void AddPine(MeshBuilder& b, const Vec3& at, float size, const Palette& p) {
    b.setColor(p.propDark).tube(at, at + Vec3(0, size * 0.3f, 0), size * 0.06f, 6);
    for (int tier = 0; tier < 3; ++tier) {
        const float y = size * (0.25f + 0.22f * float(tier));
        b.setColor(tier % 2 ? p.prop : Color{p.prop.r * 0.85f, p.prop.g * 0.9f, p.prop.b * 0.85f, 1})
            .cone(at + Vec3(0, y, 0), at + Vec3(0, y + size * 0.5f, 0), size * (0.34f - 0.07f * float(tier)), 8);
    }
}

// Each arm is two tubes, one outward and one upward from its end. The arms spread along x, so they
// show in outline to a camera looking along z. One `setColor` serves the whole plant.
void AddCactus(MeshBuilder& b, const Vec3& at, float size, const Palette& p) {
    const float r = size * 0.08f;
    b.setColor(p.prop).tube(at, at + Vec3(0, size, 0), r, 8).sphere(at + Vec3(0, size, 0), r, 4, 8);
    b.tube(at + Vec3(0, size * 0.45f, 0), at + Vec3(size * 0.28f, size * 0.45f, 0), r * 0.8f, 6);
    b.tube(at + Vec3(size * 0.28f, size * 0.45f, 0), at + Vec3(size * 0.28f, size * 0.75f, 0), r * 0.8f, 6);
    b.tube(at + Vec3(0, size * 0.6f, 0), at + Vec3(-size * 0.24f, size * 0.6f, 0), r * 0.8f, 6);
    b.tube(at + Vec3(-size * 0.24f, size * 0.6f, 0), at + Vec3(-size * 0.24f, size * 0.82f, 0), r * 0.8f, 6);
}

// The rock cone has radius 0.8 of its size at the foot, so at 62% of its height 0.38 of that is
// left: exactly the cap's base radius. The cap's tip is slightly higher, which keeps the snow just
// outside the rock. Change 0.62 and 0.38 together.
void AddPeak(MeshBuilder& b, const Vec3& at, float size, const Palette& p) {
    b.setColor(p.propDark).cone(at, at + Vec3(0, size, 0), size * 0.8f, 7);
    b.setColor(p.groundHigh)
        .cone(at + Vec3(0, size * 0.62f, 0), at + Vec3(0, size * 1.005f, 0), size * 0.8f * 0.38f, 7);
}

GameObject& AddLandscape(int map, engine::Transform& parent) {
    GameObject& root = GameObject::create("MapBG_" + std::to_string(map), &parent);
    const Palette p = PaletteOf(map);
    const float rough = map == 1 ? 1.6f : map == 2 ? 1.1f : 0.8f;
    MeshBuilder ground;
    // 120 by 90 units in 48 by 36 steps gives square cells of 2.5 units.
    ground.terrain(
        Vec3(-60, 0, 2), engine::Vec2(120, 90), 48, 36,
        [rough](float x, float z) {
            // Flat under the stand, rising into hills behind it.
            const float away = std::clamp((z - 9) / 30, 0.0f, 1.0f) + std::clamp((std::abs(x) - 6) / 30, 0.0f, 0.6f);
            // Noise under 0.3 makes hollows, noise above it hills. With noise 0.8, `rough` 1.6 and
            // `away` 0.5 the height is 0.5 * 9 * 1.6 * 0.5 = 3.6.
            return (engine::Mathf::PerlinNoise(x * 0.06f, z * 0.06f) - 0.3f) * 9 * rough * away;
        },
        [&p](const Vec3& centre, const Vec3&) {
            return engine::Mathf::PerlinNoise(centre.x * 0.2f, centre.z * 0.2f) > 0.55f ? p.groundHigh : p.ground;
        });
    Solid("Ground", &root.transform(), ground, engine::Material::lit());
    MeshBuilder props;
    // The same landscape every time, without touching the game's random numbers.
    uint32_t seed = 1234u + uint32_t(map) * 7919u;
    // The unsigned product wraps around, which is well defined. The upper 24 bits of the seed fit
    // a float exactly and give a fraction from 0 to just under 1.
    const auto next = [&seed](float lo, float hi) {
        seed = seed * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(seed >> 8) / float(1u << 24);
    };
    // Draws come in a fixed order, and a skipped place draws no size. Any added, removed or moved
    // `next` call therefore rearranges the props that follow it.
    for (int i = 0; i < 70; ++i) {
        const float x = next(-40.0f, 40.0f), z = next(9.0f, 70.0f);
        if (std::abs(x) < 9 && z < 20) continue;  // the stand's own clearing, and the view past it
        // Things further back grow larger, so they still read at a distance: at z = 40 the range
        // of 1.4 to 3 doubles to 2.8 to 6.
        const float size = next(1.4f, 3.0f) * (1 + z / 40);
        const Vec3 at(x, 0, z);
        if (map == 2) AddCactus(props, at, size * 0.9f, p);
        else AddPine(props, at, size * 1.3f, p);
    }
    // Seven peaks from x = -60 to 60, 20 apart, at depths 90, 102 and 114 and sizes 34 and 46 in
    // turn, so the skyline looks uneven.
    if (map == 1)
        for (int i = 0; i < 7; ++i)
            AddPeak(props, Vec3(-60 + float(i) * 20, 0, 90 + float(i % 3) * 12), 34 + float(i % 2) * 12, p);
    if (map == 2)
        for (int i = 0; i < 5; ++i) {
            // Blocks 14 or 20 wide and 14 high, centred at 7 so that they stand on the ground. The
            // cap spans 13.9 to 15.1: it sinks 0.1 into the block and juts out on each side.
            const Vec3 at(-50 + float(i) * 25, 0, 85);
            props.setColor(p.propDark).box(at + Vec3(0, 7, 0), Vec3(14 + float(i % 2) * 6, 14, 10));
            props.setColor(p.far).box(at + Vec3(0, 14.5f, 0), Vec3(16 + float(i % 2) * 6, 1.2f, 11));
        }
    Solid("Props", &root.transform(), props, engine::Material::lit());
    return root;
}

}  // namespace

// The returned pointers do not own anything; the objects live in the scene. The two stands get no
// position here.
Built Build(const BicycleCatalog* bicycles, const RiderCatalog* riders) {
    Built built;
    built.camera = &AddCamera();
    built.backdrop = &AddBackdrop();
    built.bicycleStand = &AddBicycleStand(bicycles, built);
    built.riderStand = &AddRiderStand(riders, built);
    built.light = &AddLight();
    GameObject& maps = GameObject::create("MapBG");
    // The count must match the size of `landscapes`. The parent stays active, so showing a map
    // means activating just its own landscape.
    for (int m = 0; m < 3; ++m) {
        built.landscapes[size_t(m)] = &AddLandscape(m, maps.transform());
        built.landscapes[size_t(m)]->setActive(false);
    }
    built.mapBackdrops = &maps;
    return built;
}

}  // namespace game::MenuStage
