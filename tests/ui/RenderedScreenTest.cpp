/*
 * Renders the showcase screen without a window, plays a script of clicks and touches on it and
 * then samples the colours of the resulting image. The fixture opens the renderer first; the test
 * builds the screen, loads the script, and steps the engine until the script ends or the frame
 * limit is reached. Screen rectangles then tell it which pixels to examine.
 */
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScenarioRunner.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"
#include "game/scenes/showcase/UiShowcase.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The renderer belongs to the engine, so engine must be declared first. Opening happens in SetUp
// because ASSERT_EQ needs a void function, and a failure there keeps the test body from running.
struct RenderedScreen : ::testing::Test {
    Engine engine;
    Renderer& renderer = engine.service<Renderer>();
    void SetUp() override {
        const std::string error = renderer.openHeadless(1280, 720);
        ASSERT_EQ(error, "");
    }
};

// In an image 720 high, screen y 0 reads row 719 and y 300 reads row 419. Fractions are cut off.
Rgba8 pixelAt(const engine::Image& image, Vec2 screen) {
    // Screen points are from the bottom; image rows from the top.
    return image.at(int(screen.x), image.height() - 1 - int(screen.y));
}

TEST_F(RenderedScreen, ScriptClicksChecksAndTakesAScreenshot) {
    UiSystem& ui = engine.service<UiSystem>();
    const game::UiShowcase screen = game::UiShowcase::build();
    const std::string shot = std::string(BIKESTUNT_BINARY_DIR) + "/ui-showcase.png";
    // Removes the picture of an earlier run, so that the file found later must come from this one.
    std::remove(shot.c_str());
    ScenarioRunner runner(engine);
    // Hold the stick so the screenshot shows it.
    ASSERT_TRUE(
        runner.loadText("frames 2\nexpect text CoinText \"100\"\nclick PlayButton\nexpect text CoinText \"120\"\n"
                        "touch down 640 200 3\ntouch move 690 230 3\nscreenshot \"" +
                            shot + "\"\ntouch up 690 230 3\n",
                        "showcase.txt"));
    // The limit of 200 frames turns a script that never ends into a failed check instead of a
    // hang.
    for (int i = 0; i < 200 && !engine.quitRequested(); ++i) engine.runFrame(1.0 / 60.0);
    EXPECT_FALSE(runner.failed()) << runner.error();
    EXPECT_TRUE(runner.finished());
    std::FILE* f = std::fopen(shot.c_str(), "rb");
    ASSERT_NE(f, nullptr) << "no screenshot at " << shot;
    std::fclose(f);

    ui.layout(1280, 720);
    const engine::Image image = renderer.renderToImage();
    ASSERT_EQ(image.width(), 1280);
    const Theme& theme = Theme::current();
    // The Play button's face is the theme's orange (a gradient toward the darker orange).
    const Rgba8 face = pixelAt(image, UiBuilder::rect(screen.play->gameObject()).screenCenter() + Vec2(90, 30));
    EXPECT_GT(face.r, 200);
    // The wide margin on green allows for the gradient across the face.
    EXPECT_NEAR(face.g, int(theme.colors.primary.g * 255), 45);
    EXPECT_LT(face.b, 60);
    // The backdrop is dark; the caption's glyphs are bright.
    const Rgba8 corner = pixelAt(image, {4, 300});
    EXPECT_LT(corner.r + corner.g + corner.b, 150);
    int bright = 0;
    const Rect label = UiBuilder::rect(screen.play->gameObject()).screenBounds();
    for (int y = int(label.min.y); y < int(label.max.y); ++y)
        for (int x = int(label.min.x); x < int(label.max.x); ++x) {
            const Rgba8 p = image.at(x, image.height() - 1 - y);
            // Each comparison adds 0 or 1. Counting over the whole button avoids depending on
            // where exactly the glyphs fall.
            bright += p.r > 240 && p.g > 240 && p.b > 240;
        }
    EXPECT_GT(bright, 200);
    // The bicycle's picture, drawn by its own camera, shows the orange frame over the panel.
    const Rect picture = UiBuilder::rect(*GameObject::find("BicyclePicture")).screenBounds();
    int orange = 0;
    for (int y = int(picture.min.y); y < int(picture.max.y); ++y)
        for (int x = int(picture.min.x); x < int(picture.max.x); ++x) {
            const Rgba8 p = image.at(x, image.height() - 1 - y);
            // Broad limits accept many shades of orange, so neither the exact shade nor the
            // frame's position matters.
            orange += p.r > 150 && p.g > 50 && p.g < 170 && p.b < 80;
        }
    EXPECT_GT(orange, 100);
}

}  // namespace
