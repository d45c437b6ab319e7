// Screenshots, overlays, the statistics and the window.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>

#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsContext.h"
#include "engine/render/Window.h"
#include "tests/render/RenderFixture.h"

namespace {

using engine::Vec3;

// Tells existence by opening for reading, so a file that cannot be opened counts as missing. After
// the close, the pointer is only compared with null.
bool fileExists(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

std::string outPath(const char* name) { return std::string(BIKESTUNT_BINARY_DIR) + "/" + name; }

using Surface = test::RenderFixture;

// Headless frames advance the game without drawing until something asks for a picture. The counter
// is followed throughout: 0 after three plain frames, 1 after the requested one, 3 after two more
// with drawing on every frame.
TEST_F(Surface, HeadlessDrawsOnlyWhenAScreenshotIsAskedFor) {
    makeCamera({0, 1, 0, 1});
    engine_.runFrames(3, 0.02);
    EXPECT_EQ(renderer().stats().framesDrawn, 0u);

    const std::string path = outPath("render-requested.png");
    // A picture left by an earlier run would satisfy the existence check below, so it goes first.
    std::remove(path.c_str());
    renderer().requestScreenshot(path);
    // The request is only noted here; the next frame draws, writes the file and clears the pending
    // flag.
    EXPECT_TRUE(renderer().screenshotPending());
    engine_.runFrame(0.02);
    EXPECT_EQ(renderer().stats().framesDrawn, 1u);
    EXPECT_FALSE(renderer().screenshotPending());
    EXPECT_TRUE(fileExists(path));

    renderer().setRenderEveryFrame(true);
    engine_.runFrames(2, 0.02);
    EXPECT_EQ(renderer().stats().framesDrawn, 3u);
}

TEST_F(Surface, ScreenshotErrorsAreReportedNotHidden) {
    makeCamera();
    // The folder in this path must not exist, or the capture would succeed. The message has to
    // contain the path, so that whoever reads it knows which file failed.
    const std::string bad = outPath("no-such-folder/shot.png");
    const std::string error = renderer().captureScreenshot(bad);
    EXPECT_NE(error.find(bad), std::string::npos) << error;

    // This engine never opens a surface, so a capture returns an error and a render returns an
    // empty image.
    engine::Engine other;
    EXPECT_NE(other.service<engine::Renderer>().captureScreenshot(outPath("never.png")), "");
    EXPECT_TRUE(other.service<engine::Renderer>().renderToImage().empty());
}

TEST_F(Surface, OverlaysDrawAfterTheSceneWithTheSurfaceSizeAndCanBeRemoved) {
    makeCamera({0, 0, 1, 1});
    makeBox(Vec3(0, 0, 5), {1, 0, 0, 1}, 3);
    int seenWidth = 0, seenHeight = 0;
    // The callback writes to this test's locals by reference, while the engine is a fixture member
    // that outlives them. No frame may run after the test body with this overlay still registered.
    const int id = renderer().addOverlay([&](int w, int h) {
        seenWidth = w;
        seenHeight = h;
        glEnable(GL_SCISSOR_TEST);
        // OpenGL counts scissor rows from the bottom: with h = 120 the box starts at row 60 and
        // reaches the top. Image fractions run from the top down, so the samples at 0.3 to 0.45
        // fall inside it and those at 0.55 to 0.7 outside.
        glScissor(0, h / 2, w, h / 2);  // top half
        glClearColor(1, 1, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // The scissor test also clips later clears and draws, so the overlay turns it off before
        // returning.
        glDisable(GL_SCISSOR_TEST);
    });
    auto image = frame();
    EXPECT_EQ(seenWidth, kWidth);
    EXPECT_EQ(seenHeight, kHeight);
    EXPECT_TRUE(test::near(image.average(0.4f, 0.3f, 0.6f, 0.45f), 255, 255, 255)) << "overlay over the box";
    EXPECT_TRUE(test::near(image.average(0.4f, 0.55f, 0.6f, 0.7f), 255, 0, 0)) << "the box below it";
    renderer().removeOverlay(id);
    image = frame();
    EXPECT_TRUE(test::near(image.average(0.4f, 0.3f, 0.6f, 0.45f), 255, 0, 0));
}

TEST_F(Surface, StatisticsCountDrawCallsAndTrianglesAndTheOverlayShows) {
    makeCamera({0.5f, 0.5f, 0.5f, 1});
    makeBox(Vec3(0, 0, 5), {1, 0, 0, 1});
    makeBox(Vec3(1, 0, 5), {1, 0, 0, 1});
    auto plain = frame();
    EXPECT_EQ(renderer().stats().drawCalls, 2);
    // A box has six faces of two triangles, so two boxes make 2 x 12 = 24, with one draw call
    // each.
    EXPECT_EQ(renderer().stats().triangles, 24u);
    renderer().toggleStats();
    auto withStats = frame();
    int changed = 0;
    // Looks at the top left 80 by 40 pixels, 3200 in all, of which more than 400 must differ. The
    // pixel at (100, 100) lies outside the panel and must stay identical.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) changed += !(plain.at(x, y) == withStats.at(x, y));
    EXPECT_GT(changed, 400) << "the statistics panel in the top left";
    EXPECT_EQ(plain.at(100, 100), withStats.at(100, 100));
}

// No frame is run: opening the surface in SetUp is enough to set the screen size.
TEST_F(Surface, ScreenSizeFollowsTheSurface) {
    EXPECT_EQ(engine::Screen::width(), kWidth);
    EXPECT_EQ(engine::Screen::height(), kHeight);
}

TEST_F(Surface, QualityLevelsFillTheTableAndAntiAliasingStillDraws) {
    auto& q = renderer().quality();
    q.setLevel(0);
    EXPECT_FALSE(q.shadows());
    EXPECT_EQ(q.textureMipLimit(), 1);
    // A level past the end is clamped to the last row instead of being rejected.
    q.setLevel(99);
    EXPECT_EQ(q.level(), int(engine::QualitySettings::table().size()) - 1);
    EXPECT_GT(q.antiAliasing(), 0);
    // A sample count of 3 is not kept as given but reads back as 2.
    q.setAntiAliasing(3);
    EXPECT_EQ(q.antiAliasing(), 2);
    // SetUp opened the surface and then turned anti-aliasing off, so this frame also checks that
    // it can be switched on while the surface is in use.
    q.setAntiAliasing(4);
    makeCamera({0, 0, 1, 1});
    makeBox(Vec3(0, 0, 5), {1, 0, 0, 1});
    EXPECT_TRUE(test::near(center(frame()), 255, 0, 0));
}

// On a software rasteriser every level costs at most what it costs on a graphics card, keeps its
// name and number, and a render scale that was set still wins over the level's.
TEST(QualityTable, SoftwareRowsAreNeverDearerAndASetRenderScaleWins) {
    const auto& hardware = engine::QualitySettings::table();
    const auto& software = engine::QualitySettings::softwareTable();
    // The loop uses one index for both tables, so a difference in length has to stop the test
    // here.
    ASSERT_EQ(software.size(), hardware.size());
    for (size_t i = 0; i < software.size(); ++i) {
        EXPECT_EQ(software[i].name, hardware[i].name);
        EXPECT_LE(software[i].renderScale, hardware[i].renderScale) << i;
        EXPECT_LE(software[i].antiAliasing, hardware[i].antiAliasing) << i;
        EXPECT_LE(software[i].shadowDistance, hardware[i].shadowDistance) << i;
        EXPECT_LE(software[i].shadowResolution, hardware[i].shadowResolution) << i;
    }
    engine::QualitySettings q;
    q.setLevel(3);
    q.setSoftwareRasteriser(true);
    EXPECT_EQ(q.level(), 3);
    EXPECT_EQ(q.levelName(), "High");
    // With no render scale set, the scene scale comes from the row of the active table, while
    // renderScale() stays at 1.
    EXPECT_FLOAT_EQ(q.sceneScale(), software[3].renderScale);
    EXPECT_EQ(q.vertexLighting(), software[3].vertexLighting);
    EXPECT_FLOAT_EQ(q.renderScale(), 1) << "the player's own share is untouched";
    q.setRenderScale(0.8f);
    // The set value replaces the row's scale and is not multiplied by it: 0.8 gives exactly 0.8
    // with either table. The other values, such as the shadow resolution, go back to the hardware
    // row after the switch.
    EXPECT_FLOAT_EQ(q.sceneScale(), 0.8f);
    q.setSoftwareRasteriser(false);
    EXPECT_FLOAT_EQ(q.sceneScale(), 0.8f);
    EXPECT_EQ(q.shadowResolution(), hardware[3].shadowResolution);
}

// SDL's off-screen video driver gives a real window path (an EGL context) with no display.
TEST(WindowTest, OpensDrawsAndHandlesItsEvents) {
    // SDL reads this variable when its video part starts, so it must be set before openWindow.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    engine::Engine e;
    auto& r = e.service<engine::Renderer>();
    const std::string error = r.openWindow("render test", 200, 150, false);
    if (!error.empty()) GTEST_SKIP() << "no off-screen SDL video here: " << error;
    ASSERT_NE(r.window(), nullptr);
    EXPECT_EQ(engine::Screen::width(), 200);

    auto& cam = engine::GameObject::create("Camera").addComponent<engine::Camera>();
    cam.setClearFlags(engine::ClearFlags::SolidColor);
    cam.setBackgroundColor({0, 0, 1, 1});
    engine::MeshBuilder b;
    b.box(Vec3(0), Vec3(1));
    engine::GameObject::create("Box").addComponent<engine::MeshRenderer>(b.build(),
                                                                         engine::Material::unlit({1, 0, 0, 1}));
    engine::GameObject::find("Box")->transform().setPosition(Vec3(0, 0, 4));
    e.runFrame(0.02);
    EXPECT_EQ(r.stats().framesDrawn, 1u) << "a window draws every frame";
    const auto image = r.renderToImage();
    EXPECT_TRUE(test::near(test::RenderFixture::center(image), 255, 0, 0));

    // Events are handed straight to the window, without SDL's queue. One zeroed event is reused
    // with only the key changed; the return value tells whether the window used it, so a plain
    // letter gives false. F11 toggles, so sending it twice ends windowed again.
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_F3;
    EXPECT_TRUE(r.window()->handleEvent(&key));
    EXPECT_TRUE(r.statsVisible());
    key.key.keysym.sym = SDLK_a;
    EXPECT_FALSE(r.window()->handleEvent(&key));
    key.key.keysym.sym = SDLK_F11;
    EXPECT_TRUE(r.window()->handleEvent(&key));
    EXPECT_TRUE(r.window()->fullscreen());
    EXPECT_TRUE(engine::Screen::fullScreen());
    EXPECT_TRUE(r.window()->handleEvent(&key));
    EXPECT_FALSE(r.window()->fullscreen());

    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    // A window event carries the id of its window. The renderer's window is the one whose context
    // is current, so its id is taken from there.
    close.window.windowID = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
    EXPECT_FALSE(e.quitRequested());
    EXPECT_TRUE(r.window()->handleEvent(&close));
    EXPECT_TRUE(e.quitRequested());
    unsetenv("SDL_VIDEODRIVER");
}

TEST(WindowTest, NoDisplayGivesAClearErrorInsteadOfACrash) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);  // a video driver without OpenGL
    engine::Engine e;
    const std::string error = e.service<engine::Renderer>().openWindow("x", 100, 100, true);
    EXPECT_NE(error, "");
    // A failed open must leave the renderer without a surface, besides returning the error.
    EXPECT_FALSE(e.service<engine::Renderer>().hasSurface());
    unsetenv("SDL_VIDEODRIVER");
}

}  // namespace

