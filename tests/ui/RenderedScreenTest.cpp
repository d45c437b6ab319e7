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

using namespace engine;
using namespace engine::ui;

namespace {

RectTransform& at(Component& c, Vec2 anchor, Vec2 position) {
    RectTransform& r = UiBuilder::rect(c.gameObject());
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = position;
    return r;
}

// A screen with every kind of widget, laid out the way the game's menus are.
struct Showcase {
    Text* coins = nullptr;
    Button* play = nullptr;

    explicit Showcase(UiBuilder& b) {
        const Theme& theme = b.theme();
        GameObject& canvas = b.canvas("Canvas");
        Transform& root = canvas.transform();
        ui::Image& backdrop = b.image("Backdrop", root, Vec2(0), theme.colors.background);
        UiBuilder::rect(backdrop.gameObject()).stretchToParent();
        backdrop.bottomColor = Color{0.03f, 0.04f, 0.07f, 1};

        ui::Image& topBar = b.panel("TopBar", root, {1240, 96});
        at(topBar, {0.5f, 1}, {0, -64});
        Text& title = b.text("Title", topBar.transform(), "<b>BIKE</b> STUNT <color=#ff8a1f>RACING</color>", theme.fontSizes.heading, {600, 80});
        at(title, {0, 0.5f}, {330, 0});
        title.alignment = TextAlign::MiddleLeft;
        GameObject& wallet = b.node("Wallet", topBar.transform(), {420, 70});
        at(*wallet.getComponent<RectTransform>(), {1, 0.5f}, {-230, 0});
        auto& row = wallet.addComponent<HorizontalLayoutGroup>();
        row.spacing = 10;
        row.childAlignment = TextAlign::MiddleRight;
        b.icon("CoinIcon", wallet.transform(), Icon::Coin, 52);
        coins = &b.text("CoinText", wallet.transform(), "100", theme.fontSizes.body, {110, 60});
        coins->bold = true;
        b.icon("GemIcon", wallet.transform(), Icon::Gem, 52);
        Text& gems = b.text("GemText", wallet.transform(), "25", theme.fontSizes.body, {80, 60});
        gems.bold = true;

        ui::Image& card = b.panel("MissionPanel", root, {520, 430});
        at(card, {0, 0.5f}, {310, 20});
        Text& header = b.text("Header", card.transform(), "Dalby Forest", theme.fontSizes.heading, {480, 60});
        at(header, {0.5f, 1}, {0, -40});
        header.bold = true;
        ScrollRect& list = b.scrollList("Missions", card.transform(), {480, 296}, 10);
        at(list, {0.5f, 0.5f}, {0, -6});
        for (int i = 0; i < 8; ++i) {
            Button& rowButton = b.button("Mission" + std::to_string(i), list.content->transform(), "", {440, 72}, ButtonStyle::Secondary);
            Text& label = b.text("Label", rowButton.transform(), "Mission " + std::to_string(i + 1), theme.fontSizes.body, {200, 60});
            at(label, {0, 0.5f}, {124, 0});
            label.alignment = TextAlign::MiddleLeft;
            for (int s = 0; s < 3; ++s) {
                ui::Image& star = b.icon("Star", rowButton.transform(), Icon::Star, 40,
                                     s < 3 - i % 4 ? Color{1, 1, 1, 1} : Color{0.3f, 0.33f, 0.4f, 1});
                at(star, {1, 0.5f}, {-150 + 44.0f * float(s), 0});
            }
            if (i >= 5) {
                b.icon("Lock", rowButton.transform(), Icon::Lock, 38, theme.colors.textDim);
                rowButton.setInteractable(false);
            }
        }
        ui::Image& progress = b.image("Progress", card.transform(), {440, 16}, theme.colors.panelLight);
        at(progress, {0.5f, 0}, {0, 30});
        progress.cornerRadius = 8;
        ui::Image& fill = b.image("Fill", progress.transform(), {440, 16}, theme.colors.success);
        fill.cornerRadius = 8;
        fill.filled = true;
        fill.setFillAmount(0.625f);

        ui::Image& side = b.panel("SettingsPanel", root, {560, 400});
        at(side, {1, 0.5f}, {-330, 20});
        Text& volume = b.text("VolumeLabel", side.transform(), "Music volume", theme.fontSizes.small, {480, 40});
        at(volume, {0.5f, 1}, {0, -40});
        volume.alignment = TextAlign::MiddleLeft;
        volume.color = theme.colors.textDim;
        Slider& slider = b.slider("Volume", side.transform(), {460, 16});
        at(slider, {0.5f, 1}, {0, -90});
        slider.setValue(0.7f);
        ui::Image& ring = b.image("Ring", side.transform(), {150, 150}, theme.colors.panelLight);
        ring.cornerRadius = 75;
        at(ring, {0, 0.5f}, {120, -50});
        ui::Image& arc = b.image("Arc", ring.transform(), {150, 150}, theme.colors.accent);
        arc.cornerRadius = 75;
        arc.filled = true;
        arc.fillMethod = FillMethod::Radial360;
        arc.fillOrigin = 2;
        arc.setFillAmount(0.72f);
        ui::Image& hole = b.image("Hole", ring.transform(), {112, 112}, Color{theme.colors.panel.r, theme.colors.panel.g, theme.colors.panel.b, 1});
        hole.cornerRadius = 56;
        b.text("Percent", ring.transform(), "72%", theme.fontSizes.body, {120, 50}).bold = true;
        Text& rich = b.text("Rich", side.transform(), "Best: <b>1<sup>st</sup></b> in <color=#45d6ff>1:42.5</color>", theme.fontSizes.body, {300, 90});
        at(rich, {1, 0.5f}, {-170, -40});
        Button& locked = b.button("Locked", side.transform(), "Locked", {220, 70}, ButtonStyle::Secondary, Icon::Lock);
        at(locked, {1, 0}, {-140, 60});
        locked.setInteractable(false);
        Button& nitro = b.button("Nitro", side.transform(), "", {70, 70}, ButtonStyle::Danger, Icon::Nitro);
        at(nitro, {0, 0}, {120, 60});

        GameObject& tools = b.node("Tools", root, {760, 90});
        at(*tools.getComponent<RectTransform>(), {0.5f, 0}, {-150, 70});
        auto& toolRow = tools.addComponent<HorizontalLayoutGroup>();
        toolRow.spacing = 14;
        for (Icon icon : {Icon::Home, Icon::Settings, Icon::Restart, Icon::Pause, Icon::Camera, Icon::ArrowLeft, Icon::ArrowRight, Icon::Flag})
            b.button("Tool", tools.transform(), "", {80, 80}, ButtonStyle::Secondary, icon);
        play = &b.button("PlayButton", root, "PLAY", {300, 100}, ButtonStyle::Primary, Icon::Play);
        at(*play, {1, 0}, {-190, 80});
        play->onClick.addListener([this] { coins->setText("120"); });

        FloatingJoystick& stick = b.joystick("Stick", root, {400, 300}, 180);
        at(stick, {0.5f, 0.5f}, {0, -120});
    }
};

struct RenderedScreen : ::testing::Test {
    Engine engine;
    Renderer& renderer = engine.service<Renderer>();
    void SetUp() override {
        const std::string error = renderer.openHeadless(1280, 720);
        ASSERT_EQ(error, "");
    }
};

Rgba8 pixelAt(const engine::Image& image, Vec2 screen) {
    // Screen points are from the bottom; image rows from the top.
    return image.at(int(screen.x), image.height() - 1 - int(screen.y));
}

TEST_F(RenderedScreen, ScriptClicksChecksAndTakesAScreenshot) {
    UiSystem& ui = engine.service<UiSystem>();
    UiBuilder builder;
    Showcase screen(builder);
    const std::string shot = std::string(BIKESTUNT_BINARY_DIR) + "/ui-showcase.png";
    std::remove(shot.c_str());
    ScenarioRunner runner(engine);
    runner.addCommand("screenshot", [&](const std::vector<std::string>& a) {
        return a.size() == 1 ? renderer.captureScreenshot(a[0]) : std::string("takes a file name");
    });
    // Hold the stick so the screenshot shows it.
    ASSERT_TRUE(runner.loadText("frames 2\nexpect text CoinText \"100\"\nclick PlayButton\nexpect text CoinText \"120\"\n"
                                "touch down 560 220 3\ntouch move 600 250 3\nscreenshot \"" + shot + "\"\ntouch up 600 250 3\n",
                                "showcase.txt"));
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
            bright += p.r > 240 && p.g > 240 && p.b > 240;
        }
    EXPECT_GT(bright, 200);
}

}  // namespace
