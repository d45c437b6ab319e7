/*
 * Feeds SDL's devices into Input. After start has succeeded, each poll drains the event queue
 * through handle, which first passes the raw event to listeners and then turns it into key,
 * button, touch, pointer or stick calls, and finally reads the accelerometer. Positions are
 * converted to surface pixels with y growing upward. One controller is open at a time, and the
 * left mouse button acts as finger 0 beside the real fingers, which are numbered from 1.
 */
#include "engine/input/SdlInputBackend.h"

#include <SDL.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"

namespace engine {

namespace {

// Start and the destructor must use the same set, because SDL counts the starts and quits of each
// subsystem.
constexpr Uint32 kSubsystems = SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;

Key keyFromScancode(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) return Key(int(Key::A) + (sc - SDL_SCANCODE_A));
    // SDL places 0 after 9, while Key places Alpha0 before Alpha1, so 1 to 9 are mapped by offset
    // (4 is Alpha1 + 3, Alpha4) and 0 is handled in the switch.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) return Key(int(Key::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) return Key(int(Key::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0: return Key::Alpha0;
        case SDL_SCANCODE_SPACE: return Key::Space;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER: return Key::Return;
        case SDL_SCANCODE_ESCAPE: return Key::Escape;
        case SDL_SCANCODE_TAB: return Key::Tab;
        case SDL_SCANCODE_BACKSPACE: return Key::Backspace;
        case SDL_SCANCODE_DELETE: return Key::Delete;
        case SDL_SCANCODE_LSHIFT: return Key::LeftShift;
        case SDL_SCANCODE_RSHIFT: return Key::RightShift;
        case SDL_SCANCODE_LCTRL: return Key::LeftControl;
        case SDL_SCANCODE_RCTRL: return Key::RightControl;
        case SDL_SCANCODE_LALT: return Key::LeftAlt;
        case SDL_SCANCODE_RALT: return Key::RightAlt;
        case SDL_SCANCODE_UP: return Key::UpArrow;
        case SDL_SCANCODE_DOWN: return Key::DownArrow;
        case SDL_SCANCODE_LEFT: return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT: return Key::RightArrow;
        default: return Key::None;
    }
}

// For the menus, controller buttons also act as the keys a keyboard player would press there: the
// pad moves the focus with the arrows, A presses (Space), B goes back (Left Shift), Start is Escape.
// The game's actions read the buttons themselves through the bindings.
Key keyFromButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::DownArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::RightArrow;
        case SDL_CONTROLLER_BUTTON_A: return Key::Space;
        case SDL_CONTROLLER_BUTTON_B: return Key::LeftShift;
        case SDL_CONTROLLER_BUTTON_X: return Key::B;
        case SDL_CONTROLLER_BUTTON_Y: return Key::C;
        case SDL_CONTROLLER_BUTTON_START: return Key::Escape;
        // Back, the shoulders and the stick clicks have no menu key and act only as buttons.
        default: return Key::None;
    }
}

// Spelled out case by case because the two enums do not line up: SDL has a Guide button between
// Back and Start, which gives None here.
PadButton padButtonFromSdl(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DPadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DPadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DPadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DPadRight;
        default: return PadButton::None;
    }
}

// Scales the 16-bit reading so that 32767 becomes 1 and 16384 about 0.5; no dead zone is applied
// at this point.
float stickValue(Sint16 raw) { return raw / 32767.0f; }

}  // namespace

// Devices are closed before the subsystems that own them. closeController also reports to input_,
// which must still be usable here.
SdlInputBackend::~SdlInputBackend() {
    closeController();
    if (sensor_) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
    // Quits only what start managed to begin, so SDL's count stays balanced for other users of the
    // same subsystems.
    if (started_) SDL_QuitSubSystem(kSubsystems);
}

bool SdlInputBackend::start() {
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        Debug::logWarning(std::string("Input: SDL input could not start: ") + SDL_GetError());
        return false;
    }
    started_ = true;
    // Takes the first controller that opens; one that fails leaves controller_ null and the loop
    // tries the next.
    for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
        if (SDL_IsGameController(i)) openController(i);
    openAccelerometer();
    return true;
}

void SdlInputBackend::openController(int deviceIndex) {
    // SDL also queues an added event for controllers present at startup, so this keeps the one
    // already open and ignores further ones.
    if (controller_) return;
    controller_ = SDL_GameControllerOpen(deviceIndex);
    input_.setControllerConnected(controller_ != nullptr);
    if (controller_)
        Debug::log(std::string("Input: controller ") +
                   SDL_GameControllerName(static_cast<SDL_GameController*>(controller_)));
}

void SdlInputBackend::closeController() {
    if (!controller_) return;
    SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
    controller_ = nullptr;
    input_.setControllerConnected(false);
    // A closed controller sends no more events, so its sticks are centred and its buttons released
    // by hand; otherwise a stick last read at 1 would go on steering.
    input_.setControllerStick(0, 0);
    input_.setControllerLookStick(0, 0);
    // Starts at 1 to pass over PadButton::None.
    for (int b = 1; b < int(PadButton::Count); ++b) input_.applyButton(PadButton(b), false);
}

void SdlInputBackend::openAccelerometer() {
    for (int i = 0; i < SDL_NumSensors(); ++i)
        if (SDL_SensorGetDeviceType(i) == SDL_SENSOR_ACCEL) {
            // May still be null if the sensor cannot be opened, which readSensor allows for.
            sensor_ = SDL_SensorOpen(i);
            return;
        }
}

