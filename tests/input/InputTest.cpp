/*
 * Checks how key, stick, touch and mouse events become the state that the game reads each frame.
 * The simulate calls and SDL's events wait in a queue until the next frame, whereas applyKey,
 * setControllerStick and the axis overrides act at once, so some tests read the result without
 * running a frame. A key's down and up edges last for one frame, and an ended touch stays listed
 * for one frame before it goes. Each test has its own engine, so no held key or finger carries
 * over.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

using namespace engine;

namespace {

// `input` is taken from `engine`, so the order of these two members matters.
struct InputFixture : ::testing::Test {
    Engine engine;
    Input& input = engine.service<Input>();
    void frame() { engine.runFrame(1.0 / 60.0); }
};

TEST_F(InputFixture, KeyEdgesLastExactlyOneFrame) {
    input.simulateKeyDown(Key::Space);
    frame();
    EXPECT_TRUE(input.getKey(Key::Space));
    EXPECT_TRUE(input.getKeyDown(Key::Space));
    EXPECT_FALSE(input.getKeyUp(Key::Space));
    // The second frame brings no new event: the key is still held, but its down edge is gone.
    frame();
    EXPECT_TRUE(input.getKey(Key::Space));
    EXPECT_FALSE(input.getKeyDown(Key::Space));
    input.simulateKeyUp(Key::Space);
    frame();
    EXPECT_FALSE(input.getKey(Key::Space));
    EXPECT_TRUE(input.getKeyUp(Key::Space));
    frame();
    EXPECT_FALSE(input.getKeyUp(Key::Space));
}

TEST_F(InputFixture, PressAndReleaseInOneFrameStillReportsBothEdges) {
    input.simulateKeyDown(Key::B);
    // Both events fall into one frame. The key ends up not held, yet both edges are kept, so a
    // press shorter than a frame is not lost.
    input.simulateKeyUp(Key::B);
    frame();
    EXPECT_TRUE(input.getKeyDown(Key::B));
    EXPECT_TRUE(input.getKeyUp(Key::B));
    EXPECT_FALSE(input.getKey(Key::B));
}

TEST_F(InputFixture, ControllerAndKeyboardHoldingOneKeyReleaseOnlyWhenBothLetGo) {
    input.applyKey(Key::Space, true, Input::Source::Keyboard);
    input.applyKey(Key::Space, true, Input::Source::Controller);
    // Each source holds the key for itself. The keyboard letting go leaves the controller's hold,
    // so there is no up edge until that ends too.
    input.applyKey(Key::Space, false, Input::Source::Keyboard);
    EXPECT_TRUE(input.getKey(Key::Space));
    EXPECT_FALSE(input.getKeyUp(Key::Space));
    input.applyKey(Key::Space, false, Input::Source::Controller);
    EXPECT_TRUE(input.getKeyUp(Key::Space));
}

TEST_F(InputFixture, NamedAxesFromKeys) {
    struct Case {
        std::vector<Key> keys;
        float horizontal, vertical;
    };
    // Letters and arrows feed the same axes, and opposite keys cancel even across the two sets: S
    // with UpArrow gives 0.
    const Case cases[] = {
        {{}, 0, 0},
        {{Key::D}, 1, 0},
        {{Key::LeftArrow}, -1, 0},
        {{Key::A, Key::D}, 0, 0},
        {{Key::W, Key::RightArrow}, 1, 1},
        {{Key::DownArrow}, 0, -1},
        {{Key::S, Key::UpArrow}, 0, 0},
    };
    for (const Case& c : cases) {
        for (Key k : c.keys) input.simulateKeyDown(k);
        frame();
        EXPECT_EQ(input.getAxisRaw("Horizontal"), c.horizontal);
        EXPECT_EQ(input.getAxisRaw("Vertical"), c.vertical);
        // The keys are let go and a frame run, so that the next case starts with none held.
        for (Key k : c.keys) input.simulateKeyUp(k);
        frame();
    }
    // An unknown axis name reads as 0.
    EXPECT_EQ(input.getAxisRaw("NoSuchAxis"), 0);
}

TEST_F(InputFixture, StickFillsInWhereNoKeyIsHeldAndIgnoresItsDeadZone) {
    // 0.1 lies inside the dead zone and reads as 0, while -0.6 passes through unscaled.
    input.setControllerStick(0.1f, -0.6f);
    EXPECT_EQ(input.getAxisRaw("Horizontal"), 0);
    EXPECT_FLOAT_EQ(input.getAxisRaw("Vertical"), -0.6f);
    input.applyKey(Key::W, true);
    // A held key takes the axis over and is not added to the stick: the result is 1, not 0.4.
    EXPECT_EQ(input.getAxisRaw("Vertical"), 1);
}

TEST_F(InputFixture, EasedAxisMovesAtThreeUnitsASecond) {
    input.simulateKeyDown(Key::D);
    engine.runFrame(0.1);
    // 3 units a second for 0.1 s make 0.3. The next 0.5 s would add 1.5, but the axis stops at 1.
    EXPECT_NEAR(input.getAxis("Horizontal"), 0.3f, 1e-5);
    engine.runFrame(0.5);
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 1);
    input.simulateKeyUp(Key::D);
    input.simulateKeyDown(Key::A);
    engine.runFrame(0.1);
    // The value drops from 1 to 0 before easing the other way. Easing down from 1 would give 0.7
    // here.
    EXPECT_NEAR(input.getAxis("Horizontal"), -0.3f, 1e-5);  // reversal starts from zero
}

TEST_F(InputFixture, TouchPhasesAcrossFrames) {
    input.simulateTouchBegin(0, {100, 200});
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.getTouch(0).position, Vec2(100, 200));
    frame();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);
    input.simulateTouchMove(0, {130, 190});
    frame();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Moved);
    // The finger went from (100, 200) to (130, 190). The mouse axes report a tenth of that
    // movement, 3 and -1.
    EXPECT_EQ(input.getTouch(0).deltaPosition, Vec2(30, -10));
    EXPECT_FLOAT_EQ(input.getAxisRaw("Mouse X"), 3.0f);
    EXPECT_FLOAT_EQ(input.getAxisRaw("Mouse Y"), -1.0f);
    input.simulateTouchEnd(0, {150, 190});
    frame();
    // The ended touch is still listed for this frame, with the position where it lifted, so that a
    // reader can see the end of a swipe.
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.getTouch(0).position, Vec2(150, 190));
    frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputFixture, TapWithinOneFrameReportsBeganThenEnded) {
    input.simulateTouchBegin(0, {10, 10});
    // Unlike a key's two edges, a touch has one phase per frame. The end is therefore held back to
    // the next frame, and the tap is seen to begin before it ends.
    input.simulateTouchEnd(0, {12, 10});
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(input.getTouch(0).position, Vec2(12, 10));
    frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputFixture, SeveralFingersAreTrackedApart) {
    input.simulateTouchBegin(0, {10, 10});
    // The index passed to getTouch is a place in the list and not the finger's id: finger 3 is at
    // index 1 here.
    input.simulateTouchBegin(3, {500, 10});
    frame();
    ASSERT_EQ(input.touchCount(), 2);
    input.simulateTouchEnd(3, {520, 10});
    input.simulateTouchMove(0, {20, 10});
    frame();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Ended);
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    // With finger 3 gone, finger 0 is the one left and keeps its id.
    EXPECT_EQ(input.getTouch(0).fingerId, 0);
}

TEST_F(InputFixture, OverrideHoldsAnAxisUntilCleared) {
    // The override wins over the held key and is not eased, so both reads give 0.25 at once.
    // Clearing it brings back the key, which is still held, with no frame between.
    input.setAxisOverride("Horizontal", 0.25f);
    input.simulateKeyDown(Key::A);
    frame();
    EXPECT_FLOAT_EQ(input.getAxisRaw("Horizontal"), 0.25f);
    EXPECT_FLOAT_EQ(input.getAxis("Horizontal"), 0.25f);
    input.clearAxisOverride("Horizontal");
    EXPECT_EQ(input.getAxisRaw("Horizontal"), -1);
}

TEST_F(InputFixture, AccelerationIsZeroUntilADeviceReportsIt) {
    EXPECT_EQ(input.acceleration(), Vec3(0));
    input.simulateAcceleration({0.5f, -1, 0});
    frame();
    EXPECT_EQ(input.acceleration(), Vec3(0.5f, -1, 0));
}

TEST_F(InputFixture, LastDeviceFollowsPressesNotMotionOrReleases) {
    // No device is reported before the first press.
    EXPECT_EQ(input.lastDevice(), InputDevice::None);
    input.simulateKeyDown(Key::W);
    frame();
    EXPECT_EQ(input.lastDevice(), InputDevice::Keyboard);
    input.simulateTouchBegin(0, {40, 40});
    frame();
    EXPECT_EQ(input.lastDevice(), InputDevice::Pointer);
    // The key still held, let go, and a nudged mouse leave the pointer the last device.
    input.simulateKeyUp(Key::W);
    input.simulateTouchMove(0, {60, 40});
    input.simulateMouseMove({300, 200});
    frame();
    EXPECT_EQ(input.lastDevice(), InputDevice::Pointer);
    // The source decides the device: Space counts as the controller here although it is a key.
    input.applyKey(Key::Space, true, Input::Source::Controller);
    EXPECT_EQ(input.lastDevice(), InputDevice::Controller);
    // Within one frame a finger lifts and a key goes down. The lift is no press, so the keyboard
    // becomes the last device.
    input.simulateTouchEnd(0, {60, 40});
    input.simulateKeyDown(Key::LeftArrow);
    frame();
    EXPECT_EQ(input.lastDevice(), InputDevice::Keyboard);
    // A stick resting in its dead zone is not a use of the controller; one pushed past it is.
    input.setControllerStick(0.1f, -0.15f);
    EXPECT_EQ(input.lastDevice(), InputDevice::Keyboard);
    input.setControllerStick(0, -0.6f);
    EXPECT_EQ(input.lastDevice(), InputDevice::Controller);
}

// Names are matched without regard to case, "Up" is accepted for UpArrow and a digit means the key
// in the number row. An unknown or empty name gives no value instead of some default key.
TEST(KeyNames, ParseScriptNames) {
    EXPECT_EQ(keyFromName("space"), Key::Space);
    EXPECT_EQ(keyFromName("Up"), Key::UpArrow);
    EXPECT_EQ(keyFromName("LeftShift"), Key::LeftShift);
    EXPECT_EQ(keyFromName("7"), Key::Alpha7);
    EXPECT_EQ(keyFromName("f11"), Key::F11);
    EXPECT_FALSE(keyFromName("Hyper").has_value());
    EXPECT_FALSE(keyFromName("").has_value());
    EXPECT_EQ(keyName(Key::B), "B");
}

}  // namespace

// The real device path: SDL events pushed into SDL's queue, read by the input service at the
// start of the next frame. The mouse's left button is finger 0, so a drag with the mouse is a swipe.
namespace {

// Feeds the same service through SDL's own queue. SDL counts y from the top and the service from
// the bottom, so the expected heights are 720 minus the event's y.
struct SdlMouse : InputFixture {
    void SetUp() override {
        Screen::setSize(1280, 720);
        // Where SDL cannot start, skipping in SetUp also keeps the test's body from running.
        if (!input.enableSdl()) GTEST_SKIP() << "SDL input cannot start here";
    }
    // SDL_PushEvent copies the event into the queue, so a local one will do.
    static void button(bool down, int x, int y) {
        SDL_Event e{};
        e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }
    // The relative movement is given separately, because a pushed event does not have it worked
    // out from the positions.
    static void motion(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        SDL_PushEvent(&e);
    }
};

TEST_F(SdlMouse, LeftButtonDragIsTouchZeroWithItsPhases) {
    motion(100, 600, 5, 0);  // hovering: pointer movement, no touch
    frame();
    EXPECT_EQ(input.touchCount(), 0);
    // 720 - 600 = 120. The 5 pixels of movement give 0.5 on the mouse axis, a tenth, even with no
    // button down.
    EXPECT_EQ(input.mousePosition(), Vec2(100, 120));
    EXPECT_FLOAT_EQ(input.getAxisRaw("Mouse X"), 0.5f);

    button(true, 100, 600);
    frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).fingerId, 0);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.getTouch(0).position, Vec2(100, 120));  // y from the bottom
    frame();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Stationary);
    motion(300, 560, 200, -40);
    frame();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Moved);
    // The event's y falls by 40, which is 40 upwards when counted from the bottom, so both the
    // delta and the axis are positive.
    EXPECT_EQ(input.getTouch(0).deltaPosition, Vec2(200, 40));
    EXPECT_FLOAT_EQ(input.getAxisRaw("Mouse Y"), 4.0f);
    button(false, 320, 560);
    frame();
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    // The release has its own position, 20 pixels further on than the last movement, and the touch
    // ends there.
    EXPECT_EQ(input.getTouch(0).position, Vec2(320, 160));
    frame();
    EXPECT_EQ(input.touchCount(), 0);

    SDL_Event right{};  // other buttons are not touches
    right.type = SDL_MOUSEBUTTONDOWN;
    right.button.button = SDL_BUTTON_RIGHT;
    SDL_PushEvent(&right);
    frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(SdlMouse, KeyEventsReachTheKeyEdges) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // The key is recognised by its scancode, the place on the keyboard; no other key field is
    // filled in.
    e.key.keysym.scancode = SDL_SCANCODE_A;
    SDL_PushEvent(&e);
    frame();
    EXPECT_TRUE(input.getKeyDown(Key::A));
    EXPECT_EQ(input.getAxisRaw("Horizontal"), -1);
    // The same event is changed and pushed again, which works because the queue holds copies.
    e.key.repeat = 1;  // held keys repeat; that is no new press
    SDL_PushEvent(&e);
    frame();
    EXPECT_FALSE(input.getKeyDown(Key::A));
    e.type = SDL_KEYUP;
    // The repeat mark is cleared so that the release goes out as an ordinary one.
    e.key.repeat = 0;
    SDL_PushEvent(&e);
    frame();
    EXPECT_TRUE(input.getKeyUp(Key::A));
    EXPECT_EQ(input.getAxisRaw("Horizontal"), 0);
}

}  // namespace
