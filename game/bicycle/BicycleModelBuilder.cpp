/*
 * Turns a bicycle template into a hierarchy of scene objects with shared meshes, and returns
 * pointers to the parts that are posed later. A build first hashes the template and looks up its
 * meshes by template index, making them again only if the hash differs from the stored one. It
 * then creates the parts parent first, taking positions from the layout stored with the meshes.
 * Which parent a part gets decides what it moves with: the steerer, the crank axle or the rear
 * wheel mount.
 */
#include "game/bicycle/BicycleModelBuilder.h"

#include <cstring>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"

namespace game {

using engine::GameObject;
using engine::Transform;

namespace {

// FNV-1a over the numbers the model is made from, to notice a template edited since its meshes were made.
class Fingerprint {
public:
    Fingerprint& add(float v) {
        unsigned char bytes[sizeof v];
        std::memcpy(bytes, &v, sizeof v);
        // Unsigned overflow wraps by definition, which the hash relies on. It works on the bytes
        // of the float, so 0.0 and -0.0 count as different values.
        for (unsigned char b : bytes) hash_ = (hash_ ^ b) * 1099511628211ull;
        return *this;
    }
    Fingerprint& add(const engine::Vec3& v) { return add(v.x).add(v.y).add(v.z); }
    Fingerprint& add(const engine::Color& c) { return add(c.r).add(c.g).add(c.b).add(c.a); }
    Fingerprint& add(const BicycleTemplate::Wheel& w) {
        return add(w.centre)
            .add(w.radius)
            .add(w.tyreWidth)
            .add(w.tyreThickness)
            .add(w.hubRadius)
            .add(float(w.spokeCount));
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 1469598103934665603ull;
};

// A value missing here can change without MeshesFor() noticing, and the old meshes would be handed
// out again. Any new template field that shapes or colours the meshes has to be added.
uint64_t FingerprintOf(const BicycleTemplate& t) {
    const auto& g = t.geometry;
    const auto& c = t.controller;
    Fingerprint f;
    for (const auto& tube : g.tubes) {
        // The length goes in before the characters, so the end of a name can't be confused with
        // the numbers that follow it.
        f.add(tube.from).add(tube.to).add(tube.radius).add(float(tube.name.size()));
        for (char ch : tube.name) f.add(float(ch));
    }
    f.add(g.fork.steerTop).add(g.fork.crown).add(g.fork.legSpacing).add(g.fork.legRadius);
    const auto& h = g.handlebar;
    f.add(h.pivot)
        .add(h.centre)
        .add(h.width)
        .add(h.tubeRadius)
        .add(h.gripLength)
        .add(h.gripRadius)
        .add(h.rise)
        .add(h.sweep);
    const auto& s = g.saddle;
    f.add(s.position).add(s.postBase).add(s.length).add(s.width).add(s.thickness).add(s.postRadius);
    f.add(g.frontWheel).add(g.rearWheel).add(g.crank.axle).add(g.crank.length);
    f.add(g.pedal.length).add(g.pedal.width).add(g.pedal.thickness);
    // A missing gear is hashed as -1 and -1, so adding or removing one changes the fingerprint
    // just as resizing it does.
    for (const auto* gear : {&g.fGear, &g.rGear})
        f.add(*gear ? (*gear)->radius : -1.0f).add(*gear ? float((*gear)->teeth) : -1.0f);
    f.add(t.colours.frame).add(t.colours.accent).add(t.colours.tyre).add(t.colours.rim).add(t.colours.saddle);
    f.add(c.pedalAdjustments.crankRadius).add(c.pedalAdjustments.lPedalOffset).add(c.pedalAdjustments.rPedalOffset);
    for (bool flag :
         {c.isFatBike, c.isMountainBike, c.isOffroadBike, c.isPennyFarthing, c.isPremium, t.suspension.enable})
        f.add(flag ? 1.0f : 0.0f);
    f.add(t.suspension.frontSpring);
    return f.value();
}

class Assembly {
public:
    Assembly(int layer, std::shared_ptr<engine::Material> material) : layer_(layer), material_(std::move(material)) {}

