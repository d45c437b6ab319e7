/*
 * Generates a rider's meshes from simple solids placed at the body's joints and sized as fractions
 * of its height and width. Each solid is built as a separate piece, then appended to its part's
 * mesh with bone indices and weights worked out per vertex, either all on one bone or blended over
 * a joint. Make decides from the rider's look which parts exist, while the part methods decide
 * which stretches of limb are cloth and which are skin. MeshesFor keeps the result per rider
 * index, so later requests return the same meshes.
 */
#include "game/rider/RiderModelBuilder.h"

#include <algorithm>

#include "engine/render/MeshBuilder.h"

namespace game {

namespace {

using engine::Color;
using engine::Mesh;
using engine::MeshBuilder;
using engine::Vec3;
using engine::Vec4;
using B = RiderBody;

const Color kWhite{0.95f, 0.95f, 0.93f, 1};
const Color kPupil{0.08f, 0.07f, 0.07f, 1};
const Color kFrameDark{0.1f, 0.1f, 0.12f, 1};

// Scales the colour but keeps alpha: a factor of 0.7 turns 0.5 into 0.35. Nothing is clamped, so a
// factor above 1 can push a channel past 1.
Color Shade(const Color& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// One part's mesh, gathered from pieces that each follow one bone, or two blended across a joint.
class SkinnedPart {
public:
    SkinnedPart() : mesh_(std::make_shared<Mesh>()) {}

    // Corners are kept per face rather than shared, which gives every face its own normals and the
    // flat shading.
    static MeshBuilder Piece() { return MeshBuilder(MeshBuilder::Corners::PerFace); }

    // The builder is consumed, so callers move their piece in and must not add to it afterwards.
    void Rigid(MeshBuilder&& piece, int bone) {
        Append(*std::move(piece).build(), [bone](const Vec3&) {
            return std::pair{Vec4(bone, 0, 0, 0), Vec4(1, 0, 0, 0)};
        });
    }

    // From the joint `from` on the parent's side to `to`: the vertices within `blend` of the
    // joint share it with the parent, half and half at the joint itself.
    void Limb(MeshBuilder&& piece, int parent, int bone, const Vec3& from, const Vec3& to, float blend) {
        // `from` and `to` must differ, or the normalised axis is not a number and neither are the
        // weights.
        const Vec3 axis = glm::normalize(to - from);
        Append(*std::move(piece).build(), [=](const Vec3& p) {
            // With a blend of 0.06, a vertex 0.03 past the joint gets 0.5 + 0.03 / 0.12 = 0.75 of
            // its own bone and 0.25 of the parent. From 0.06 past it the bone has it all, and from
            // 0.06 before it the parent does; the two weights add up to 1.
            const float own = std::clamp(0.5f + glm::dot(p - from, axis) / (2 * blend), 0.0f, 1.0f);
            return std::pair{Vec4(bone, parent, 0, 0), Vec4(own, 1 - own, 0, 0)};
        });
    }

    // Call it last: the arrays are filled directly, so the mesh is told of the change once they
    // are complete.
    std::shared_ptr<Mesh> Done() {
        mesh_->markChanged();
        return mesh_;
    }

private:
    template <class Weights>
    void Append(const Mesh& piece, Weights weights) {
        // Taken before any vertex is added, because a piece's indices count from 0: after 24
        // earlier vertices, its index 5 becomes 29. Without the shift, later pieces would draw the
        // first piece's corners.
        const auto base = uint32_t(mesh_->positions.size());
        for (size_t v = 0; v < piece.positions.size(); ++v) {
            const auto [bones, w] = weights(piece.positions[v]);
            mesh_->positions.push_back(piece.positions[v]);
            mesh_->normals.push_back(piece.normals[v]);
            mesh_->colors.push_back(piece.colors[v]);
            mesh_->boneIndices.push_back(bones);
            mesh_->boneWeights.push_back(w);
        }
        for (uint32_t i : piece.indices) mesh_->indices.push_back(base + i);
    }

    std::shared_ptr<Mesh> mesh_;
};

// Keeps references to the look and the body, and `j` points into that body, so both must outlive
// it. Lengths scale with `h`; girths mostly with `h * w`, so a broader rider gets thicker without
// growing taller.
struct Maker {
    const RiderTemplate::Look& look;
    const RiderBody& body;
    float h, w;
    const std::array<Vec3, B::BoneCount>& j;

    Maker(const RiderTemplate::Look& l, const RiderBody& b) : look(l), body(b), h(b.height), w(b.width), j(b.joints) {}

    // The face, hair and hat pieces are placed from this point and HeadRadius, so a change here
    // moves them together. A height of 1.8 puts it 0.108 above and 0.018 ahead of the head joint.
    Vec3 HeadCentre() const { return j[B::Head] + Vec3(0, 0.06f * h, 0.01f * h); }
    float HeadRadius() const { return 0.062f * h; }

    // Skin: neck, hands, and the forearms and shins that sleeves and trousers leave bare.
    std::shared_ptr<Mesh> Body() const {
        SkinnedPart part;
        auto neck = SkinnedPart::Piece();
        // The tube runs 0.02 of the height past both joints, so its ends are buried in the torso
        // and the head.
        neck.setColor(look.skin).tube(j[B::Neck] - Vec3(0, 0.02f * h, 0), j[B::Head] + Vec3(0, 0.02f * h, 0),
                                      0.032f * h * w, 7);
        part.Limb(std::move(neck), B::Neck, B::Head, j[B::Neck], j[B::Head], 0.02f * h);
        for (int side : {-1, 1}) {
            const int arm = side < 0 ? B::LeftArm : B::RightArm;
            // Relies on upper arm, forearm and hand being numbered in a row; the legs are indexed
            // in the same way.
            const Vec3 wrist = j[arm + 2];
            auto hand = SkinnedPart::Piece();
            hand.setColor(look.skin).box(wrist + body.palm * 0.75f, Vec3(0.03f * h, 0.085f * h, 0.045f * h));
            // A smaller block, offset forward and, through the negated side, towards the body's
            // middle on either hand.
            hand.box(wrist + body.palm * 0.6f + Vec3(-float(side) * 0.005f * h, 0, 0.03f * h),
                     Vec3(0.02f * h, 0.04f * h, 0.02f * h));
            part.Rigid(std::move(hand), arm + 2);
            // Top covers the forearm when sleeves are long, and Bottom covers the shin when
            // trousers are. Both sides must test the same flags, or a limb would be missing or
            // drawn twice.
            if (look.shortSleeves) {
                auto forearm = SkinnedPart::Piece();
                forearm.setColor(look.skin).tube(j[arm + 1], wrist, 0.026f * h * w, 6);
                part.Limb(std::move(forearm), arm, arm + 1, j[arm + 1], wrist, 0.03f * h);
            }
            if (look.shorts) {
                const int leg = side < 0 ? B::LeftLeg : B::RightLeg;
                auto shin = SkinnedPart::Piece();
                shin.setColor(look.skin).tube(j[leg], j[leg + 1] + Vec3(0, 0.03f * h, 0), 0.036f * h * w, 6);
                part.Limb(std::move(shin), leg - 1, leg, j[leg], j[leg + 1], 0.03f * h);
            }
        }
        return part.Done();
    }

    std::shared_ptr<Mesh> Head() const {
        SkinnedPart part;
        auto head = SkinnedPart::Piece();
        const Vec3 c = HeadCentre();
        const float r = HeadRadius();
        head.setColor(look.skin).sphere(c, r, 5, 8);
        // The features are boxes centred close to the sphere's surface, so part of each stands out
        // of it. A colour holds until the next setColor, so the two side boxes share this shade.
        head.setColor(Shade(look.skin, 0.92f))
            .box(c + Vec3(0, -0.012f * h, r * 0.95f), Vec3(0.018f * h, 0.03f * h, 0.025f * h));
        head.box(c + Vec3(-r, 0, 0), Vec3(0.012f * h, 0.03f * h, 0.02f * h))
            .box(c + Vec3(r, 0, 0), Vec3(0.012f * h, 0.03f * h, 0.02f * h));
        head.setColor(Shade(look.skin, 0.7f))
            .box(c + Vec3(0, -0.038f * h, r * 0.86f), Vec3(0.03f * h, 0.005f * h, 0.01f * h));
        part.Rigid(std::move(head), B::Head);
        return part.Done();
    }

    std::shared_ptr<Mesh> Eye(int side) const {
        SkinnedPart part;
        auto eye = SkinnedPart::Piece();
        const Vec3 c = HeadCentre() + Vec3(float(side) * 0.022f * h, 0.008f * h, HeadRadius() * 0.86f);
        eye.setColor(kWhite).sphere(c, 0.011f * h, 3, 6);
        // The pupil reaches 0.008 + 0.0055 = 0.0135 of the height ahead of the eye's centre, past
        // the white's radius of 0.011, so it shows through the front.
        eye.setColor(kPupil).sphere(c + Vec3(0, 0, 0.008f * h), 0.0055f * h, 3, 6);
        part.Rigid(std::move(eye), B::Head);
        return part.Done();
    }

    std::shared_ptr<Mesh> Teeth() const {
        SkinnedPart part;
        auto teeth = SkinnedPart::Piece();
        // Sits just above the dark mouth box of Head: its lower edge is at -0.035 of the height
        // from the head's centre, the mouth's upper edge at -0.0355.
        teeth.setColor(kWhite).box(HeadCentre() + Vec3(0, -0.032f * h, HeadRadius() * 0.88f),
                                   Vec3(0.022f * h, 0.006f * h, 0.008f * h));
        part.Rigid(std::move(teeth), B::Head);
        return part.Done();
    }

    // Shirt or jersey: the torso in two blocks, the shoulders and the sleeves.
    std::shared_ptr<Mesh> Top() const {
        SkinnedPart part;
        const Color shirt = look.top;
        auto belly = SkinnedPart::Piece();
        // The torso blocks stand at fixed fractions of the height and overlap to leave no slit:
        // this one spans 0.55 to 0.68, the chest 0.67 to 0.81, and the seat in Bottom reaches up
        // to 0.57.
        belly.setColor(shirt).box(Vec3(0, 0.615f * h, -0.005f * h), Vec3(0.25f * h * w, 0.13f * h, 0.15f * h * w));
        part.Limb(std::move(belly), B::Hips, B::Spine, j[B::Spine], j[B::Chest], 0.04f * h);
        auto chest = SkinnedPart::Piece();
        chest.setColor(shirt).box(Vec3(0, 0.74f * h, -0.01f * h), Vec3(0.29f * h * w, 0.14f * h, 0.17f * h * w));
        chest.setColor(look.accent)
            .box(Vec3(0, 0.75f * h, 0.075f * h * w + 0.002f * h), Vec3(0.2f * h * w, 0.025f * h, 0.01f * h));
        chest.setColor(Shade(shirt, 0.85f))
            .box(Vec3(0, 0.815f * h, -0.01f * h), Vec3(0.12f * h * w, 0.02f * h, 0.1f * h * w));
        part.Limb(std::move(chest), B::Spine, B::Chest, j[B::Chest], j[B::Neck], 0.03f * h);
        for (int side : {-1, 1}) {
            const int arm = side < 0 ? B::LeftArm : B::RightArm;
            auto shoulder = SkinnedPart::Piece();
            shoulder.setColor(shirt).sphere(j[arm], 0.045f * h * w, 3, 7);
            // Follows the bone above the arm, so the ball stays in place and fills the joint while
            // the arm turns.
            part.Rigid(std::move(shoulder), arm - 1);
            auto upper = SkinnedPart::Piece();
            // A short sleeve ends 60% of the way to the elbow. The bare piece starts at the same
            // point, is thinner, and is weighted with the same joint line and blend, so cloth and
            // skin bend together at the hem.
            const Vec3 end = look.shortSleeves ? j[arm] + (j[arm + 1] - j[arm]) * 0.6f : j[arm + 1];
            upper.setColor(shirt).tube(j[arm], end, 0.038f * h * w, 6);
            if (!look.shortSleeves) upper.sphere(j[arm + 1], 0.032f * h * w, 3, 6);
            part.Limb(std::move(upper), arm - 1, arm, j[arm], j[arm + 1], 0.035f * h);
            if (look.shortSleeves) {
                auto bare = SkinnedPart::Piece();
                bare.setColor(look.skin)
                    .tube(end, j[arm + 1], 0.03f * h * w, 6)
                    .sphere(j[arm + 1], 0.029f * h * w, 3, 6);
                part.Limb(std::move(bare), arm - 1, arm, j[arm], j[arm + 1], 0.035f * h);
            } else {
                auto sleeve = SkinnedPart::Piece();
                sleeve.setColor(shirt).tube(j[arm + 1], j[arm + 2] + Vec3(0, 0.01f * h, 0), 0.031f * h * w, 6);
                // The cuff covers 0.01 to 0.025 of the height above the wrist and is slightly
                // thicker than the sleeve, so its colour is not hidden inside it.
                sleeve.setColor(look.accent)
                    .tube(j[arm + 2] + Vec3(0, 0.025f * h, 0), j[arm + 2] + Vec3(0, 0.01f * h, 0), 0.033f * h * w, 6);
                part.Limb(std::move(sleeve), arm, arm + 1, j[arm + 1], j[arm + 2], 0.03f * h);
            }
        }
        return part.Done();
    }

    // Trousers or shorts: the seat, thighs and (for trousers) shins, with the knees rounded.
    std::shared_ptr<Mesh> Bottom() const {
        SkinnedPart part;
        auto seat = SkinnedPart::Piece();
        seat.setColor(look.bottom)
            .box(Vec3(0, 0.525f * h, -0.005f * h), Vec3(0.235f * h * w, 0.09f * h, 0.145f * h * w));
        seat.setColor(Shade(look.bottom, 0.7f))
            .box(Vec3(0, 0.565f * h, 0), Vec3(0.245f * h * w, 0.015f * h, 0.152f * h * w));
        part.Rigid(std::move(seat), B::Hips);
        for (int side : {-1, 1}) {
            const int up = side < 0 ? B::LeftUpLeg : B::RightUpLeg;
            auto thigh = SkinnedPart::Piece();
            // Shorts stop 80% of the way down the thigh; the knee piece below continues from this
            // point in skin.
            const Vec3 thighEnd = look.shorts ? j[up] + (j[up + 1] - j[up]) * 0.8f : j[up + 1];
            thigh.setColor(look.bottom).tube(j[up] + Vec3(0, 0.01f * h, 0), thighEnd, 0.058f * h * w, 7);
            part.Limb(std::move(thigh), B::Hips, up, j[up], j[up + 1], 0.04f * h);
            auto knee = SkinnedPart::Piece();
            knee.setColor(look.shorts ? look.skin : look.bottom).sphere(j[up + 1], 0.043f * h * w, 3, 7);
            if (look.shorts) knee.tube(thighEnd, j[up + 1], 0.045f * h * w, 7);
            // The blend is centred a fifth of the way up the thigh instead of at the knee. That is
            // where the bare tube starts with shorts, so its first ring is shared half and half
            // with the thigh.
            part.Limb(std::move(knee), up, up + 1, j[up + 1] + (j[up] - j[up + 1]) * 0.2f, j[up + 1], 0.03f * h);
            if (!look.shorts) {
                auto shin = SkinnedPart::Piece();
                shin.setColor(look.bottom).tube(j[up + 1], j[up + 2] + Vec3(0, 0.03f * h, 0), 0.04f * h * w, 7);
                part.Limb(std::move(shin), up, up + 1, j[up + 1], j[up + 2], 0.035f * h);
            }
        }
        return part.Done();
    }

    std::shared_ptr<Mesh> Footwear() const {
        SkinnedPart part;
        for (int foot : {B::LeftFoot, B::RightFoot}) {
            auto shoe = SkinnedPart::Piece();
            const Vec3 a = j[foot];
            shoe.setColor(look.shoes)
                .box(a + Vec3(0, -0.022f * h, 0.035f * h), Vec3(0.055f * h, 0.045f * h, 0.15f * h));
            // The sole is slightly larger than the shoe and its underside lies at -0.046 of the
            // height against the shoe's -0.0445, so it shows as a dark rim.
            shoe.setColor(Shade(look.shoes, 0.35f))
                .box(a + Vec3(0, -0.043f * h, 0.035f * h), Vec3(0.057f * h, 0.006f * h, 0.152f * h));
            shoe.setColor(look.accent)
                .box(a + Vec3(0, 0.004f * h, 0.005f * h), Vec3(0.045f * h, 0.012f * h, 0.05f * h));
            part.Rigid(std::move(shoe), foot);
        }
        return part.Done();
    }

    std::shared_ptr<Mesh> Hair() const {
        SkinnedPart part;
        auto hair = SkinnedPart::Piece();
        const Vec3 c = HeadCentre();
        const float r = HeadRadius();
        // The larger sphere is shifted up and back to leave the face clear: its front reaches 1.06
        // * 0.062 - 0.008, about 0.058 of the height, short of the head's 0.062.
        hair.setColor(look.hair).sphere(c + Vec3(0, 0.012f * h, -0.008f * h), r * 1.06f, 4, 8);
        if (look.hairStyle == RiderTemplate::HairStyle::Long)
            hair.box(c + Vec3(0, -0.045f * h, -r * 0.75f), Vec3(r * 1.7f, 0.11f * h, 0.03f * h));
        if (look.hairStyle == RiderTemplate::HairStyle::Bun)
            hair.sphere(c + Vec3(0, r * 0.7f, -r * 0.9f), r * 0.45f, 3, 7);
        part.Rigid(std::move(hair), B::Head);
        return part.Done();
    }

    std::shared_ptr<Mesh> Glasses() const {
        SkinnedPart part;
        auto glasses = SkinnedPart::Piece();
        // Uses the same sideways and upward offsets as Eye but lies further forward, so each ring
        // frames an eye; change them together. The bridge ends at 0.022 - 0.014 = 0.008, on the
        // rings' centre line.
        const Vec3 c = HeadCentre() + Vec3(0, 0.008f * h, HeadRadius() * 0.98f);
        glasses.setColor(kFrameDark);
        for (float side : {-1.0f, 1.0f})
            glasses.torus(c + Vec3(side * 0.022f * h, 0, 0), Vec3(0, 0, 1), 0.014f * h, 0.0025f * h, 10, 4);
        glasses.tube(c + Vec3(-0.008f * h, 0, 0), c + Vec3(0.008f * h, 0, 0), 0.002f * h, 4);
        part.Rigid(std::move(glasses), B::Head);
        return part.Done();
    }

    // Make calls this only for riders with headwear. The cap's sphere, at 1.1 radii, is larger
    // than the hair's 1.06, as the two can be worn together.
    std::shared_ptr<Mesh> Headwear() const {
        SkinnedPart part;
        auto hat = SkinnedPart::Piece();
        const Vec3 c = HeadCentre();
        const float r = HeadRadius();
        switch (look.headwear) {
            case RiderTemplate::Headwear::Cap:
                hat.setColor(look.accent).sphere(c + Vec3(0, 0.022f * h, -0.004f * h), r * 1.1f, 3, 9);
                hat.box(c + Vec3(0, 0.03f * h, r * 1.15f), Vec3(r * 1.4f, 0.006f * h, r * 0.9f));
                break;
            case RiderTemplate::Headwear::Helmet:
                hat.setColor(look.accent).sphere(c + Vec3(0, 0.02f * h, -0.006f * h), r * 1.22f, 4, 10);
                hat.setColor(Shade(look.accent, 0.6f))
                    .box(c + Vec3(0, r * 1.2f, -0.01f * h), Vec3(0.025f * h, 0.012f * h, r * 2.1f));
                hat.box(c + Vec3(0, 0.035f * h, r * 1.2f), Vec3(r * 1.3f, 0.008f * h, 0.03f * h));
                break;
            case RiderTemplate::Headwear::Beanie:
                hat.setColor(look.accent).sphere(c + Vec3(0, 0.025f * h, -0.004f * h), r * 1.1f, 4, 9);
                hat.setColor(Shade(look.accent, 0.75f)).sphere(c + Vec3(0, r * 1.25f, 0), r * 0.28f, 3, 6);
                break;
            case RiderTemplate::Headwear::None: break;
        }
        part.Rigid(std::move(hat), B::Head);
        return part.Done();
    }

    std::shared_ptr<Mesh> Facewear() const {
        SkinnedPart part;
        auto face = SkinnedPart::Piece();
        const Vec3 c = HeadCentre();
        const float r = HeadRadius();
        if (look.facewear == RiderTemplate::Facewear::Beard) {
            face.setColor(look.hair).box(c + Vec3(0, -0.045f * h, r * 0.62f), Vec3(r * 1.5f, 0.04f * h, r * 0.7f));
            face.box(c + Vec3(0, -0.022f * h, r * 0.9f), Vec3(0.035f * h, 0.008f * h, 0.012f * h));
        } else {
            // Serves whatever facewear is not a beard, since Make has already left out None. At
            // 2.08 radii the box is wider than the head, so it shows on both cheeks.
            face.setColor(look.accent).box(c + Vec3(0, -0.03f * h, r * 0.55f), Vec3(r * 2.08f, 0.045f * h, r * 0.95f));
        }
        part.Rigid(std::move(face), B::Head);
        return part.Done();
    }
};

}  // namespace

// Returns null for a part the rider lacks, such as the glasses of a rider without any. The pointer
// is into `parts` and lasts only while that vector is unchanged.
const RiderMeshes::Part* RiderMeshes::Find(const std::string& name) const {
    for (const Part& p : parts)
        if (p.name == name) return &p;
    return nullptr;
}

RiderModelBuilder& RiderModelBuilder::Shared() {
    static RiderModelBuilder builder;
    return builder;
}

std::shared_ptr<RiderMeshes> RiderModelBuilder::Make(const RiderTemplate& rider) {
    auto meshes = std::make_shared<RiderMeshes>();
    meshes->body = RiderBody::Of(rider.look);
    // The body has to be filled in first, as the maker copies its height and width here and reads
    // its joints later.
    const Maker m(rider.look, meshes->body);
    auto& parts = meshes->parts;
    parts.push_back({"Wolf3D_Body", m.Body()});
    parts.push_back({"EyeLeft", m.Eye(-1)});
    parts.push_back({"EyeRight", m.Eye(1)});
    parts.push_back({"Wolf3D_Head", m.Head()});
    parts.push_back({"Wolf3D_Outfit_Top", m.Top()});
    parts.push_back({"Wolf3D_Teeth", m.Teeth()});
    parts.push_back({"Wolf3D_Outfit_Bottom", m.Bottom()});
    parts.push_back({"Wolf3D_Outfit_Footwear", m.Footwear()});
    if (rider.look.facewear != RiderTemplate::Facewear::None) parts.push_back({"Wolf3D_Facewear", m.Facewear()});
    if (rider.look.glasses) parts.push_back({"Wolf3D_Glasses", m.Glasses()});
    // A helmet or a beanie covers the hair.
    const bool covered = rider.look.headwear == RiderTemplate::Headwear::Helmet ||
                         rider.look.headwear == RiderTemplate::Headwear::Beanie;
    // Long hair under a helmet gives a headwear part and no hair part, while a cap leaves the hair
    // in. Optional parts are left out rather than added empty.
    if (rider.look.hairStyle != RiderTemplate::HairStyle::None && !covered) parts.push_back({"Wolf3D_Hair", m.Hair()});
    if (rider.look.headwear != RiderTemplate::Headwear::None) parts.push_back({"Wolf3D_Headwear", m.Headwear()});
    return meshes;
}

std::shared_ptr<const RiderMeshes> RiderModelBuilder::MeshesFor(const RiderTemplate& rider) {
    // The index alone is the key, so a template with the same index and a changed look still gets
    // the old meshes until ClearCache. Clearing does not pull meshes from models in use, because
    // they share ownership.
    auto& entry = cache_[rider.index];
    if (!entry) entry = Make(rider);
    return entry;
}

const std::shared_ptr<engine::Material>& RiderModelBuilder::material() {
    if (!material_) material_ = engine::Material::lit();
    return material_;
}

}  // namespace game
