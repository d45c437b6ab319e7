// Focus moved over the buttons by the keyboard: reading order, wrapping, skipping what cannot be
// pressed, staying inside the top-most canvas, pressing with Return, and the ring that shows it.
#include "engine/ui/FocusNavigator.h"

#include "engine/ui/Canvas.h"
#include "tests/ui/UiFixture.h"

namespace {

using engine::Key;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::FocusNavigator;

struct Focus : UiFixture {
    FocusNavigator& nav = engine::GameObject::create("Focus").addComponent<FocusNavigator>();
    int clicks[4] = {};

    Button& at(const char* name, Vec2 position, int id, engine::GameObject* parent = nullptr) {
        Button& b = build.button(name, (parent ? *parent : root).transform(), name, {160, 60});
        rect(b).anchoredPosition = position;
        b.onClick.addListener([this, id] { ++clicks[id]; });
        return b;
    }
    void key(Key k) {
        input.simulateKeyDown(k);
        frame();
        input.simulateKeyUp(k);
        frame();
    }
};

TEST_F(Focus, TabWalksTheButtonsInReadingOrderAndWrapsAndReturnPressesTheFocusedOne) {
    Button& lowerLeft = at("LowerLeft", {-300, -100}, 0);
    Button& top = at("Top", {0, 200}, 1);
    Button& lowerRight = at("LowerRight", {300, -100}, 2);
    Button& disabled = at("Disabled", {0, 0}, 3);
    disabled.setInteractable(false);
    frame();
    EXPECT_FALSE(nav.ringShown());
    key(Key::Tab);
    EXPECT_EQ(nav.focused(), &top);
    EXPECT_TRUE(nav.ringShown());
    key(Key::Tab);
    EXPECT_EQ(nav.focused(), &lowerLeft);
    key(Key::DownArrow);
    EXPECT_EQ(nav.focused(), &lowerRight);
    key(Key::Tab);
    EXPECT_EQ(nav.focused(), &top);  // round again, past the disabled one
    key(Key::UpArrow);
    EXPECT_EQ(nav.focused(), &lowerRight);
    key(Key::Return);
    EXPECT_EQ(clicks[2], 1);
    EXPECT_EQ(clicks[3], 0);
}

TEST_F(Focus, APopUpOnAHigherCanvasKeepsTheFocusAndThePointerHidesTheRing) {
    at("Behind", {0, 0}, 0);
    engine::GameObject& popup = build.canvas("Popup", 10);
    Button& yes = at("Yes", {-100, 0}, 1, &popup);
    Button& no = at("No", {100, 0}, 2, &popup);
    frame();
    key(Key::Tab);
    EXPECT_EQ(nav.focused(), &yes);
    key(Key::Tab);
    EXPECT_EQ(nav.focused(), &no);
    key(Key::Space);
    EXPECT_EQ(clicks[2], 1);
    EXPECT_EQ(clicks[0], 0);
    popup.setActive(false);
    frame();
    EXPECT_EQ(nav.focused(), nullptr);  // its button went with the pop-up
    tap({10, 10});
    key(Key::Return);
    EXPECT_EQ(clicks[0], 0);  // nothing focused, nothing pressed
    EXPECT_FALSE(nav.ringShown());
}

}  // namespace