namespace {

// A picture drawn by a second engine off screen in the middle of a run (the menu's pictures of
// the environments) leaves the first engine's context and everything uploaded to it in use.
TEST_F(Surface, AnotherEngineDrawingOffScreenHandsTheContextBack) {
    makeCamera({0, 0, 0, 1});
    makeBox({0, 0, 5}, {1, 0, 0, 1}, 2);
    const engine::Image before = frame();
    // The generation number identifies the context in use: it must differ while the other engine
    // draws and return to this same value afterwards.
    const uint64_t generation = engine::GraphicsContext::generation();
    // The order matters: this context is released before the other engine opens its own, and taken
    // back only after the inner scope has destroyed that engine.
    renderer().releaseCurrent();
    {
        engine::Engine other;
        auto& offScreen = other.service<engine::Renderer>();
        ASSERT_EQ(offScreen.openHeadless(64, 32), "");
        EXPECT_NE(engine::GraphicsContext::generation(), generation);
        engine::GameObject::create("Camera").addComponent<engine::Camera>();
        other.runFrame(0.02);
        EXPECT_FALSE(offScreen.renderToImage().empty());
    }
    renderer().makeCurrent();
    EXPECT_EQ(engine::GraphicsContext::generation(), generation);
    // The screen size is shared through static functions and follows the surface opened last, here
    // 64 by 32, so it is put back before the next frame.
    engine::Screen::setSize(kWidth, kHeight);
    const engine::Image after = frame();
    EXPECT_EQ(center(after), center(before));
    // Equal pictures could both be black, so the box's red is checked as well.
    EXPECT_GT(int(center(after).r), 200);
}

}  // namespace

namespace {

// The command line's level holds for the run: later choices (the device check, the settings) and
// switching tables keep it.
TEST(QualityTable, APinnedLevelHoldsThroughLaterChoices) {
    engine::QualitySettings q;
    q.pinLevel(1);
    // Once a level is pinned, setLevel is ignored: the level stays 1, not 3.
    q.setLevel(3);
    EXPECT_EQ(q.level(), 1);
    EXPECT_EQ(q.levelName(), engine::QualitySettings::table()[1].name);
    q.setSoftwareRasteriser(true);
    EXPECT_EQ(q.level(), 1);
    EXPECT_EQ(q.vertexLighting(), engine::QualitySettings::softwareTable()[1].vertexLighting);
    // A new pin replaces the old one and is clamped like an ordinary level, so 99 becomes the last
    // row and the following setLevel(0) changes nothing.
    q.pinLevel(99);
    q.setLevel(0);
    EXPECT_EQ(q.level(), int(engine::QualitySettings::softwareTable().size()) - 1);
}

}  // namespace
