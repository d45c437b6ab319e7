// A rider seen from the side on bicycles of each type, drawn headless: the body shows above the
// saddle, and the pictures are kept beside the test programs for a look.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Renderer.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleFactory.h"
#include "game/content/BicycleCatalog.h"
#include "game/rider/BicycleCharacters.h"
#include "game/rider/RiderCatalog.h"

namespace {

using engine::Vec3;

// Takes the same side view with and without the rider and counts the pixels that changed in its
// upper half. The close-up in between is only saved, not checked.
TEST(RiderPicture, RiderShowsAboveTheSaddleOfEachBicycleType) {
    engine::Engine engine;
    engine::PreferencesStore::openInMemory();
    auto& renderer = engine.service<engine::Renderer>();
    // openHeadless returns an empty string on success. Comparing against it makes a failure print
    // the renderer's own message.
    ASSERT_EQ(renderer.openHeadless(480, 360), "");
    game::BicycleCatalog bicycles;
    ASSERT_TRUE(bicycles.Load(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content" / "bicycles"));
    game::RiderCatalog riders;
    ASSERT_TRUE(riders.Load(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content" / "riders"));
    engine::GameObject::create("Sun").addComponent<engine::DirectionalLight>().transform().setEulerAngles(
        Vec3(40, 60, 0));
    auto& camera = engine::GameObject::create("Camera").addComponent<engine::Camera>();
    // A plain background looks the same in both pictures, so it adds nothing to the count of
    // changed pixels.
    camera.setClearFlags(engine::ClearFlags::SolidColor);
    camera.setBackgroundColor({0.6f, 0.7f, 0.8f, 1});
    camera.setFieldOfView(40);
    for (int index : {0, 8, 15, 17}) {
        game::BicycleFactory::Options options;
        options.withStatus = false;
        auto& bike = game::BicycleFactory::Build(*bicycles.Find(index), Vec3(0), engine::Quat(1, 0, 0, 0), options);
        auto& onBike = game::BicycleCharacters::AddTo(bike, *bicycles.Find(index), &riders);
        // The last digit of the bicycle's index picks the rider, so bicycles 0, 8, 15 and 17 show
        // riders 0, 8, 5 and 7.
        const int rider = index % 10;
        engine.runFrame(0.02);  // first activation shows the equipped rider; then ours
        onBike.ActivateCharacterOffline(rider);
        // Bicycle 17 is viewed from farther away and higher up than the others, and the camera
        // aims at 1.3 instead of 0.8 to match.
        const Vec3 eye = index == 17 ? Vec3(4.2f, 1.5f, 0.3f) : Vec3(3.0f, 1.0f, 0.1f);
        camera.transform().setPosition(eye);
        camera.transform().lookAt(Vec3(0, index == 17 ? 1.3f : 0.8f, 0.1f));
        // A frame has to run after the rider or camera changes and before the picture is taken, so
        // that the picture shows the new state.
        engine.runFrame(0.02);
        const engine::Image side = renderer.renderToImage();
        side.savePng(std::string(BIKESTUNT_BINARY_DIR) + "/rider-side-" + std::to_string(index) + ".png");
        camera.transform().setPosition(Vec3(-0.9f, 1.9f, 1.6f));
        camera.transform().lookAt(onBike.models()[size_t(rider)].Bone(game::RiderBody::Head)->position());
        engine.runFrame(0.02);
        renderer.renderToImage().savePng(std::string(BIKESTUNT_BINARY_DIR) + "/rider-close-" + std::to_string(index) +
                                         ".png");
        // Without the rider the picture loses a body's worth of pixels above the saddle.
        camera.transform().setPosition(eye);
        // Eye and aim must match those of the first side view exactly; otherwise the whole picture
        // would shift and nearly every edge would count as changed.
        camera.transform().lookAt(Vec3(0, index == 17 ? 1.3f : 0.8f, 0.1f));
        onBike.mCharacters[size_t(rider)]->setActive(false);
        engine.runFrame(0.02);
        const engine::Image empty = renderer.renderToImage();
        int changed = 0;
        // Only the upper half of the rows is compared, 180 of 360, which is where the rider sits
        // above the saddle.
        for (int y = 0; y < side.height() / 2; ++y)
            for (int x = 0; x < side.width(); ++x) {
                const auto p = side.at(x, y), q = empty.at(x, y);
                // The sum is taken before the comparison, so each pixel adds 0 or 1. Differences
                // of 10, 10 and 10 make 30 and do not count, while 31 does, which ignores slight
                // changes in shading.
                changed += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 30;
            }
        // The upper half holds 480 * 180 = 86400 pixels, so the rider must account for about 3.5
        // percent of them.
        EXPECT_GT(changed, 3000) << "bicycle " << index;
        engine::GameObject::destroy(&bike.gameObject());
        // Lets the removal take effect before the next bicycle is built at the same spot.
        engine.runFrame(0.02);
    }
    // The surface is closed while the engine that owns the renderer is still alive; the engine
    // itself goes at the end of the test.
    renderer.closeSurface();
    engine::PreferencesStore::close();
}

}  // namespace
