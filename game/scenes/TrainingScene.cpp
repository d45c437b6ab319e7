/*
 * Builds the training ground from the content folder and wires three sides together: the
 * controller that runs the riding, the HUD that holds the panels, and the buttons that call into
 * either. Small builder functions each make one piece of the interface and mostly store it in the
 * field of the controller or HUD that uses it. The controller and the HUD sit on objects that are
 * made inactive, filled and then activated, the controller first. Reading the content comes before
 * all of this, so a failure leaves nothing half built.
 */
#include "game/scenes/TrainingScene.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/audio/MyAudioManager.h"
#include "game/bicycle/BicycleController.h"
#include "game/camera/BicycleCamera.h"
#include "game/frontend/LoadingScreen.h"
#include "game/race/TimerController.h"
#include "game/race/TouchOnlyControls.h"
#include "game/scenes/FirstPersonRig.h"
#include "game/scenes/OnScreenControls.h"
#include "game/scenes/SceneContext.h"
#include "game/scenes/SceneNotice.h"
#include "game/scenes/SettingsScreens.h"
#include "game/training/ParkReader.h"
#include "game/training/StuntPark.h"
#include "game/training/TrainingManager.h"
#include "game/training/TrainingUIManager.h"

namespace game::TrainingScene {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::ui::ButtonStyle;
using engine::ui::Icon;
using engine::ui::UiBuilder;
using OnScreenControls::Panel;
using OnScreenControls::Place;

namespace {

// The far clip distance of the main camera, also handed to the first-person rig, so one change
// reaches both.
constexpr float kViewDistance = 420;
// Anchors are fractions of the parent, x from the left and y from the bottom: {1, 1} is the top
// right corner. Offsets from a top anchor are therefore negative to go down.
const Vec2 kTop{0.5f, 1}, kTopLeft{0, 1}, kTopRight{1, 1}, kCentre{0.5f, 0.5f};

GameObject& MainCamera() {
    GameObject& object = GameObject::create("Main Camera");
    object.setTag("MainCamera");
    auto& camera = object.addComponent<engine::Camera>();
    camera.setFieldOfView(40);
    camera.setClipPlanes(0.1f, kViewDistance);
    auto& follow = object.addComponent<BicycleCamera>();
    follow.distance = 7;
    follow.height = 2;
    follow.lookAtHeight = 1;
    return object;
}

// The listener keeps a Ref and a member pointer and tests the Ref at each click, so a click after
// the HUD is gone does nothing. The overload below does the same for the controller; the type of
// the second argument picks between them.
void OnClick(engine::ui::Button& button, TrainingUIManager& hud, void (TrainingUIManager::*operation)()) {
    engine::Ref<TrainingUIManager> target = &hud;
    button.onClick.addListener([target, operation] {
        if (target) (target.get()->*operation)();
    });
}

void OnClick(engine::ui::Button& button, TrainingManager& training, void (TrainingManager::*operation)()) {
    engine::Ref<TrainingManager> target = &training;
    button.onClick.addListener([target, operation] {
        if (target) (target.get()->*operation)();
    });
}

// The time left, big and central; pause and restart beside it.
void TimerBar(UiBuilder& ui, TrainingUIManager& hud, engine::Transform& parent) {
    engine::ui::Image& panel = Panel(ui, "TimerPanel", parent, Vec2(260, 86), kTop, {0, -56});
    engine::ui::Text& label = ui.text("TimerLabel", panel.transform(), "TIME LEFT", 18, Vec2(240, 22));
    label.color = ui.theme().colors.textDim;
    Place(label.gameObject(), kTop, {0, -16});
    engine::ui::Text& time = ui.text("TimerText", panel.transform(), "01:00:00", 42, Vec2(240, 52));
    time.bold = true;
    Place(time.gameObject(), {0.5f, 0}, {0, 30});
    hud.TimerText = &time;
    engine::ui::Button& pause = ui.button("Pausebutton", parent, "", Vec2(72), ButtonStyle::Secondary, Icon::Pause);
    Place(pause.gameObject(), kTop, {182, -56});
    OnClick(pause, hud, &TrainingUIManager::OnPauseGame);
    engine::ui::Button& restart = ui.button("Restartbutton", parent, "", Vec2(72), ButtonStyle::Secondary,
                                            Icon::Restart);
    Place(restart.gameObject(), kTop, {266, -56});
    OnClick(restart, hud, &TrainingUIManager::OnRestart);
}

// How the training ground is ridden, under the speed meter: every flip has a key and a swipe.
// The stunt keys as the player has bound them.
void Hints(UiBuilder& ui, engine::Transform& parent) {
    using engine::InputAction;
    // The captions are copied into the texts here, so the panel shows the bindings as they were
    // when the HUD was built.
    const auto& keys = engine::Engine::current().service<engine::Input>().bindings();
    engine::ui::Image& panel = Panel(ui, "HintPanel", parent, Vec2(340, 132), kTopLeft, {184, -200});
    const std::string lines[] = {
        keys.keysCaption(InputAction::FrontFlip) + " / swipe up: front flip",
        keys.keysCaption(InputAction::BackFlip) + " / swipe down: back flip",
        keys.keysCaption(InputAction::LeftFlip, InputAction::RightFlip) + " / swipe: side flips",
        keys.keysCaption(InputAction::Nitro) + ": nitro   " + keys.keysCaption(InputAction::Camera) + ": camera   " +
            keys.keysCaption(InputAction::Respawn) + ": respawn"};
    // Lines are 26 high and 29 apart, so the four stand at -22, -51, -80 and -109 in a panel 132
    // high. A fifth, at -138, would fall below it, so the panel must grow with the list.
    float y = -22;
    for (const std::string& line : lines) {
        engine::ui::Text& text = ui.text("Hint", panel.transform(), line, 19, Vec2(320, 26));
        text.alignment = engine::ui::TextAlign::MiddleLeft;
        Place(text.gameObject(), kTop, {0, y});
        y -= 29;
    }
}

// The banner is returned hidden, and showing it is left to whoever holds it. The four share one
// place on the screen, so two shown together would overlap.
GameObject& FlipBanner(UiBuilder& ui, engine::Transform& parent, const char* name, const char* caption) {
    engine::ui::Image& banner = Panel(ui, name, parent, Vec2(420, 80), kCentre, {0, 200});
    banner.color = ui.theme().colors.primary;
    engine::ui::Text& text = ui.text(std::string(name) + "Text", banner.transform(), caption, 44, Vec2(400, 60));
    text.bold = true;
    OnScreenControls::AddPop(banner.gameObject());
    banner.gameObject().setActive(false);
    return banner.gameObject();
}

void FlipBanners(UiBuilder& ui, TrainingManager& training, engine::Transform& parent) {
    training.FrontFlipImg = &FlipBanner(ui, parent, "FrontFlipImg", "FRONT FLIP!");
    training.BackFlipImg = &FlipBanner(ui, parent, "BackFlipImg", "BACK FLIP!");
    training.LeftFlipImg = &FlipBanner(ui, parent, "LeftFlipImg", "LEFT SIDE FLIP!");
    training.RightFlipImg = &FlipBanner(ui, parent, "RightFlipImg", "RIGHT SIDE FLIP!");
}

// The flips for a finger or the mouse that does not swipe, and the nitro (key B) and camera (C).
// The flip buttons (under the returned node, hidden during key play), nitro and the camera switch.
GameObject& PlayButtons(UiBuilder& ui, TrainingUIManager& hud, TrainingManager& training, engine::Transform& parent) {
    // A node of their own lets the flip buttons be hidden together. Nitro and the camera switch
    // hang on the parent instead, and so stay during key play.
    GameObject& flipButtons = ui.node("FlipButtons", parent, Vec2(0));
    UiBuilder::rect(flipButtons).stretchToParent();
    const struct {
        const char* name;
        const char* caption;
        // The number passed to PerformStunt: 0 from the front flip's button, 1 from the back
        // flip's. The side flips have no button here.
        int stunt;
        float y;
    } flips[] = {{"FrontFlip", "FRONT FLIP", 0, -370}, {"BackFlip", "BACK FLIP", 1, -442}};
    engine::Ref<TrainingManager> controller = &training;
    for (const auto& flip : flips) {
        engine::ui::Button& button = ui.button(flip.name, flipButtons.transform(), flip.caption, Vec2(236, 60),
                                               ButtonStyle::Secondary);
        Place(button.gameObject(), kTopLeft, {142, flip.y});
        // Copied by value because the listener outlives this function: the table is a local, and a
        // reference to flip would dangle by the first click.
        const int stunt = flip.stunt;
        button.onClick.addListener([controller, stunt] {
            if (controller) controller->PerformStunt(stunt);
        });
    }
    engine::ui::Button& nitro = ui.button("NitroButton", parent, "NITRO", Vec2(200, 76), ButtonStyle::Secondary,
                                          Icon::Nitro);
    Place(nitro.gameObject(), {1, 0}, {-140, 400});
    OnClick(nitro, training, &TrainingManager::NitroPressed);
    hud.NitroButton = &nitro;
    engine::ui::Button& camera = ui.button("FPCameraButton", parent, "", Vec2(84), ButtonStyle::Secondary,
                                           Icon::Camera);
    Place(camera.gameObject(), kTopRight, {-60, -62});
    OnClick(camera, training, &TrainingManager::OnClick_CameraSwitch);
    hud.FPCameraButton = &camera;
    return flipButtons;
}

// Shown from six seconds before the end.
void TimeWarning(UiBuilder& ui, TrainingUIManager& hud, engine::Transform& parent) {
    engine::ui::Image& panel = ui.image("TimeDone", parent, Vec2(460, 70), ui.theme().colors.danger);
    panel.cornerRadius = 20;
    // Without this the warning would catch clicks and touches meant for whatever lies under it.
    panel.raycastTarget = false;
    Place(panel.gameObject(), kTop, {0, -150});
    engine::ui::Text& text = ui.text("TimeDoneText", panel.transform(), "TIME IS ALMOST UP!", 36, Vec2(440, 56));
    text.bold = true;
    panel.gameObject().setActive(false);
    hud.TimeDone = &panel.gameObject();
}

// The offset y counts from the card's top. Callers step it by 84 for buttons 72 high, which leaves
// gaps of 12: -130, -214 and -298 on the pause card.
engine::ui::Button& CardButton(UiBuilder& ui, engine::Transform& card, const char* name, const char* caption,
                               ButtonStyle style, Icon icon, float y) {
    engine::ui::Button& button = ui.button(name, card, caption, Vec2(380, 72), style, icon);
    Place(button.gameObject(), kTop, {0, y});
    return button;
}

// Covers the whole parent and is the root of a pop-up: the card is its child, so switching the
// shade on or off shows or hides everything at once.
GameObject& Shade(UiBuilder& ui, const char* name, engine::Transform& parent) {
    GameObject& shade = ui.image(name, parent, Vec2(0), ui.theme().colors.overlay).gameObject();
    UiBuilder::rect(shade).stretchToParent();
    return shade;
}

// The pause panel: resume, restart, home, and the settings screen at the card's foot.
void PausePanel(UiBuilder& ui, TrainingUIManager& hud, engine::Transform& parent) {
    GameObject& shade = Shade(ui, "SettingsUIPanel", parent);
    engine::ui::Image& card = ui.panel("PauseCard", shade.transform(), Vec2(460, 376));
    Place(card.gameObject(), kCentre, {0, 0});
    engine::Transform& c = card.transform();
    engine::ui::Text& title = ui.text("PauseTitle", c, "PAUSED", ui.theme().fontSizes.heading, Vec2(400, 56));
    title.bold = true;
    Place(title.gameObject(), kTop, {0, -50});
    OnClick(CardButton(ui, c, "ResumeButton", "Resume", ButtonStyle::Success, Icon::Play, -130), hud,
            &TrainingUIManager::OnResumeGame);
    OnClick(CardButton(ui, c, "RestartButton", "Restart", ButtonStyle::Primary, Icon::Restart, -214), hud,
            &TrainingUIManager::OnRestart);
    OnClick(CardButton(ui, c, "HomeButton", "Home", ButtonStyle::Secondary, Icon::Home, -298), hud,
            &TrainingUIManager::HomeADBtn);
    // The HUD is passed as the reader of the pause key and the shade as the panel to hide. The
    // call also makes the card 84 higher for its own button, so the 376 above has to fit only the
    // three buttons made here.
    SettingsScreens::AddToPause(ui, hud, shade, card);
    shade.setActive(false);
    // SettingsUIPanel is the pause panel here, not the settings screen, which AddToPause builds
    // separately.
    hud.SettingsUIPanel = &shade;
}

// Time is up: five minutes more behind a rewarded advert, again from the start, or home.
void TimeupPopup(UiBuilder& ui, TrainingUIManager& hud, engine::Transform& parent) {
    GameObject& shade = Shade(ui, "TimeupPopup", parent);
    engine::ui::Image& card = ui.panel("TimeupCard", shade.transform(), Vec2(520, 420));
    Place(card.gameObject(), kCentre, {0, 0});
    engine::Transform& c = card.transform();
    engine::ui::Text& title = ui.text("TimeupTitle", c, "TIME'S UP!", ui.theme().fontSizes.heading, Vec2(460, 56));
    title.bold = true;
    Place(title.gameObject(), kTop, {0, -50});
    engine::ui::Text& hint = ui.text("TimeupHint", c, "Watch a video to ride five minutes more.", 22, Vec2(460, 30));
    hint.color = ui.theme().colors.textDim;
    Place(hint.gameObject(), kTop, {0, -100});
    // The hint line takes up room above, so the buttons begin at -168 here instead of -130 and end
    // at -336 on a card 420 high.
    OnClick(CardButton(ui, c, "ExtendButton", "+5 MINUTES", ButtonStyle::Success, Icon::Play, -168), hud,
            &TrainingUIManager::ExtendTime);
    OnClick(CardButton(ui, c, "TimeupRestartButton", "Restart", ButtonStyle::Primary, Icon::Restart, -252), hud,
            &TrainingUIManager::OnRestart);
    OnClick(CardButton(ui, c, "TimeupHomeButton", "Home", ButtonStyle::Secondary, Icon::Home, -336), hud,
            &TrainingUIManager::HomeADBtn);
    shade.setActive(false);
    hud.TimeupPopup = &shade;
}

// The canvas stays off until the fields set here are filled, because its components start when it
// is activated; switched on earlier, the HUD would start with empty ones. TrainingUIManager is
// added before the panels are built, since the builders write their buttons and panels into it.
TrainingUIManager& Hud(TrainingManager& training) {
    UiBuilder ui;
    GameObject& canvas = ui.canvas("TrainingUI", 5);
    canvas.setActive(false);
    auto& hud = canvas.addComponent<TrainingUIManager>();
    canvas.addComponent<TimerController>();
    LoadingScreen::Build(canvas, TrainingUIManager::kMenuScene);

    // Controls and GameplayUIPanel are siblings, so either can be hidden without the other. Both
    // have size 0 and get their extent from being stretched over the canvas.
    GameObject& controls = ui.node("Controls", canvas.transform(), Vec2(0));
    UiBuilder::rect(controls).stretchToParent();
    const OnScreenControls::Layouts layouts = OnScreenControls::Build(ui, hud, controls.transform(), hud.riderButtons);
    hud.ButtonControls = layouts.buttons;
    hud.JoystickControls = layouts.joystick;

    GameObject& panel = ui.node("GameplayUIPanel", canvas.transform(), Vec2(0));
    UiBuilder::rect(panel).stretchToParent();
    hud.GameplayUIPanel = &panel;
    TimerBar(ui, hud, panel.transform());
    Hints(ui, panel.transform());
    GameObject& flipButtons = PlayButtons(ui, hud, training, panel.transform());
    // As in the race: the controls only a finger or the mouse uses give way to the keys or a pad.
    canvas.addComponent<TouchOnlyControls>().controls = {&controls, &flipButtons};
    FlipBanners(ui, training, panel.transform());
    TimeWarning(ui, hud, panel.transform());
    // Over the HUD on a canvas of their own, so that the focus keeps to them while they show.
    GameObject& popups = ui.canvas("TrainingPopups", 6);
    // The pop-ups' canvas is active from the start, unlike the HUD's, so each builder switches its
    // own shade off once the card is complete.
    PausePanel(ui, hud, popups.transform());
    TimeupPopup(ui, hud, popups.transform());
    auto& focus = GameObject::create("Focus").addComponent<engine::ui::FocusNavigator>();
    // Starts disabled because no pop-up shows yet; from here on the HUD holds it.
    focus.setEnabled(false);
    hud.popupFocus = &focus;
    canvas.setActive(true);
    return hud;
}

// The controller is added to an inactive object, so that its start finds the bicycles, cameras and
// sound player already in place.
TrainingManager& Controller(const SceneContext& context, GameObject& camera, GameObject& firstPerson,
                            MyAudioManager& audio) {
    GameObject& object = GameObject::create("TrainingManager");
    object.setActive(false);
    auto& training = object.addComponent<TrainingManager>();
    // The list takes the addresses of the catalogue's own entries, not copies, so the catalogue
    // must outlive the controller and keep its entries where they are.
    for (const BicycleTemplate& bicycle : context.bicycles()->bicycles()) training.mBicycles.push_back(&bicycle);
    training.TPCamera = &camera;
    training.FPCamera = &firstPerson;
    training.InActiveColliders = &GameObject::create("InActiveColliders");
    training.myAudioManager = &audio;
    training.SpeedmeterUI = OnScreenControls::SpeedMeterFor;
    object.setActive(true);
    const int count = int(training.mBicycles.size());
    // Checked after the activation, so that an index set during it is covered too. With five
    // bicycles, 0 to 4 are kept, while -1 or 5 becomes 0. An empty list gives 0 as well, so 0 does
    // not prove that there is a bicycle.
    if (training.CurrentBicycleIndex < 0 || training.CurrentBicycleIndex >= count) training.CurrentBicycleIndex = 0;
    return training;
}

}  // namespace

// Each failed check shows a notice and returns before an object of the training ground is made, so
// the scene holds either the notice or the whole ground. The content folder is checked first
// because the park file's path is derived from it.
void Build(engine::Scene&, const SceneContext& context) {
    if (!context.hasContent()) {
        SceneNotice::Show("Training", context.contentProblem(), true);
        return;
    }
    if (!context.bicycles()) {
        SceneNotice::Show("Training", context.bicycleProblem(), true);
        return;
    }
    ContentError error;
    const std::optional<ParkData> park = ParkReader::Read(ParkReader::ParkFile(context.content()), error);
    if (!park) {
        SceneNotice::Show("Training", error.message(), true);
        return;
    }
    MyAudioManager& audio = MyAudioManager::addTo(GameObject::create("Audio"));
    StuntPark::Build(*park);
    GameObject& camera = MainCamera();
    GameObject& firstPerson = FirstPersonRig::Build(kViewDistance);
    // The controller's first activation comes before the HUD's, which binds the controls to the
    // bicycle the controller spawns; the HUD is created before the bicycle, which looks for it.
    TrainingManager& training = Controller(context, camera, firstPerson, audio);
    Hud(training);
}

}  // namespace game::TrainingScene
