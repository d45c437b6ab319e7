// The riders' models: the parts the rider animation looks for, each skinned soundly to the body.
#include <gtest/gtest.h>

#include "game/rider/RiderCatalog.h"
#include "game/rider/RiderModelBuilder.h"

namespace {

using game::RiderTemplate;

// Built on the first call and shared by the tests here. The result of Load is not looked at, so a
// failed load first shows as a wrong rider count.
const game::RiderCatalog& Catalog() {
    static const game::RiderCatalog c = [] {
        game::RiderCatalog r;
        r.Load(std::string(BIKESTUNT_SOURCE_DIR) + "/content/riders");
        return r;
    }();
    return c;
}

TEST(RiderModel, EveryRiderHasTheNamedPartsAndOnlyTheExtrasItWears) {
    ASSERT_EQ(Catalog().count(), 10);
    for (const RiderTemplate& r : Catalog().riders()) {
        const auto m = game::RiderModelBuilder::Make(r);
        for (const char* required : {"EyeLeft", "EyeRight", "Wolf3D_Head", "Wolf3D_Outfit_Top", "Wolf3D_Teeth",
                                     "Wolf3D_Body", "Wolf3D_Outfit_Bottom", "Wolf3D_Outfit_Footwear"})
            EXPECT_NE(m->Find(required), nullptr) << r.name << " " << required;
        // Comparing presence with the setting checks both directions: a worn extra must have its
        // part, and one that is not worn must have none.
        EXPECT_EQ(m->Find("Wolf3D_Glasses") != nullptr, r.look.glasses) << r.name;
        EXPECT_EQ(m->Find("Wolf3D_Headwear") != nullptr, r.look.headwear != RiderTemplate::Headwear::None) << r.name;
        EXPECT_EQ(m->Find("Wolf3D_Facewear") != nullptr, r.look.facewear != RiderTemplate::Facewear::None) << r.name;
        // A helmet or beanie hides the hair, so a rider with a hair style and a beanie has no hair
        // part. Other headwear leaves the hair in place.
        const bool covered = r.look.headwear == RiderTemplate::Headwear::Helmet ||
                             r.look.headwear == RiderTemplate::Headwear::Beanie;
        EXPECT_EQ(m->Find("Wolf3D_Hair") != nullptr, r.look.hairStyle != RiderTemplate::HairStyle::None && !covered);
    }
}

TEST(RiderModel, VerticesHaveBonesOfTheBodyWithWeightsSummingToOne) {
    for (const RiderTemplate& r : Catalog().riders()) {
        const auto m = game::RiderModelBuilder::Make(r);
        size_t triangles = 0;
        for (const auto& part : m->parts) {
            const engine::Mesh& mesh = *part.mesh;
            // Asserted before the loop, which reads the bone weights and indices of every vertex.
            ASSERT_TRUE(mesh.skinned()) << part.name;
            triangles += mesh.triangleCount();
            for (size_t v = 0; v < mesh.vertexCount(); ++v) {
                const auto& w = mesh.boneWeights[v];
                EXPECT_NEAR(w.x + w.y + w.z + w.w, 1.0f, 1e-5f);
                // All four indices are checked, even those whose weight is zero, since each must
                // still name a bone of the body. They are compared as floats because the mesh is
                // read that way here.
                for (int i = 0; i < 4; ++i) EXPECT_LT(mesh.boneIndices[v][i], float(game::RiderBody::BoneCount));
            }
        }
        // Low-poly, but a whole body.
        EXPECT_GT(triangles, 500u) << r.name;
        // The upper limit keeps the model cheap to draw; the lower one catches a body with parts
        // missing.
        EXPECT_LT(triangles, 6000u) << r.name;
    }
}

TEST(RiderModel, BuildsDifferAcrossTheThreeTypes) {
    // The widths are worked out from each rider's look, so this compares the computed bodies and
    // not just the settings in the content file.
    const auto slim = game::RiderBody::Of(Catalog().Find(0)->look);
    const auto stocky = game::RiderBody::Of(Catalog().Find(8)->look);
    EXPECT_LT(slim.width, stocky.width);
    // Height has to vary between single riders too: even the first two must be more than 0.01
    // apart.
    EXPECT_GT(std::abs(Catalog().Find(0)->look.height - Catalog().Find(1)->look.height), 0.01f);
}

}  // namespace
