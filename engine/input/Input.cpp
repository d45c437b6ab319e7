/*
 * Gathers keyboard, pad, touch and pointer input into per-frame state that the game polls. A hook
 * at the start of the frame runs beginFrame, which clears the last frame's edges and deltas, ages
 * the touches, replays queued simulated input, polls the SDL backend if there is one, and then
 * eases the two smoothed axes. Clearing has to come first, since the edges set by the apply
 * functions must last until the next beginFrame. The action and axis queries only read this state.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/input/SdlInputBackend.h"

namespace engine {

namespace {

constexpr float kMouseAxisScale = 0.1f;
constexpr float kStickDeadZone = 0.2f;
// Per second: a key held from rest reaches 1 in a third of a second, in steps of 0.05 at 60 frames
// a second.
constexpr float kAxisEaseRate = 3.0f;

// Values are not rescaled past the dead zone: 0.19 gives 0, while 0.2 passes as 0.2.
float deadZoned(float v) { return std::abs(v) < kStickDeadZone ? 0.0f : std::clamp(v, -1.0f, 1.0f); }

float easeToward(float current, float target, float step) {
    // Reversing direction starts from 0, as players expect of a keyboard axis.
    if (target != 0 && current != 0 && (target > 0) != (current > 0)) current = 0;
    // The step stops at the target. With a step of 0.05, 0.6 heading for -1 is first set to 0 and
    // returns -0.05, and 0.02 heading for 0 ends at 0 instead of overshooting.
    if (current < target) return std::min(target, current + step);
    return std::max(target, current - step);
}

}  // namespace

Input::Input(Engine& engine) : engine_(engine) {
    hook_ = engine_.loop().addHook(FramePhase::BeginFrame, [this] { beginFrame(); });
}

Input::~Input() {
    // The hook's lambda holds `this`, so it must be gone before the object is. The backend was
    // built on this object and goes while the other members still exist.
    engine_.loop().removeHook(hook_);
    sdl_.reset();
}

bool Input::enableSdl() {
    if (sdl_) return true;
    auto backend = std::make_unique<SdlInputBackend>(*this);
    // sdl_ is set only once start succeeds, so after a failure beginFrame polls nothing and a
    // later call can try again.
    if (!backend->start()) return false;
    sdl_ = std::move(backend);
    return true;
}

uint64_t Input::addRawEventListener(std::function<void(const void*)> listener) {
    rawListeners_.push_back({nextListenerId_, std::move(listener)});
    return nextListenerId_++;
}

void Input::removeRawEventListener(uint64_t id) {
    std::erase_if(rawListeners_, [&](const RawListener& l) { return l.id == id; });
}

void Input::dispatchRaw(const void* event) {
    // With the copy, a listener added during the event first hears the next one, and one removed
    // during it is still called this time.
    const auto listeners = rawListeners_;  // a listener may remove itself
    for (const RawListener& l : listeners) l.run(event);
}

void Input::beginFrame() {
    wentDown_.reset();
    wentUp_.reset();
    keyboardDown_.reset();
    keyboardUp_.reset();
    buttonDown_.reset();
    buttonUp_.reset();
    pointerDelta_ = Vec2(0);
    ageTouches();
    // Swapped with a list kept between frames, so queued input costs no allocation once both have room.
    applying_.swap(scripted_);
    for (const Scripted& s : applying_) applyScripted(s);
    applying_.clear();
    if (sdl_) sdl_->poll();
    // Eased last so that this frame's keys count, and by unscaled time so that the axes still
    // respond at a time scale of 0.
    easeAxes(engine_.time().unscaledDeltaTime());
}

void Input::ageTouches() {
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }
    // endNextFrame_ and endPositions_ are parallel lists, filled together in applyTouchEnd. A tap
    // at (10, 10) released at (14, 10) within one frame was reported as Began then, and now
    // becomes Ended at (14, 10) with a delta of (4, 0).
    for (size_t i = 0; i < endNextFrame_.size(); ++i)
        if (Touch* t = findTouch(endNextFrame_[i])) {
            t->deltaPosition = endPositions_[i] - t->position;
            t->position = endPositions_[i];
            t->phase = TouchPhase::Ended;
        }
    endNextFrame_.clear();
    endPositions_.clear();
}

Touch* Input::findTouch(int fingerId) {
    for (Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

void Input::applyKey(Key key, bool down, Source source) {
    if (key == Key::None || key == Key::Count) return;
    const size_t i = size_t(key);
    // Sampled before the set changes and compared with held() afterwards, so a repeated down makes
    // no new edge, and a release makes none while held() still reports the key. keyboardDown_ and
    // keyboardUp_ follow the keyboard's own set instead, and those are what the action queries
    // read.
    const bool wasHeld = held(key);
    KeySet& set = source == Source::Keyboard ? keyboardHeld_ : padHeld_;
    if (source == Source::Keyboard && down && !set[i]) keyboardDown_[i] = true;
    if (source == Source::Keyboard && !down && set[i]) keyboardUp_[i] = true;
    set[i] = down;
    if (down) lastDevice_ = source == Source::Keyboard ? InputDevice::Keyboard : InputDevice::Controller;
    if (down && !wasHeld) wentDown_[i] = true;
    if (!down && wasHeld && !held(key)) wentUp_[i] = true;
}

void Input::applyButton(PadButton button, bool down) {
    if (button == PadButton::None || button == PadButton::Count) return;
    const size_t i = size_t(button);
    if (down) lastDevice_ = InputDevice::Controller;
    if (down && !buttonHeld_[i]) buttonDown_[i] = true;
    if (!down && buttonHeld_[i]) buttonUp_[i] = true;
    buttonHeld_[i] = down;
}

// Keys applied from a source other than the keyboard do not trigger an action here; the pad counts
// through the bound button.
bool Input::getAction(InputAction action) const {
    const ActionBinding& b = bindings_.binding(action);
    for (Key k : b.keys)
        if (k != Key::None && keyboardHeld_[size_t(k)]) return true;
    return b.button != PadButton::None && buttonHeld_[size_t(b.button)];
}

bool Input::getActionDown(InputAction action) const {
    const ActionBinding& b = bindings_.binding(action);
    for (Key k : b.keys)
        if (k != Key::None && keyboardDown_[size_t(k)]) return true;
    return b.button != PadButton::None && buttonDown_[size_t(b.button)];
}

bool Input::getActionUp(InputAction action) const {
    // With two keys bound, letting go of one while the other is held is not a release of the
    // action.
    if (getAction(action)) return false;
    const ActionBinding& b = bindings_.binding(action);
    for (Key k : b.keys)
        if (k != Key::None && keyboardUp_[size_t(k)]) return true;
    return b.button != PadButton::None && buttonUp_[size_t(b.button)];
}

Key Input::keyboardKeyDown() const {
    // Passes over index 0; when several keys go down in one frame, the lowest index wins.
    for (size_t i = 1; i < keyboardDown_.size(); ++i)
        if (keyboardDown_[i]) return Key(i);
    return Key::None;
}

PadButton Input::buttonDown() const {
    for (size_t i = 1; i < buttonDown_.size(); ++i)
        if (buttonDown_[i]) return PadButton(i);
    return PadButton::None;
}

void Input::applyTouchBegin(int fingerId, Vec2 position) {
    if (Touch* existing = findTouch(fingerId)) {
        // A begin without an end (a lost release): the finger starts over.
        *existing = {fingerId, position, Vec2(0), TouchPhase::Began};
    } else {
        touches_.push_back({fingerId, position, Vec2(0), TouchPhase::Began});
    }
    lastDevice_ = InputDevice::Pointer;
    if (fingerId == 0) mousePosition_ = position;
}

void Input::applyTouchMove(int fingerId, Vec2 position) {
    Touch* t = findTouch(fingerId);
    if (!t || t->phase == TouchPhase::Ended) return;
    // A release is already queued for this finger, so later moves must not shift it before
    // ageTouches applies the end position.
    for (size_t i = 0; i < endNextFrame_.size(); ++i)
        if (endNextFrame_[i] == fingerId) return;
    const Vec2 delta = position - t->position;
    t->deltaPosition += delta;
    t->position = position;
    // Began is kept for the whole first frame, or the press would go unseen; the delta still adds
    // up over several moves.
    if (t->phase != TouchPhase::Began && delta != Vec2(0)) t->phase = TouchPhase::Moved;
    pointerDelta_ += delta;
    if (fingerId == 0) mousePosition_ = position;
}

void Input::applyTouchEnd(int fingerId, Vec2 position) {
    Touch* t = findTouch(fingerId);
    if (!t || t->phase == TouchPhase::Ended) return;
    if (t->phase == TouchPhase::Began) {
        // Report the press this frame and the release in the next, so a quick tap is never lost.
        endNextFrame_.push_back(fingerId);
        endPositions_.push_back(position);
        return;
    }
    pointerDelta_ += position - t->position;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Ended;
}

void Input::setControllerStick(float x, float y) {
    // The raw values are stored and the dead zone is applied again on reading; here it keeps
    // slight stick drift from claiming lastDevice_.
    if (deadZoned(x) != 0 || deadZoned(y) != 0) lastDevice_ = InputDevice::Controller;
    stick_ = {x, y};
}

void Input::setControllerLookStick(float x, float y) {
    if (deadZoned(x) != 0 || deadZoned(y) != 0) lastDevice_ = InputDevice::Controller;
    lookStick_ = {x, y};
}

void Input::applyPointerMotion(Vec2 position, Vec2 delta) {
    mousePosition_ = position;
    pointerDelta_ += delta;
}

void Input::applyScripted(const Scripted& s) {
    const Vec2 p(s.value.x, s.value.y);
    switch (s.kind) {
        case Scripted::Kind::KeyDown: applyKey(s.key, true); break;
        case Scripted::Kind::KeyUp: applyKey(s.key, false); break;
        case Scripted::Kind::ButtonDown: applyButton(PadButton(s.finger), true); break;
        case Scripted::Kind::ButtonUp: applyButton(PadButton(s.finger), false); break;
        case Scripted::Kind::TouchBegin: applyTouchBegin(s.finger, p); break;
        case Scripted::Kind::TouchMove: applyTouchMove(s.finger, p); break;
        case Scripted::Kind::TouchEnd: applyTouchEnd(s.finger, p); break;
        // The delta is worked out before applyPointerMotion overwrites mousePosition_, so several
        // queued moves add up to the full path.
        case Scripted::Kind::MouseMove: applyPointerMotion(p, p - mousePosition_); break;
        case Scripted::Kind::Acceleration: acceleration_ = s.value; break;
    }
}

// The simulate functions only queue; their events take effect, in call order, at the next
// beginFrame.
void Input::simulateKeyDown(Key key) { scripted_.push_back({Scripted::Kind::KeyDown, key}); }
void Input::simulateKeyUp(Key key) { scripted_.push_back({Scripted::Kind::KeyUp, key}); }
void Input::simulateButton(PadButton button, bool down) {
    scripted_.push_back({down ? Scripted::Kind::ButtonDown : Scripted::Kind::ButtonUp, Key::None, int(button)});
}
void Input::simulateTouchBegin(int fingerId, Vec2 p) {
    scripted_.push_back({Scripted::Kind::TouchBegin, Key::None, fingerId, Vec3(p, 0)});
}
void Input::simulateTouchMove(int fingerId, Vec2 p) {
    scripted_.push_back({Scripted::Kind::TouchMove, Key::None, fingerId, Vec3(p, 0)});
}
void Input::simulateTouchEnd(int fingerId, Vec2 p) {
    scripted_.push_back({Scripted::Kind::TouchEnd, Key::None, fingerId, Vec3(p, 0)});
}
void Input::simulateMouseMove(Vec2 p) { scripted_.push_back({Scripted::Kind::MouseMove, Key::None, 0, Vec3(p, 0)}); }
void Input::simulateAcceleration(Vec3 g) { scripted_.push_back({Scripted::Kind::Acceleration, Key::None, 0, g}); }

void Input::setAxisOverride(const std::string& name, float value) {
    // Updating in place keeps one entry per name; the value holds until clearAxisOverride.
    for (AxisOverride& o : overrides_)
        if (o.name == name) {
            o.value = value;
            return;
        }
    overrides_.push_back({name, value});
}

void Input::clearAxisOverride(const std::string& name) {
    std::erase_if(overrides_, [&](const AxisOverride& o) { return o.name == name; });
}

const Input::AxisOverride* Input::findOverride(std::string_view name) const {
    for (const AxisOverride& o : overrides_)
        if (o.name == name) return &o;
    return nullptr;
}

float Input::actionAxis(InputAction positive, InputAction negative) const {
    float v = 0;
    if (getAction(positive)) v += 1;
    if (getAction(negative)) v -= 1;
    return v;
}

float Input::getAxisRaw(std::string_view name) const {
    if (const AxisOverride* o = findOverride(name)) return o->value;
    if (name == "Horizontal") {
        const float keys = actionAxis(InputAction::SteerRight, InputAction::SteerLeft);
        // Keys win over the stick; holding both directions cancels to 0, and then the stick is
        // read.
        return keys != 0 ? keys : deadZoned(stick_.x);
    }
    if (name == "Vertical") {
        const float keys = actionAxis(InputAction::Pedal, InputAction::Brake);
        return keys != 0 ? keys : deadZoned(stick_.y);
    }
    if (name == "Mouse X") return pointerDelta_.x * kMouseAxisScale;
    if (name == "Mouse Y") return pointerDelta_.y * kMouseAxisScale;
    if (name == "Look X") return deadZoned(lookStick_.x);
    if (name == "Look Y") return deadZoned(lookStick_.y);
    return 0;
}

float Input::getAxis(std::string_view name) const {
    // An override is returned unsmoothed. The eased values still follow it through getAxisRaw, so
    // once it is cleared the axis eases on from there instead of jumping.
    if (findOverride(name)) return getAxisRaw(name);
    if (name == "Horizontal") return easedHorizontal_;
    if (name == "Vertical") return easedVertical_;
    return getAxisRaw(name);
}

void Input::easeAxes(float dt) {
    easedHorizontal_ = easeToward(easedHorizontal_, getAxisRaw("Horizontal"), kAxisEaseRate * dt);
    easedVertical_ = easeToward(easedVertical_, getAxisRaw("Vertical"), kAxisEaseRate * dt);
}

}  // namespace engine
