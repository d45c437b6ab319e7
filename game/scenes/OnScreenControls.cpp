/*
 * Builds the touch controls and the speed meter from `UiBuilder` widgets and places them with
 * `Place`. `Build` makes two alternative layouts through `RideButton`; each button's object goes
 * into a field of the `ControlsHud` and its handler into the caller's list, which is how the
 * bicycle's code reaches them. The speed meter is built separately, and `SpeedMeterFor` hands the
 * same text and bar to both the bicycle and a display component. Nothing here reads input or
 * speed: it only creates and connects.
 */
#include "game/scenes/OnScreenControls.h"

#include "engine/tween/TweenAnimation.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/ControlsHud.h"
#include "game/bicycle/MobileButtonHandler.h"
#include "game/race/SpeedMeter.h"

namespace game::OnScreenControls {

using engine::Vec2;
using engine::ui::Icon;
using engine::ui::UiBuilder;

namespace {

using Handlers = std::vector<engine::Ref<MobileButtonHandler>>;

// A round riding button with an icon; the icon is its glow, white at rest.
MobileButtonHandler& RideButton(UiBuilder& ui, Handlers& handlers, const char* name, engine::Transform& parent,
                                Vec2 anchor, Vec2 offset, float size, Icon icon, int direction) {
    // A square whose corner radius is half its side draws as a circle.
    engine::ui::Image& face = ui.image(name, parent, Vec2(size), kFace);
    face.cornerRadius = size * 0.5f;
    Place(face.gameObject(), anchor, offset);
    // The icon lets presses through, so they land on the face, which carries the handler.
    ui.icon("Icon", face.transform(), icon, size * 0.55f).raycastTarget = false;
    auto& handler = face.gameObject().addComponent<MobileButtonHandler>();
    handler.direction = direction;
    handlers.push_back(&handler);
    return handler;
}

// Relies on `RideButton` adding the icon as the face's first child; a child added before it would
// be lit instead.
engine::GameObject& IconOf(MobileButtonHandler& button) { return button.transform().child(0)->gameObject(); }

// Offsets from the right corner have a negative x, to move inward.
const Vec2 kBottomLeft{0, 0}, kBottomRight{1, 0};

engine::GameObject& ButtonsLayout(UiBuilder& ui, ControlsHud& hud, engine::Transform& parent, Handlers& handlers) {
    engine::GameObject& buttons = ui.node("ButtonsLayout", parent, Vec2(0));
    // The node is made with no size and then fills its parent, so the corner anchors of its
    // buttons mean the corners of the parent.
    UiBuilder::rect(buttons).stretchToParent();
    engine::Transform& b = buttons.transform();
    // The steering buttons light their icons; a tilting steering bar over them meant nothing to
    // a player, so there is none.
    MobileButtonHandler& left = RideButton(ui, handlers, "Left", b, kBottomLeft, {110, 110}, 130, Icon::ArrowLeft, -1);
    MobileButtonHandler& right = RideButton(ui, handlers, "Right", b, kBottomLeft, {270, 110}, 130, Icon::ArrowRight,
                                            1);
    // Both buttons must exist first, since each handler is given both icons: whichever one is
    // pressed can reach its own glow and the other's.
    for (MobileButtonHandler* steer : {&left, &right}) {
        steer->LeftGlow = &IconOf(left);
        steer->RightGlow = &IconOf(right);
    }
    hud.mButtonLeft = &left.gameObject();
    hud.mButtonRight = &right.gameObject();
    // Offsets place centres: this button covers heights 165 to 295 and the one below it 25 to 135,
    // leaving 30 between them. Recheck such gaps when changing a size.
    hud.mButtonForward =
        &RideButton(ui, handlers, "Forward", b, kBottomRight, {-110, 230}, 130, Icon::ArrowUp, 1).gameObject();
    hud.mButtonBackward =
        &RideButton(ui, handlers, "Backward", b, kBottomRight, {-110, 80}, 110, Icon::ArrowDown, -1).gameObject();
    hud.mButtonSprint =
        &RideButton(ui, handlers, "Sprint", b, kBottomRight, {-260, 80}, 100, Icon::Nitro, 1).gameObject();
    hud.mButtonBHop = &RideButton(ui, handlers, "BHop", b, kBottomRight, {-260, 220}, 110, Icon::Flag, 1).gameObject();
    return buttons;
}

engine::GameObject& JoystickLayout(UiBuilder& ui, ControlsHud& hud, engine::Transform& parent, Handlers& handlers) {
    engine::GameObject& stickLayout = ui.node("JoystickLayout", parent, Vec2(0));
    UiBuilder::rect(stickLayout).stretchToParent();
    engine::Transform& j = stickLayout.transform();
    // With its centre at (300, 250) the 560 by 480 area covers x from 20 to 580 and y from 10 to
    // 490, so it stays in the lower left and clear of the riding buttons on a wide enough screen.
    engine::ui::FloatingJoystick& stick = ui.joystick("Joystick", j, Vec2(560, 480), 190);
    Place(stick.gameObject(), kBottomLeft, {300, 250});
    hud.floatingJoystick = &stick.gameObject();
    // These four repeat the names, places and sizes of the other layout, so a thumb finds them in
    // the same spot whichever layout is shown. They need fields of their own in the HUD, or the
    // second layout would overwrite the first one's buttons.
    hud.mButtonForwardJ =
        &RideButton(ui, handlers, "Forward", j, kBottomRight, {-110, 230}, 130, Icon::ArrowUp, 1).gameObject();
    hud.mButtonBackwardJ =
        &RideButton(ui, handlers, "Backward", j, kBottomRight, {-110, 80}, 110, Icon::ArrowDown, -1).gameObject();
    hud.mJoystickSprint =
        &RideButton(ui, handlers, "Sprint", j, kBottomRight, {-260, 80}, 100, Icon::Nitro, 1).gameObject();
    hud.mJoystickBHop =
        &RideButton(ui, handlers, "BHop", j, kBottomRight, {-260, 220}, 110, Icon::Flag, 1).gameObject();
    return stickLayout;
}

}  // namespace

// With both anchors at the same point the element keeps its own size instead of stretching. y
// grows upward: anchor {1, 0} with offset {-110, 80} is 110 left of the right edge and 80 above
// the bottom, while offsets from a top anchor are negative.
engine::ui::RectTransform& Place(engine::GameObject& g, Vec2 anchor, Vec2 offset) {
    engine::ui::RectTransform& r = UiBuilder::rect(g);
    r.setAnchors(anchor, anchor);
    r.anchoredPosition = offset;
    return r;
}

// Adds ten handlers to the end of the list without clearing it: six of the buttons layout, then
// four of the joystick layout. Both layouts are left active, so showing only one is up to the
// caller.
Layouts Build(UiBuilder& ui, ControlsHud& hud, engine::Transform& parent, Handlers& handlers) {
    Layouts layouts;
    layouts.buttons = &ButtonsLayout(ui, hud, parent, handlers);
    layouts.joystick = &JoystickLayout(ui, hud, parent, handlers);
    return layouts;
}

SpeedMeter BuildSpeedMeter(UiBuilder& ui, engine::Transform& parent) {
    engine::ui::Image& panel = ui.image("SpeedPanel", parent, Vec2(200, 112), kFace);
    panel.cornerRadius = 18;
    panel.raycastTarget = false;
    Place(panel.gameObject(), {0, 1}, {124, -76});
    engine::Transform& p = panel.transform();
    // The number is right-aligned and ends at x = 27 from the panel's middle; the unit is
    // left-aligned and starts at 29. Extra digits therefore grow to the left and never push the
    // unit.
    engine::ui::Text& speed = ui.text("SpeedText", p, "0", 46, Vec2(110, 56));
    speed.bold = true;
    speed.alignment = engine::ui::TextAlign::MiddleRight;
    Place(speed.gameObject(), {0.5f, 1}, {-28, -36});
    engine::ui::Text& unit = ui.text("SpeedUnit", p, "km/h", 22, Vec2(70, 56));
    unit.alignment = engine::ui::TextAlign::MiddleLeft;
    Place(unit.gameObject(), {0.5f, 1}, {64, -40});
    engine::ui::Slider& bar = ui.slider("SpeedBar", p, Vec2(168, 14));
    // Stops the player from dragging the bar; code can still set its value.
    bar.interactable = false;
    // A meter, not a control: no knob, and it catches no press.
    bar.getComponent<engine::ui::Image>()->raycastTarget = false;
    // Hide the knob first: the reference cleared on the next line is what leads to it. Clearing it
    // leaves the slider with no knob to move.
    bar.handleRect->gameObject().setActive(false);
    bar.handleRect = nullptr;
    Place(bar.gameObject(), {0.5f, 0}, {0, 24});
    return {&panel, &speed, &bar};
}

// Makes a new canvas on each call, so call it once per bicycle and keep the returned object if the
// meter has to be hidden or removed later.
engine::GameObject& SpeedMeterFor(BicycleController& bicycle) {
    UiBuilder ui;
    engine::GameObject& canvas = ui.canvas("SpeedmeterUI", 4);
    const SpeedMeter meter = BuildSpeedMeter(ui, canvas.transform());
    bicycle.speedtext = meter.speed;
    bicycle.SpeedSlider = meter.bar;
    // The `game::` is needed: inside this namespace a plain `SpeedMeter` means the struct of
    // widget pointers, not the component.
    auto& widgets = canvas.addComponent<game::SpeedMeter>();
    widgets.SpeedText = meter.speed;
    widgets.SpeedBubble = meter.bar;
    return canvas;
}

engine::ui::Image& Panel(UiBuilder& ui, const char* name, engine::Transform& parent, Vec2 size, Vec2 anchor,
                         Vec2 offset) {
    engine::ui::Image& panel = ui.image(name, parent, size, kFace);
    panel.cornerRadius = 16;
    // A panel only shows information, so presses pass through it to whatever lies below.
    panel.raycastTarget = false;
    Place(panel.gameObject(), anchor, offset);
    return panel;
}

void AddPop(engine::GameObject& banner) {
    auto& pop = banner.addComponent<engine::TweenAnimation>();
    pop.kind = engine::TweenAnimationKind::Scale;
    pop.endValue = engine::Vec3(1.15f);
    pop.duration = 0.15f;
    // With Yoyo the second loop runs backward, so an even count ends at the starting scale; an odd
    // one would leave the banner enlarged.
    pop.loops = 2;
    pop.loopType = engine::LoopType::Yoyo;
    pop.autoplay = false;
}

}  // namespace game::OnScreenControls