void SdlInputBackend::readSensor() {
    // Without a sensor the acceleration is left alone, so a scripted value is not overwritten with
    // zero.
    if (!sensor_) return;
    float data[3] = {0, 0, 0};
    // SDL reports metres per second squared; dividing by standard gravity makes 9.80665 read as 1
    // g. A failed read keeps the previous value.
    if (SDL_SensorGetData(static_cast<SDL_Sensor*>(sensor_), data, 3) == 0)
        input_.setAcceleration(Vec3(data[0], data[1], data[2]) / SDL_STANDARD_GRAVITY);
}

void SdlInputBackend::poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(&e);
    // Comes after the queue is drained, because pumping events is what refreshes SDL's sensor
    // data.
    readSensor();
}

float SdlInputBackend::surfaceScale(unsigned windowId) const {
    // Mouse positions come in window points; the surface may have more pixels (high density screens).
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    int w = 0, h = 0;
    if (window) SDL_GetWindowSize(window, &w, &h);
    // A surface 2560 pixels wide in a window of 1280 points gives 2. The width alone sets the
    // scale for both axes, and an unknown window falls back to 1 rather than dividing by zero.
    return w > 0 ? float(Screen::width()) / float(w) : 1.0f;
}

// Gives SDL's arbitrary finger ids small, stable numbers for as long as the finger is down. The
// lowest free number is reused: with 1 and 2 down, lifting the first makes the next finger 1
// again.
int SdlInputBackend::fingerSlot(long long fingerId, bool create) {
    auto it = fingers_.find(fingerId);
    if (it != fingers_.end()) return it->second;
    // Only a finger going down may claim a number; motion or release of an unknown finger gets -1
    // and is dropped by handle.
    if (!create) return -1;
    auto taken = [&](int slot) {
        for (const auto& entry : fingers_)
            if (entry.second == slot) return true;
        return false;
    };
    int slot = 1;  // finger 0 is the mouse
    while (taken(slot)) ++slot;
    fingers_[fingerId] = slot;
    return slot;
}

void SdlInputBackend::handle(const void* event) {
    const SDL_Event& e = *static_cast<const SDL_Event*>(event);
    // Listeners get every event, including those the switch below filters out or does not know.
    input_.dispatchRaw(event);
    // SDL measures y down from the top and Input up from the bottom, so y is subtracted from the
    // height: 100 on a surface 1080 high becomes 980.
    const float height = float(Screen::height());
    switch (e.type) {
        case SDL_QUIT: Engine::current().requestQuit(); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // The system's auto-repeat sends more downs while a key is held; dropping them leaves
            // one down per press.
            if (!e.key.repeat) input_.applyKey(keyFromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEMOTION: {
            // SDL also reports touches as imitation mouse events. The finger cases handle those
            // touches already, so without this test one finger would count twice.
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            const float s = surfaceScale(e.motion.windowID);
            const Vec2 p(e.motion.x * s, height - e.motion.y * s);
            // With the left button held, movement is a drag of finger 0; otherwise it is plain
            // pointer motion, whose vertical delta is negated to match the flipped y.
            if (mouseDown_) input_.applyTouchMove(0, p);
            else input_.applyPointerMotion(p, Vec2(e.motion.xrel * s, -e.motion.yrel * s));
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            const float s = surfaceScale(e.button.windowID);
            const Vec2 p(e.button.x * s, height - e.button.y * s);
            // Kept for the motion case, which must know whether a drag is under way.
            mouseDown_ = e.type == SDL_MOUSEBUTTONDOWN;
            if (mouseDown_) input_.applyTouchBegin(0, p);
            else input_.applyTouchEnd(0, p);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const int slot = fingerSlot(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (slot < 0) break;
            // Finger positions are fractions of the window from 0 to 1, so they scale by the
            // surface size directly and need no surfaceScale: y 0.25 on a height of 1080 gives
            // 810.
            const Vec2 p(e.tfinger.x * float(Screen::width()), (1.0f - e.tfinger.y) * height);
            if (e.type == SDL_FINGERDOWN) input_.applyTouchBegin(slot, p);
            else if (e.type == SDL_FINGERMOTION) input_.applyTouchMove(slot, p);
            else {
                input_.applyTouchEnd(slot, p);
                // Frees the number for the next finger.
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        }
        // For an added event `which` is a device index, the form SDL_GameControllerOpen takes.
        case SDL_CONTROLLERDEVICEADDED: openController(e.cdevice.which); break;
        case SDL_CONTROLLERDEVICEREMOVED: closeController(); break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            input_.applyButton(padButtonFromSdl(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
            // The same press is also sent as a menu key, marked as the controller's so that Input
            // can hold it apart from the keyboard's own keys.
            input_.applyKey(keyFromButton(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN,
                            Input::Source::Controller);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            auto* pad = static_cast<SDL_GameController*>(controller_);
            // An axis event may still be queued after the controller was closed.
            if (!pad) break;
            // Stick up is negative in SDL; our Vertical is positive forward.
            input_.setControllerStick(stickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX)),
                                      -stickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY)));
            // An event reports a single axis but the setters take a pair, so both sticks are read
            // afresh.
            input_.setControllerLookStick(stickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX)),
                                          -stickValue(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY)));
            break;
        }
        default: break;
    }
}

}  // namespace engine
