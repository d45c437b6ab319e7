#pragma once
// The input service: keys, named axes, touches, acceleration and a game controller, sampled once at
// the start of every frame. Device events come from SDL when it is switched on (a window is open);
// the scripted calls feed the same path for tests and automation, so both behave alike.
#include <bitset>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Math.h"
#include "engine/input/InputBindings.h"
#include "engine/input/Key.h"
#include "engine/input/PadButton.h"
#include "engine/input/Touch.h"

namespace engine {

class Engine;
class SdlInputBackend;

// The kind of device the player used last: a HUD shows its on-screen controls to a pointer player
// and hides them from one on the keys or a game controller.
enum class InputDevice { None, Keyboard, Controller, Pointer };

class Input {
public:
    explicit Input(Engine& engine);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // Starts reading SDL's event queue (keyboard, mouse, touch, controller, sensor). Returns false,
    // with a log line, when SDL's input subsystems cannot start; scripted input still works.
    bool enableSdl();
    bool sdlEnabled() const { return sdl_ != nullptr; }
    // Every SDL event read, passed on as `const SDL_Event*` (the window takes resizes and closes).
    uint64_t addRawEventListener(std::function<void(const void*)> listener);
    void removeRawEventListener(uint64_t id);

    bool getKey(Key key) const { return held(key); }
    bool getKeyDown(Key key) const { return wentDown_[size_t(key)]; }
    bool getKeyUp(Key key) const { return wentUp_[size_t(key)]; }
    bool anyKey() const { return keyboardHeld_.any() || padHeld_.any(); }

    // A game controller's buttons by their place on the pad.
    bool getButton(PadButton button) const { return buttonHeld_[size_t(button)]; }
    bool getButtonDown(PadButton button) const { return buttonDown_[size_t(button)]; }
    bool getButtonUp(PadButton button) const { return buttonUp_[size_t(button)]; }

    // The game's actions through the player's bindings: a bound key of the keyboard or the bound
    // controller button. (A controller's buttons also act as keys for the menus, see the SDL
    // backend; the actions read the buttons themselves, so a rebound button does what it says.)
    InputBindings& bindings() { return bindings_; }
    const InputBindings& bindings() const { return bindings_; }
    bool getAction(InputAction action) const;
    bool getActionDown(InputAction action) const;
    // Let go this frame, and no other binding of the action still holds it.
    bool getActionUp(InputAction action) const;
    // The first keyboard key, or controller button, that went down this frame (None if none):
    // what a rebinding waits for.
    Key keyboardKeyDown() const;
    PadButton buttonDown() const;

    // "Horizontal", "Vertical": -1, 0 or 1 from the keys, else the controller's stick;
    // "Mouse X", "Mouse Y": pointer movement this frame (pixels x 0.1); "Look X", "Look Y": the
    // controller's right stick, -1 to 1 (up positive), past its dead zone. Unknown names read 0.
    float getAxisRaw(std::string_view name) const;
    // The same, eased toward the raw value (3 units a second, snapping through 0 on reversal).
    float getAxis(std::string_view name) const;

    int touchCount() const { return int(touches_.size()); }
    const Touch& getTouch(int index) const { return touches_.at(size_t(index)); }
    const std::vector<Touch>& touches() const { return touches_; }
    Vec2 mousePosition() const { return mousePosition_; }

    // In units of g; zero where the device has no accelerometer.
    Vec3 acceleration() const { return acceleration_; }
    bool controllerConnected() const { return controllerConnected_; }
    // A key or button going down, the stick leaving its dead zone, or a finger or mouse button
    // going down makes its device the last one; pointer motion alone does not (a nudged mouse).
    InputDevice lastDevice() const { return lastDevice_; }

    // Scripted input, applied at the start of the next frame in the order given.
    void simulateKeyDown(Key key);
    void simulateKeyUp(Key key);
    void simulateButton(PadButton button, bool down);
    void simulateTouchBegin(int fingerId, Vec2 position);
    void simulateTouchMove(int fingerId, Vec2 position);
    void simulateTouchEnd(int fingerId, Vec2 position);
    void simulateMouseMove(Vec2 position);
    void simulateAcceleration(Vec3 g);
    // Holds a named axis at a value until cleared (an autopilot steering, a test).
    void setAxisOverride(const std::string& name, float value);
    void clearAxisOverride(const std::string& name);

    // Called by the frame loop at the start of every frame; also usable by a driver of its own.
    void beginFrame();

    // Device events from the SDL backend.
    enum class Source { Keyboard, Controller };
    void applyKey(Key key, bool down, Source source = Source::Keyboard);
    void applyButton(PadButton button, bool down);
    void applyTouchBegin(int fingerId, Vec2 position);
    void applyTouchMove(int fingerId, Vec2 position);
    void applyTouchEnd(int fingerId, Vec2 position);
    void applyPointerMotion(Vec2 position, Vec2 delta);
    void setControllerStick(float x, float y);
    void setControllerLookStick(float x, float y);
    void setControllerConnected(bool on) { controllerConnected_ = on; }
    void setAcceleration(Vec3 g) { acceleration_ = g; }
    void dispatchRaw(const void* event);

private:
    struct Scripted {
        enum class Kind {
            KeyDown,
            KeyUp,
            ButtonDown,
            ButtonUp,
            TouchBegin,
            TouchMove,
            TouchEnd,
            MouseMove,
            Acceleration
        } kind;
        Key key = Key::None;
        int finger = 0;
        Vec3 value{0};
    };
    struct AxisOverride {
        std::string name;
        float value;
    };
    struct RawListener {
        uint64_t id;
        std::function<void(const void*)> run;
    };
    using KeySet = std::bitset<size_t(Key::Count)>;
    using ButtonSet = std::bitset<size_t(PadButton::Count)>;

    bool held(Key key) const { return keyboardHeld_[size_t(key)] || padHeld_[size_t(key)]; }
    Touch* findTouch(int fingerId);
    void ageTouches();
    void applyScripted(const Scripted& s);
    void easeAxes(float dt);
    float actionAxis(InputAction positive, InputAction negative) const;
    const AxisOverride* findOverride(std::string_view name) const;

    Engine& engine_;
    HookId hook_;
    std::unique_ptr<SdlInputBackend> sdl_;
    std::vector<RawListener> rawListeners_;
    uint64_t nextListenerId_ = 1;
    std::vector<Scripted> scripted_;
    std::vector<Scripted> applying_;  // this frame's scripted input while it is applied

    KeySet keyboardHeld_, padHeld_, wentDown_, wentUp_;
    KeySet keyboardDown_, keyboardUp_;  // the keyboard's own edges, for the actions
    ButtonSet buttonHeld_, buttonDown_, buttonUp_;
    InputBindings bindings_;
    std::vector<Touch> touches_;
    std::vector<int> endNextFrame_;  // touches that began and ended in one frame end in the next
    std::vector<Vec2> endPositions_;
    Vec2 mousePosition_{0};
    Vec2 pointerDelta_{0};
    Vec2 stick_{0};
    Vec2 lookStick_{0};
    Vec3 acceleration_{0};
    bool controllerConnected_ = false;
    InputDevice lastDevice_ = InputDevice::None;
    float easedHorizontal_ = 0, easedVertical_ = 0;
    std::vector<AxisOverride> overrides_;
};

}  // namespace engine