    Transform& part(const char* name, Transform& parent, const BicycleModelLayout::Pose& pose,
                    const std::shared_ptr<engine::Mesh>& mesh = nullptr) {
        GameObject& g = GameObject::create(name, &parent);
        g.setLayer(layer_);
        g.transform().setLocalPosition(pose.position);
        g.transform().setLocalRotation(pose.rotation);
        // Without a mesh the part is a bare pivot that only carries its children, as the steerer
        // and the crank axle are.
        if (mesh) g.addComponent<engine::MeshRenderer>(mesh, material_);
        return g.transform();
    }
    Transform& part(const char* name, Transform& parent, const engine::Vec3& position,
                    const std::shared_ptr<engine::Mesh>& mesh = nullptr) {
        BicycleModelLayout::Pose pose;
        pose.position = position;
        return part(name, parent, pose, mesh);
    }

private:
    int layer_;
    std::shared_ptr<engine::Material> material_;
};

}  // namespace

BicycleModelBuilder& BicycleModelBuilder::Shared() {
    static BicycleModelBuilder builder;
    return builder;
}

const std::shared_ptr<engine::Material>& BicycleModelBuilder::material() {
    if (!material_) material_ = engine::Material::lit(engine::Color{1, 1, 1, 1});
    return material_;
}

std::shared_ptr<const BicycleModelMeshes> BicycleModelBuilder::MeshesFor(const BicycleTemplate& bicycle) {
    const uint64_t fingerprint = FingerprintOf(bicycle);
    // An index seen for the first time gets an empty entry here, whose null meshes force a build.
    // Templates sharing an index also share this slot, so differing ones replace each other's
    // meshes.
    Entry& entry = cache_[bicycle.index];
    if (!entry.meshes || entry.fingerprint != fingerprint) {
        // Replacing the pointer frees only the cache's hold on the old meshes; whoever still
        // shares them keeps them alive.
        entry.meshes = BicycleModelMeshes::Make(bicycle);
        entry.fingerprint = fingerprint;
    }
    return entry.meshes;
}

CycleGeometry BicycleModelBuilder::Build(const BicycleTemplate& bicycle, Transform& root, Transform* rearWheelMount) {
    // This local pointer also keeps the layout referenced below alive until the build ends.
    const std::shared_ptr<const BicycleModelMeshes> meshes = MeshesFor(bicycle);
    const BicycleModelLayout& l = meshes->layout;
    Assembly a(root.gameObject().layer(), material());
    CycleGeometry geometry;

    a.part(kFrame, root, BicycleModelLayout::Pose{}, meshes->frame);

    // The fork and the handlebar hang on the steerer and the front wheel on the fork, so one turn
    // of the steerer carries all three.
    Transform& steerer = a.part(kSteerer, root, l.steerer);
    Transform& fork = a.part(kFork, steerer, l.fork, meshes->fork);
    geometry.lowerFork = &fork;
    Transform& front = a.part(kFrontWheel, fork, l.frontWheel);
    // The mesh sits on a child, so its spin stays separate from the pose of the front wheel part.
    a.part(kWheelSpin, front, BicycleModelLayout::Pose{}, meshes->frontWheel);  // first child: it spins
    geometry.fWheelVisual = &front;
    geometry.handles = &a.part(kHandles, steerer, l.handles, meshes->handles);

    // On the physics wheel the visual wheel sits at the mount's origin and turns with it.
    const bool mounted = rearWheelMount != nullptr;
    // The mount already stands at the hub, so adding the layout's hub position there would offset
    // the wheel twice. Only under the root is that position needed.
    Transform& rearParent = mounted ? *rearWheelMount : root;
    const engine::Vec3 rearHub = mounted ? engine::Vec3(0) : l.rearWheel.position;
    BicycleModelLayout::Pose rearPose;
    rearPose.position = rearHub;
    geometry.RWheel = &a.part(kRearWheel, rearParent, rearPose, meshes->rearWheel);

    // With direct drive the crank axle hangs on the fork and steers with it, so its layout pose is
    // then relative to the fork.
    Transform& axle = a.part(kCrankAxle, l.directDrive ? fork : root, l.crankAxle);
    geometry.crank = &a.part(kCrank, axle, engine::Vec3(0), meshes->crank);
    // The pedals are siblings of the crank, not its children: rotating the crank part alone leaves
    // them where they are.
    geometry.lPedal = &a.part(kLeftPedal, axle, l.lPedal, meshes->pedal);
    geometry.rPedal = &a.part(kRightPedal, axle, l.rPedal, meshes->pedal);
    if (meshes->chainRing)
        geometry.fGear = &a.part(kChainRing, axle, engine::Vec3(l.chainRingX, 0, 0), meshes->chainRing);
    // Adding the hub position keeps the sprocket beside the wheel under either parent. On a mount,
    // a sprocketX of 0.04 gives (0.04, 0, 0). Without a sprocket mesh, no part is made and rGear
    // is not assigned.
    if (meshes->sprocket)
        geometry.rGear = &a.part(kSprocket, rearParent, rearHub + engine::Vec3(l.sprocketX, 0, 0), meshes->sprocket);
    return geometry;
}

}  // namespace game
