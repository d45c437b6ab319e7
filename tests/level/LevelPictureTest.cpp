// A mission's overview picture made a slice at a time between another engine's frames is the
// picture made in one go, also when its engine goes on to a second mission; after every slice the
// other engine, its drawing context and its screen size are current again and it still draws
// what it drew before; and a picture that cannot be made says why.
#include <gtest/gtest.h>

#include <epoxy/egl.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/level/LevelPicture.h"
#include "game/level/LevelScene.h"

namespace {

namespace fs = std::filesystem;
const fs::path kContent = fs::path(BIKESTUNT_SOURCE_DIR) / "content";
constexpr int kWidth = 240, kHeight = 96;
constexpr unsigned kSeed = 7;
// Each particle system seeds itself by how many were made before it in the run, so the specks of
// drifting air may sit elsewhere in two pictures of one mission; everything else is the same.
constexpr int kAirSpecks = kWidth * kHeight / 200;

engine::Image OneGo(int map, int mission) {
    engine::Random::InitState(kSeed);
    engine::Image image;
    EXPECT_EQ(game::LevelScene::PreviewImage(map, mission, image, kContent, kWidth, kHeight), "");
    return image;
}

// Of two pictures of one size; every pixel when the sizes differ.
int DifferentPixels(const engine::Image& a, const engine::Image& b) {
    if (a.width() != b.width() || a.height() != b.height()) return std::max(a.width() * a.height(), 1);
    int different = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i) {
        const engine::Rgba8 &p = a.pixels()[i], &q = b.pixels()[i];
        if (p.r != q.r || p.g != q.g || p.b != q.b) ++different;
    }
    return different;
}

// The game's side: an engine drawing a lit box off screen at a size of its own.
class Outer {
public:
    Outer() {
        renderer_ = &engine_.service<engine::Renderer>();
        error_ = renderer_->openHeadless(160, 120);
        engine::GameObject& camera = engine::GameObject::create("Main Camera");
        camera.transform().setPosition({0, 1, -4});
        camera.transform().lookAt({0, 0, 0});
        camera.addComponent<engine::Camera>();
        engine::MeshBuilder box;
        box.setColor(engine::Color{0.9f, 0.3f, 0.1f, 1}).box({0, 0, 0}, {1.5f, 1.5f, 1.5f});
        engine::GameObject::create("Box").addComponent<engine::MeshRenderer>(box.build(), engine::Material::lit());
        engine_.runFrame(1.0 / 60.0);
        reference_ = renderer_->renderToImage();
        context_ = eglGetCurrentContext();
        generation_ = engine::GraphicsContext::generation();
    }

    const std::string& error() const { return error_; }
    // Everything as it was before the slice, and one more frame drawn as before.
    void ExpectItsOwn(int slice) {
        ASSERT_EQ(&engine::Engine::current(), &engine_) << slice;
        EXPECT_EQ(eglGetCurrentContext(), context_) << slice;
        EXPECT_EQ(engine::GraphicsContext::generation(), generation_) << slice;
        EXPECT_EQ(engine::Screen::width(), 160) << slice;
        EXPECT_EQ(engine::Screen::height(), 120) << slice;
        engine_.runFrame(1.0 / 60.0);
        EXPECT_EQ(DifferentPixels(renderer_->renderToImage(), reference_), 0) << slice;
    }

private:
    engine::Engine engine_;
    engine::Renderer* renderer_ = nullptr;
    std::string error_;
    engine::Image reference_;
    EGLContext context_ = EGL_NO_CONTEXT;
    uint64_t generation_ = 0;
};

// Slices far shorter than any step, so that every stage takes slices of its own.
int MakeInSlices(game::LevelPicture& picture, Outer& outer) {
    int slices = 0;
    while (!picture.Step(0.0005)) {
        outer.ExpectItsOwn(slices);
        if (++slices > 2000) break;
    }
    outer.ExpectItsOwn(slices);
    return slices;
}

TEST(LevelPicture, MadeInSlicesIsThePictureMadeInOneGoAndLeavesTheGameAsItWas) {
    const engine::Image forest = OneGo(0, 0), snow = OneGo(1, 2);
    ASSERT_FALSE(forest.empty());
    Outer outer;
    ASSERT_EQ(outer.error(), "");

    engine::Random::InitState(kSeed);
    game::LevelPicture picture(0, 0, kContent, kWidth, kHeight);
    // Open, make the level (in parts), build, settle, warm and draw.
    EXPECT_GE(MakeInSlices(picture, outer), 6);
    ASSERT_EQ(picture.error(), "");
    EXPECT_LE(DifferentPixels(picture.image(), forest), kAirSpecks);

    // The same engine and context go on to another map's mission.
    engine::Random::InitState(kSeed);
    picture.Restart(1, 2);
    EXPECT_FALSE(picture.done());
    MakeInSlices(picture, outer);
    ASSERT_EQ(picture.error(), "");
    EXPECT_LE(DifferentPixels(picture.image(), snow), kAirSpecks);
    EXPECT_GT(DifferentPixels(forest, snow), kWidth * kHeight / 2);
}

TEST(LevelPicture, SaysWhyAPictureCannotBeMade) {
    Outer outer;
    ASSERT_EQ(outer.error(), "");
    struct Case {
        int map, mission;
        fs::path content;
        const char* error;
    };
    const Case cases[] = {
        {3, 0, kContent, "map 3 does not exist"},
        {0, 8, kContent, "mission 8 does not exist"},
        {0, 0, "/nonexistent-content", "nonexistent-content"},
    };
    for (const Case& c : cases) {
        game::LevelPicture picture(c.map, c.mission, c.content, 64, 64);
        MakeInSlices(picture, outer);
        EXPECT_NE(picture.error().find(c.error), std::string::npos) << picture.error();
        EXPECT_TRUE(picture.image().empty());
    }
    // An engine that has failed one picture makes the next.
    game::LevelPicture picture(3, 0, kContent, 64, 64);
    MakeInSlices(picture, outer);
    picture.Restart(2, 0);
    MakeInSlices(picture, outer);
    EXPECT_EQ(picture.error(), "");
    EXPECT_EQ(picture.image().width(), 64);
}

}  // namespace
