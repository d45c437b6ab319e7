/*
 * Drives buttons, panels, sliders, a scroll list and a joystick with simulated touches and checks
 * which callbacks fire and what state is left. A typical test builds widgets under the fixture's
 * root, sends a touch through input or tap(), runs frame() and only then reads the result. Points
 * are in screen pixels with y growing upward, and a widget left at its default position is centred
 * on (640, 360). Some checks call setters or a static function directly, to test value rules apart
 * from any touch.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Tallies what one button reports. The listeners keep a pointer to this object, so it has to stay
// at the same address, and alive, for as long as the watched button can raise events.
struct Counts {
    int clicks = 0, presses = 0, releases = 0;
    void watch(Button& b) {
        b.onClick.addListener([this] { ++clicks; });
        b.onPress.addListener([this] { ++presses; });
        b.onRelease.addListener([this] { ++releases; });
    }
};

TEST_F(UiFixture, TopMostButtonTakesTheClick) {
    Button& back = build.button("Back", root.transform(), "Back", {300, 100});
    Button& front = build.button("Front", root.transform(), "Front", {100, 100});
    // The shift puts Front at x 690 to 790 while Back covers 490 to 790. So x 740 is inside both
    // and x 520 only inside Back.
    rect(front).anchoredPosition = {100, 0};
    Counts b, f;
    b.watch(back);
    f.watch(front);
    tap({740, 360});  // inside both: the later sibling is drawn on top
    EXPECT_EQ(f.clicks, 1);
    EXPECT_EQ(f.presses, 1);
    EXPECT_EQ(f.releases, 1);
    EXPECT_EQ(b.clicks, 0);
    tap({520, 360});  // only the back one
    EXPECT_EQ(b.clicks, 1);
    tap({100, 100});  // nothing
    EXPECT_EQ(b.clicks + f.clicks, 2);
}

TEST_F(UiFixture, PanelOnTopBlocksButtonsBehindIt) {
    Button& button = build.button("Play", root.transform(), "Play", {200, 80});
    // The panel has no listeners and covers the 200 by 80 button completely, so the press has to
    // stop at it even though nothing there reacts.
    build.panel("Popup", root.transform(), {400, 300});
    Counts c;
    c.watch(button);
    tap({640, 360});
    EXPECT_EQ(c.presses, 0);
    EXPECT_EQ(c.clicks, 0);
}

TEST_F(UiFixture, ButtonThatIsNotInteractableIgnoresClicksAndStillBlocks) {
    Button& behind = build.button("Behind", root.transform(), "", {400, 200});
    Button& locked = build.button("Locked", root.transform(), "Locked", {200, 80});
    Counts b, l;
    b.watch(behind);
    l.watch(locked);
    locked.setInteractable(false);
    // No frame runs in between, so setInteractable has to change the tint at once.
    EXPECT_EQ(locked.targetGraphic->tint(), locked.disabledTint);
    tap({640, 360});
    EXPECT_EQ(l.clicks + l.presses + l.releases, 0);
    EXPECT_EQ(b.clicks, 0);
    // A click made from code has to respect the lock just as a finger does.
    locked.click();
    EXPECT_EQ(l.clicks, 0);
    locked.setInteractable(true);
    EXPECT_EQ(locked.targetGraphic->tint(), locked.normalTint);
    tap({640, 360});
    EXPECT_EQ(l.clicks, 1);
}

TEST_F(UiFixture, ReleasingAwayFromTheButtonIsNoClick) {
    Button& button = build.button("Go", root.transform(), "Go", {200, 80});
    Counts c;
    c.watch(button);
    input.simulateTouchBegin(0, {640, 360});
    frame();
    EXPECT_TRUE(button.pressed());
    EXPECT_EQ(button.targetGraphic->tint(), button.pressedTint);
    // The button covers x 540 to 740 and y 320 to 400, so the finger is now well outside it.
    input.simulateTouchMove(0, {900, 600});
    frame();
    input.simulateTouchEnd(0, {900, 600});
    frame();
    EXPECT_EQ(c.presses, 1);
    // The button that took the press still hears the release, wherever the finger is lifted.
    // Without that it would stay pressed.
    EXPECT_EQ(c.releases, 1);
    EXPECT_EQ(c.clicks, 0);
    EXPECT_FALSE(button.pressed());
}

TEST_F(UiFixture, TwoFingersHoldTwoButtonsAtOnce) {
    Button& left = build.button("Left", root.transform(), "", {100, 100});
    Button& right = build.button("Right", root.transform(), "", {100, 100});
    rect(left).anchoredPosition = {-300, 0};
    rect(right).anchoredPosition = {300, 0};
    // Each finger id keeps its own pressed button, so lifting finger 1 later must leave finger 0's
    // button held.
    input.simulateTouchBegin(0, {340, 360});
    input.simulateTouchBegin(1, {940, 360});
    frame();
    EXPECT_TRUE(left.pressed());
    EXPECT_TRUE(right.pressed());
    input.simulateTouchEnd(1, {940, 360});
    frame();
    EXPECT_TRUE(left.pressed());
    EXPECT_FALSE(right.pressed());
}

TEST_F(UiFixture, SliderKeepsItsValueInRange) {
    Slider& s = build.slider("Volume", root.transform(), {400, 20});
    s.setRange(0, 10);
    int changes = 0;
    s.onValueChanged.addListener([&](float) { ++changes; });
    struct Case {
        float set, expected;
    };
    // The cases share one slider, so their order matters to the count below. NaN raises no change
    // only because -3 has just left the value at 0.
    for (const Case& c : {Case{5, 5}, Case{12, 10}, Case{-3, 0}, Case{std::nanf(""), 0}}) {
        s.setValue(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.expected) << c.set;
    }
    EXPECT_EQ(changes, 3);  // 5, 10, 0; NaN to 0 changes nothing
    s.wholeNumbers = true;
    s.setValue(3.6f);
    EXPECT_FLOAT_EQ(s.value(), 4);
    // The fill follows the rounded value: 3.6 becomes 4, and 4 of the range 0 to 10 is 0.4.
    EXPECT_FLOAT_EQ(s.fillRect->anchorMax.x, 0.4f);
    s.setRange(5, 1);  // reversed bounds are put in order, the value follows
    EXPECT_FLOAT_EQ(s.minValue(), 1);
    // 4 lies inside the reordered range 1 to 5, so it is kept and not clamped.
    EXPECT_FLOAT_EQ(s.value(), 4);
}

TEST_F(UiFixture, SliderFollowsTheFinger) {
    Slider& s = build.slider("Bar", root.transform(), {400, 20});
    frame();
    // The bar covers x 440 to 840, so x 540 gives 100 / 400 = 0.25.
    input.simulateTouchBegin(0, {540, 360});  // a quarter along
    frame();
    EXPECT_NEAR(s.value(), 0.25f, 1e-4);
    // The finger leaves the bar, but the drag still belongs to the slider that took the press, and
    // the value stops at the maximum.
    input.simulateTouchMove(0, {2000, 360});
    frame();
    EXPECT_FLOAT_EQ(s.value(), 1);
}

// A list 400 high holding ten rows of 100, so the content is 1000 high and 600 of it can be
// scrolled. Rows are stored from top to bottom, and the constructor ends with a frame so that
// tests start from a finished layout.
struct ScrollFixture : UiFixture {
    ScrollRect* scroll = nullptr;
    std::vector<Button*> rows;
    ScrollFixture() {
        scroll = &build.scrollList("List", root.transform(), {400, 400}, 0);
        // Relies on scrollList putting a layout group on the content. Its padding is cleared so
        // that the rows add up to exactly 1000.
        auto& group = *scroll->content->getComponent<LayoutGroup>();
        group.padding = {};
        for (int i = 0; i < 10; ++i)
            rows.push_back(&build.button("Row" + std::to_string(i), scroll->content->transform(), "", {400, 100}));
        frame();
    }
};

TEST_F(ScrollFixture, NormalisedPositionMapsTheRange) {
    EXPECT_FLOAT_EQ(scroll->content->rect().height(), 1000);
    EXPECT_FLOAT_EQ(scroll->scrollRange(), 600);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
    scroll->setVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, 600);
    // Position 1 is the top and 0 the bottom, so the offset is (1 - 0.4) * 600 = 360.
    scroll->setVerticalNormalizedPosition(0.4f);
    EXPECT_NEAR(scroll->content->anchoredPosition.y, 360, 1e-3);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.4f, 1e-5);
    scroll->setVerticalNormalizedPosition(7);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollFixture, DragScrollsGlidesOnAndCancelsTheRowClick) {
    Counts c;
    c.watch(*rows[1]);
    // The viewport's top is at y 560 and row 1 covers 360 to 460, so this is its middle.
    input.simulateTouchBegin(0, {640, 410});  // on row 1
    frame();
    for (int i = 1; i <= 5; ++i) {
        input.simulateTouchMove(0, {640, 410 + 30.0f * float(i)});
        frame();
    }
    const float afterDrag = scroll->content->anchoredPosition.y;
    // Five moves of 30 make 150, so none of the travel may be lost before scrolling starts.
    EXPECT_NEAR(afterDrag, 150, 1e-3);  // the content follows the finger exactly
    input.simulateTouchEnd(0, {640, 560});
    frame();
    // The row moves along under the finger, so its rectangle still contains the point of release.
    // It is the drag that has to cancel the click, while the release is still reported.
    EXPECT_EQ(c.clicks, 0);
    EXPECT_EQ(c.releases, 1);
    EXPECT_GT(scroll->velocity(), 0);
    frames(10);
    EXPECT_GT(scroll->content->anchoredPosition.y, afterDrag);  // inertia
    // Switching inertia off during the glide has to stop the content where it is.
    scroll->setInertia(false);
    const float stopped = scroll->content->anchoredPosition.y;
    frames(5);
    EXPECT_FLOAT_EQ(scroll->content->anchoredPosition.y, stopped);
}

TEST_F(ScrollFixture, RowsCutAwayByTheViewportCannotBeClicked) {
    Counts last;
    last.watch(*rows[9]);
    const Vec2 p = rect(*rows[9]).screenCenter();  // below the viewport
    // The viewport's bottom edge is at 360 - 200 = 160, while the row's middle starts at 560 - 950
    // = -390.
    EXPECT_LT(p.y, 160);
    tap(p);
    EXPECT_EQ(last.presses, 0);
    scroll->setVerticalNormalizedPosition(0);
    frame();
    // Scrolling by 600 brings the row's middle to y 210, inside the viewport, so the same row now
    // takes the tap.
    tap(rect(*rows[9]).screenCenter());
    EXPECT_EQ(last.clicks, 1);
}

TEST(JoystickValue, CentreEdgesAndBeyond) {
    struct Case {
        Vec2 offset, expected;
    };
    const float d = std::sqrt(0.5f);
    // The offset is divided by the reach of 50 and its length is capped at 1. So (-3, 4) gives
    // (-0.06, 0.08), while (100, 100) keeps its direction and shrinks to (d, d).
    const Case cases[] = {
        {{0, 0}, {0, 0}},    {{50, 0}, {1, 0}},    {{-50, 0}, {-1, 0}},        {{0, 25}, {0, 0.5f}},
        {{0, -80}, {0, -1}}, {{100, 100}, {d, d}}, {{-3, 4}, {-0.06f, 0.08f}},
    };
    for (const Case& c : cases) {
        const Vec2 v = FloatingJoystick::valueFor(c.offset, 50, 0);
        EXPECT_NEAR(v.x, c.expected.x, 1e-5) << c.offset.x << "," << c.offset.y;
        EXPECT_NEAR(v.y, c.expected.y, 1e-5) << c.offset.x << "," << c.offset.y;
    }
    // A length of 5 out of 50 is 0.1, inside the dead zone of 0.2, so the result is exactly zero.
    EXPECT_EQ(FloatingJoystick::valueFor({3, 4}, 50, 0.2f), Vec2(0));
    // A reach of zero gives zero instead of a division by zero.
    EXPECT_EQ(FloatingJoystick::valueFor({10, 0}, 0, 0), Vec2(0));
}

TEST_F(UiFixture, JoystickAppearsWherePressedAndFollowsTheFinger) {
    FloatingJoystick& stick = build.joystick("Stick", root.transform(), {600, 400}, 200);
    rect(stick).anchoredPosition = {-300, 0};  // left half: x 40..640
    GameObject& ring = stick.background->gameObject();
    frame();
    EXPECT_FALSE(ring.activeSelf());
    input.simulateTouchBegin(2, {200, 300});
    frame();
    EXPECT_TRUE(ring.activeSelf());
    // The stick centres itself where the finger lands, so the press alone gives no direction.
    EXPECT_EQ(stick.direction(), Vec2(0));
    frame();
    EXPECT_NEAR(stick.background->screenCenter().x, 200, 1e-3);
    EXPECT_NEAR(stick.background->screenCenter().y, 300, 1e-3);
    // The reach is 100, half the size of 200 given to the builder, so 50 pixels read as 0.5.
    input.simulateTouchMove(2, {250, 300});  // half the reach to the right
    frame();
    EXPECT_NEAR(stick.horizontal(), 0.5f, 1e-5);
    EXPECT_NEAR(stick.vertical(), 0, 1e-5);
    // 200 pixels down is twice the reach, so the value is held at -1.
    input.simulateTouchMove(2, {200, 100});  // far down
    frame();
    EXPECT_NEAR(stick.vertical(), -1, 1e-5);
    input.simulateTouchEnd(2, {200, 100});
    frame();
    EXPECT_EQ(stick.direction(), Vec2(0));
    EXPECT_FALSE(ring.activeSelf());
}

}  // namespace

namespace {

// The game puts its own handler beside a button (the on-screen pedal): both hear the finger.
struct HoldWatcher : Component, PointerHandler {
    int down = 0, up = 0, clicks = 0;
    // The watcher on root answers true as well, so its zero counts show that the nearer object
    // won, not that root's watcher refused the press.
    bool takesPress() const override { return true; }
    void onPointerDown(const PointerEvent&) override { ++down; }
    void onPointerUp(const PointerEvent&) override { ++up; }
    void onPointerClick(const PointerEvent&) override { ++clicks; }
};

TEST_F(UiFixture, EveryHandlerOnThePressedObjectHearsTheFinger) {
    Button& pedal = build.button("Forward", root.transform(), "", {200, 200});
    auto& watcher = pedal.gameObject().addComponent<HoldWatcher>();
    auto& parentWatcher = root.addComponent<HoldWatcher>();  // farther up: the pedal's object wins
    Counts c;
    c.watch(pedal);
    input.simulateTouchBegin(0, {640, 360});
    frame();
    EXPECT_EQ(watcher.down, 1);
    EXPECT_EQ(c.presses, 1);
    EXPECT_TRUE(pedal.pressed());
    input.simulateTouchEnd(0, {640, 360});
    frame();
    EXPECT_EQ(watcher.up, 1);
    EXPECT_EQ(watcher.clicks, 1);
    EXPECT_EQ(c.releases, 1);
    EXPECT_EQ(c.clicks, 1);
    EXPECT_EQ(parentWatcher.down + parentWatcher.up + parentWatcher.clicks, 0);
}

}  // namespace
