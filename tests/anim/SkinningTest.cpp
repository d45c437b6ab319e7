// Skinning on the GPU against the CPU reference: a bent two-bone bar drawn skinned and drawn as
// a plain mesh moved by SkinMath give the same picture.
#include <gtest/gtest.h>

#include "engine/anim/SkinMath.h"
#include "engine/anim/SkinnedMesh.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::GameObject;
using engine::Mat4;
using engine::Transform;
using engine::Vec3;
using engine::Vec4;

// A bar along +Y from 0 to 2, its lower half led by bone 0 and its upper half by bone 1, the
// vertices near the joint (y = 1) shared between the two.
std::shared_ptr<engine::Mesh> bar() {
    engine::MeshBuilder b;
    for (int i = 0; i < 8; ++i) b.box(Vec3(0, 0.125f + 0.25f * float(i), 0), Vec3(0.3f, 0.25f, 0.3f));
    auto mesh = b.build();
    for (const Vec3& p : mesh->positions) {
        const float up = std::clamp((p.y - 0.75f) / 0.5f, 0.0f, 1.0f);
        mesh->boneIndices.push_back(Vec4(0, 1, 0, 0));
        mesh->boneWeights.push_back(Vec4(1 - up, up, 0, 0));
    }
    mesh->markChanged();
    return mesh;
}

class SkinningTest : public test::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        makeCamera({0, 0, 0, 1}).transform().setPosition(Vec3(0, 1, -4));
        GameObject& body = GameObject::create("Body");
        body.transform().setPosition(Vec3(0.3f, 0, 0));
        lower = &GameObject::create("Lower", &body.transform()).transform();
        upper = &GameObject::create("Upper", lower).transform();
        upper->setLocalPosition(Vec3(0, 1, 0));
        GameObject& skin = GameObject::create("Skin", &body.transform());
        skin.addComponent<engine::MeshRenderer>(bar(), engine::Material::unlit({1, 0.5f, 0, 1}));
        skinned = &skin.addComponent<engine::SkinnedMesh>();
        skinned->bind({lower, upper});
    }

    Transform *lower = nullptr, *upper = nullptr;
    engine::SkinnedMesh* skinned = nullptr;
};

int differingPixels(const engine::Image& a, const engine::Image& b) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const auto p = a.at(x, y), q = b.at(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 24) ++n;
        }
    return n;
}

int litPixels(const engine::Image& a) {
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.at(x, y).r > 128;
    return n;
}

TEST_F(SkinningTest, PosedMeshOnTheGpuMatchesTheCpuReference) {
    lower->setLocalRotation(engine::rotation::euler(0, 0, 20));
    upper->setLocalRotation(engine::rotation::euler(0, 0, -70));
    const engine::Image gpu = frame();
    keep(gpu, "skinned-gpu");

    // The same pose moved on the CPU, drawn as an ordinary mesh where the skinned one was.
    auto& skinRenderer = *skinned->gameObject().getComponent<engine::MeshRenderer>();
    auto reference = std::make_shared<engine::Mesh>();
    engine::SkinMath::skinPositions(*skinRenderer.mesh(), skinned->palette(), reference->positions);
    reference->indices = skinRenderer.mesh()->indices;
    reference->markChanged();
    GameObject& plain = GameObject::create("Reference", skinned->transform().parent());
    plain.addComponent<engine::MeshRenderer>(reference, engine::Material::unlit({1, 0.5f, 0, 1}));
    skinned->gameObject().setActive(false);
    const engine::Image cpu = frame();
    keep(cpu, "skinned-cpu");

    EXPECT_GT(litPixels(gpu), 300);
    EXPECT_LT(differingPixels(gpu, cpu), 12);
    // And the pose shows: the bent bar's top has moved well to the side of the straight one.
    lower->setLocalRotation(engine::rotation::identity());
    upper->setLocalRotation(engine::rotation::identity());
    skinned->gameObject().setActive(true);
    plain.setActive(false);
    EXPECT_GT(differingPixels(gpu, frame()), 300);
}

TEST_F(SkinningTest, BoundsFollowThePose) {
    upper->setLocalRotation(engine::rotation::euler(0, 0, 90));
    skinned->updateSkin();
    const auto box = skinned->gameObject().getComponent<engine::MeshRenderer>()->worldBounds();
    // The upper half now lies along -X from the joint at (0.3, 1, 0).
    EXPECT_LT(box.min.x, 0.3f - 0.9f);
    EXPECT_LT(box.max.y, 1.3f);
    const Mat4 m = engine::SkinMath::blend(skinned->palette(), Vec4(0, 1, 0, 0), Vec4(0.5f, 0.5f, 0, 0));
    EXPECT_NEAR((m * Vec4(0, 1, 0, 1)).y, 1.0f, 1e-5f);
}

}  // namespace
