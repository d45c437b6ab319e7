/*
 * Puts together the race's scene in code: cameras, race controller, HUD with its overlays, and the
 * hooks that join them. Build needs loaded bicycle templates and otherwise shows a notice and
 * stops. The controller is filled in and activated before the HUD is made, and the HUD is likewise
 * activated only once its widgets are linked to its fields. From then on the two are the shared
 * state: buttons call operations on one or the other, and both reach the widgets through the
 * references stored here. Loading, rider figures and animation states are supplied as small
 * functions after both exist.
 */
#include "game/scenes/RaceScene.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/input/InputBindings.h"
#include "engine/render/Camera.h"
#include "engine/render/GreyscaleEffect.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/ads/BannerAdReferences.h"
#include "game/audio/MyAudioManager.h"
#include "game/bicycle/BicycleController.h"
#include "game/camera/BicycleCamera.h"
#include "game/camera/FinishCamera.h"
#include "game/camera/LevelFinishCam.h"
#include "game/camera/TPSCamSwitch.h"
#include "game/frontend/LoadScene.h"
#include "game/frontend/LoadingScreen.h"
#include "game/garage/Upgrades.h"
#include "game/level/LevelGenerator.h"
#include "game/race/BicycleBehaviour.h"
#include "game/race/BoosterPanel.h"
#include "game/race/DistanceTravelled.h"
#include "game/race/GameManager.h"
#include "game/race/GameplayUIManager.h"
#include "game/race/NameTag.h"
#include "game/race/RaceAutomation.h"
#include "game/race/RaceStartPresentation.h"
#include "game/race/RiderNamePool.h"
#include "game/race/StartAnimation.h"
#include "game/race/TimerController.h"
#include "game/race/TouchOnlyControls.h"
#include "game/rider/BicycleCharacters.h"
#include "game/scenes/FirstPersonRig.h"
#include "game/scenes/OnScreenControls.h"
#include "game/scenes/RaceFinishPanel.h"
#include "game/scenes/SceneContext.h"
#include "game/scenes/SceneId.h"
#include "game/scenes/SceneNotice.h"
#include "game/scenes/SettingsScreens.h"
#include "game/state/GameData.h"

namespace game::RaceScene {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using engine::ui::Icon;
using engine::ui::UiBuilder;
using OnScreenControls::Panel;
using OnScreenControls::Place;

namespace {

// Passed to RiderNamePool::Flags when the controller is filled in.
constexpr int kFlagPool = 8;
// Anchors are fractions of the parent with y pointing up, so from a top anchor a negative y moves
// down and from a right anchor a negative x moves inwards. The offsets in this scene are worked
// out to an element's centre: the progress panel is 380 wide and stands at x 214, which leaves 214
// - 190 = 24 to the left edge.
const Vec2 kTop{0.5f, 1}, kTopLeft{0, 1}, kTopRight{1, 1}, kCentre{0.5f, 0.5f};

// The follow camera behind the player's bicycle; the race controller enables it once there is one.
GameObject& MainCamera(int map) {
    GameObject& object = GameObject::create("Main Camera");
    object.setTag("MainCamera");
    auto& camera = object.addComponent<engine::Camera>();
    camera.setFieldOfView(40);
    // The far plane follows the map's view distance. The finish and first-person cameras get the
    // same value, so a change of camera does not change how far the track is seen.
    camera.setClipPlanes(0.1f, LevelGenerator::ViewDistance(map));
    auto& follow = object.addComponent<BicycleCamera>();
    follow.distance = 7;
    follow.height = 2;
    follow.lookAtHeight = 1;
    // Turned by hand while dragged, following the bicycle again when let go; and the camera switch.
    object.addComponent<PerfectMouseLook>().autoRotate = true;
    object.addComponent<TPSCamSwitch>();
    // Added switched off, so the picture keeps its colour until the effect is enabled. Only this
    // camera gets the effect here.
    object.addComponent<engine::GreyscaleEffect>().setEnabled(false);
    return object;
}

// Takes over from the follow camera at the finish plane, swinging round the player's bicycle.
GameObject& FinishCameraObject(int map) {
    GameObject& object = GameObject::create("FinishCamera");
    // Inactive from the start, so it does not compete with the follow camera. The HUD receives it
    // as finishCamera in Build.
    object.setActive(false);
    auto& camera = object.addComponent<engine::Camera>();
    // The same 40 degrees as the follow camera, so the takeover does not jump in zoom. Change the
    // two together.
    camera.setFieldOfView(40);
    camera.setClipPlanes(0.1f, LevelGenerator::ViewDistance(map));
    object.addComponent<FinishCamera>();
    return object;
}

// A plate with a flag and a name that the tag keeps over its rider on the screen.
NameTag& NameTagTemplate() {
    // The controller is given this function itself, not a finished tag. Each call makes a new
    // canvas with its own plate, flag and name, so riders do not share a tag.
    UiBuilder ui;
    GameObject& canvas = ui.canvas("PlayerNameUI", 3);
    auto& tag = canvas.addComponent<NameTag>();
    engine::ui::Image& plate = ui.image("Plate", canvas.transform(), Vec2(236, 38), OnScreenControls::kFace);
    plate.cornerRadius = 12;
    // A plate over the race must not catch touches meant for the controls under it; the flag is
    // taken out of raycasts for the same reason.
    plate.raycastTarget = false;
    // With the pivot at the middle of the lower edge, the position given to the plate is where its
    // bottom stands, and the plate rises from there instead of covering the point.
    UiBuilder::rect(plate.gameObject()).pivot = {0.5f, 0};
    engine::ui::Image& flag = ui.image("FlagImage", plate.transform(), Vec2(36, 24), {1, 1, 1, 1});
    flag.cornerRadius = 3;
    flag.raycastTarget = false;
    // The flag covers x 8 to 44 of the 236 wide plate and the name 52 to 232, which leaves a gap
    // of 8 between them and keeps both inside.
    Place(flag.gameObject(), {0, 0.5f}, {26, 0});
    engine::ui::Text& name = ui.text("PlayerName", plate.transform(), "", 20, Vec2(180, 32));
    name.bold = true;
    name.alignment = engine::ui::TextAlign::MiddleLeft;
    Place(name.gameObject(), {0, 0.5f}, {142, 0});
    tag.FlagImage = &flag;
    tag.PlayerName = &name;
    tag.plate = &UiBuilder::rect(plate.gameObject());
    return tag;
}

// One rider's row of the progress panel: a portrait and a bar in the rider's colour.
engine::ui::Slider& ProgressRow(UiBuilder& ui, const char* name, engine::Transform& parent, float y,
                                engine::Ref<engine::ui::Image>& portrait, const engine::Color& colour) {
    engine::ui::Image& icon = ui.image(std::string(name) + "Icon", parent, Vec2(30), {1, 1, 1, 1});
    icon.cornerRadius = 15;
    icon.raycastTarget = false;
    Place(icon.gameObject(), {0, 1}, {30, y});
    // Written straight into the HUD's field by reference. Hud later sets the computer riders'
    // pictures through it, so the rows must be built before that.
    portrait = &icon;
    engine::ui::Slider& bar = ui.slider(name, parent, Vec2(300, 10));
    // A slider serves as a plain progress bar: the player can't move it, and its value is left for
    // code to set.
    bar.interactable = false;
    bar.getComponent<engine::ui::Image>()->raycastTarget = false;
    // The handle is hidden through the reference first and the reference cleared after; the other
    // way round there would be nothing left to hide.
    bar.handleRect->gameObject().setActive(false);
    bar.handleRect = nullptr;
    if (bar.fillRect)
        if (auto* fill = bar.fillRect->gameObject().getComponent<engine::ui::Image>()) fill->color = colour;
    // The portrait ends at x 45 and the bar runs from 60 to 360, inside the panel's 380.
    Place(bar.gameObject(), {0, 1}, {210, y});
    return bar;
}

// Three rows 36 apart, the player's on top. The first is 22 below the panel's top and the last, at
// -94, is 22 above its bottom, so another row needs a taller panel.
void ProgressPanel(UiBuilder& ui, GameplayUIManager& hud, engine::Transform& parent) {
    const auto& colours = ui.theme().colors;
    engine::ui::Image& panel = Panel(ui, "ProgressPanel", parent, Vec2(380, 116), kTopLeft, {214, -208});
    engine::Transform& p = panel.transform();
    hud.DistanceSlider = &ProgressRow(ui, "DistanceSlider", p, -22, hud.PlayericonImg, colours.primary);
    hud.AI1_Slider = &ProgressRow(ui, "AI1_Slider", p, -58, hud.AI1IconImg, colours.accent);
    hud.AI2_Slider = &ProgressRow(ui, "AI2_Slider", p, -94, hud.AI2IconImg, colours.danger);
}

// The texts given here are only starting values; the HUD keeps both Text objects so that they can
// be rewritten during the race. The 3 in "1/3" is the player and two computer riders.
void TimerAndRank(UiBuilder& ui, GameplayUIManager& hud, engine::Transform& parent) {
    engine::ui::Image& timer = Panel(ui, "TimerPanel", parent, Vec2(220, 64), kTop, {0, -46});
    engine::ui::Text& time = ui.text("TimerText", timer.transform(), "00:00:00", 40, Vec2(200, 56));
    time.bold = true;
    hud.TimerText = &time;
    // Set in from the corner to leave room for the first-person button: this panel's right edge is
    // at -196 + 75 = -121, and the button begins at -60 - 42 = -102.
    engine::ui::Image& rank = Panel(ui, "RankPanel", parent, Vec2(150, 96), kTopRight, {-196, -62});
    engine::ui::Text& label = ui.text("RankLabel", rank.transform(), "POSITION", 18, Vec2(140, 24));
    label.color = ui.theme().colors.textDim;
    Place(label.gameObject(), kTop, {0, -18});
    engine::ui::Text& place = ui.text("Ranking", rank.transform(), "1/3", 44, Vec2(140, 56));
    place.bold = true;
    Place(place.gameObject(), {0.5f, 0}, {0, 34});
    hud.Ranking = &place;
}

// Coins and gems of this race, under the position panel.
void PickupCounts(UiBuilder& ui, GameplayUIManager& hud, engine::Transform& parent) {
    engine::ui::Image& panel = Panel(ui, "PickupPanel", parent, Vec2(260, 60), kTopRight, {-154, -150});
    // Makes one icon and number pair starting at x and returns the number for the HUD to keep. For
    // x 4 the icon covers 9 to 47 and the text 52 to 132; for x 132 the text ends at 260, exactly
    // the panel's width, so a third pair would need a wider panel.
    const auto count = [&](const char* name, Icon which, float x) -> engine::ui::Text& {
        engine::ui::Image& icon = ui.icon(std::string(name) + "Icon", panel.transform(), which, 38);
        icon.raycastTarget = false;
        Place(icon.gameObject(), {0, 0.5f}, {x + 24, 0});
        engine::ui::Text& text = ui.text(name, panel.transform(), "00", 34, Vec2(80, 48));
        text.bold = true;
        text.alignment = engine::ui::TextAlign::MiddleLeft;
        Place(text.gameObject(), {0, 0.5f}, {x + 88, 0});
        return text;
    };
    hud.coinsCollectedText = &count("coinsCollectedText", Icon::Coin, 4);
    hud.gemCollectedText = &count("gemCollectedText", Icon::Gem, 132);
}

// The nitro button (key B) inside its meter: a ring that fills from pickups and drains in a burst.
void NitroMeter(UiBuilder& ui, GameplayUIManager& hud, engine::Transform& parent) {
    // One point for the back, the ring and the button, so that they stay concentric. They are
    // created from back to front: the button of 100 lies on discs of 124 and leaves a rim of 12
    // where the fill shows.
    const Vec2 at{-110, 400};
    engine::ui::Image& back = ui.image("NitroMeterBack", parent, Vec2(124), OnScreenControls::kFace);
    // Half of the 124 size, which rounds the square into a circle. Size and radius must change
    // together.
    back.cornerRadius = 62;
    back.raycastTarget = false;
    Place(back.gameObject(), {1, 0}, at);
    hud.hiddenAtFinish.emplace_back(&back.gameObject());
    engine::ui::Image& fill = ui.image("NitroFill", parent, Vec2(124), ui.theme().colors.accent);
    fill.cornerRadius = 62;
    fill.raycastTarget = false;
    fill.filled = true;
    fill.fillMethod = engine::ui::FillMethod::Radial360;
    fill.fillOrigin = 2;
    // The meter starts empty, and the button below starts disabled to match.
    fill.setFillAmount(0);
    Place(fill.gameObject(), {1, 0}, at);
    hud.NitroFill.emplace_back(&fill);
    engine::ui::Button& button = ui.button("NitroButton", parent, "", Vec2(100), engine::ui::ButtonStyle::Secondary,
                                           Icon::Nitro);
    Place(button.gameObject(), {1, 0}, at);
    button.setInteractable(false);
    // A short nudge of the button, growing to 1.12 and returning: two yoyo loops of 0.12 seconds
    // each, so it ends at its own size. It waits to be played by code, and runs on unscaled time
    // so that slowed or stopped game time does not hold it.
    auto& nudge = button.gameObject().addComponent<engine::TweenAnimation>();
    nudge.kind = engine::TweenAnimationKind::Scale;
    nudge.endValue = Vec3(1.12f);
    nudge.duration = 0.12f;
    nudge.loops = 2;
    nudge.loopType = engine::LoopType::Yoyo;
    nudge.autoplay = false;
    nudge.ignoreTimeScale = true;
    hud.NitroButton.emplace_back(&button.gameObject());
    // Taken from the HUD, so hud.GM must be set before this is called; Hud does that right after
    // adding the component. The listener keeps its own reference and tests it at each click.
    engine::Ref<GameManager> race = hud.GM;
    button.onClick.addListener([race] {
        if (race) race->NitroPressed();
    });
}

// A flip's name and its reward, over the bicycle's head; it pops in and the race hides it again.
GameObject& FlipBanner(UiBuilder& ui, engine::Transform& parent, const char* name, const char* caption) {
    engine::ui::Image& banner = Panel(ui, name, parent, Vec2(420, 92), kCentre, {0, 230});
    banner.color = ui.theme().colors.primary;
    engine::ui::Text& text = ui.text(std::string(name) + "Text", banner.transform(), caption, 44, Vec2(400, 60));
    text.bold = true;
    Place(text.gameObject(), kCentre, {0, 12});
    // The amount is read from the controller's own constant, so the banner follows when the reward
    // is changed.
    engine::ui::Text& reward = ui.text(std::string(name) + "Reward", banner.transform(),
                                       "+" + std::to_string(GameManager::kFlipReward) + " coins", 22, Vec2(400, 30));
    Place(reward.gameObject(), kCentre, {0, -26});
    OnScreenControls::AddPop(banner.gameObject());
    banner.gameObject().setActive(false);
    return banner.gameObject();
}

// All four banners stand on the same spot, 230 above the centre, so two shown at once would cover
// each other. The controller holds them directly; the HUD has no reference to them.
void FlipBanners(UiBuilder& ui, GameManager& race, engine::Transform& parent) {
    race.FrontFlipImg = &FlipBanner(ui, parent, "FrontFlipImg", "FRONT FLIP!");
    race.BackFlipImg = &FlipBanner(ui, parent, "BackFlipImg", "BACK FLIP!");
    race.LeftFlipImg = &FlipBanner(ui, parent, "LeftFlipImg", "LEFT SIDE FLIP!");
    race.RightFlipImg = &FlipBanner(ui, parent, "RightFlipImg", "RIGHT SIDE FLIP!");
}

// Red and plain, in the middle of the screen; the picture turns grey behind it.
void WrongWay(UiBuilder& ui, GameplayUIManager& hud, engine::Transform& parent) {
    engine::ui::Image& panel = ui.image("WrongWayPanel", parent, Vec2(520, 150), ui.theme().colors.danger);
    panel.cornerRadius = 24;
    panel.shadowSize = 16;
    panel.raycastTarget = false;
    Place(panel.gameObject(), kCentre, {0, 110});
    engine::ui::Text& warning = ui.text("WrongWayText", panel.transform(), "WRONG WAY", 64, Vec2(500, 80));
    warning.bold = true;
    Place(warning.gameObject(), kCentre, {0, 18});
    engine::ui::Text& hint = ui.text("WrongWayHint", panel.transform(), "Turn around and follow the track", 24,
                                     Vec2(500, 36));
    Place(hint.gameObject(), kCentre, {0, -42});
    // Hidden only after its texts are in place. The HUD shows and hides the whole warning through
    // this one object.
    panel.gameObject().setActive(false);
    hud.WrongWayPanel = &panel.gameObject();
}

// One row in two columns that meet near the card's middle: the keys are right-aligned and end at
// -175 + 165 = -10, the explanation is left-aligned and begins at 185 - 165 = 20. Both widths are
// fixed at 330, so long captions have to fit that.
void TutorialLine(UiBuilder& ui, engine::Transform& parent, const char* name, const std::string& keys, const char* does,
                  float y) {
    engine::ui::Text& key = ui.text(std::string(name) + "Keys", parent, keys, 26, Vec2(330, 40));
    key.bold = true;
    key.color = ui.theme().colors.gold;
    key.alignment = engine::ui::TextAlign::MiddleRight;
    Place(key.gameObject(), kTop, {-175, y});
    engine::ui::Text& what = ui.text(std::string(name) + "Does", parent, does, 26, Vec2(330, 40));
    what.alignment = engine::ui::TextAlign::MiddleLeft;
    Place(what.gameObject(), kTop, {185, y});
}

// How to ride, over the race held still; its button releases the race.
void Tutorial(UiBuilder& ui, GameplayUIManager& hud, engine::Transform& parent, GameManager& race) {
    // Created with no size and then stretched over the canvas, so it fits every screen shape. Its
    // raycastTarget is not turned off as it is on the race's plates, because an overlay should
    // keep touches from what lies behind it.
    GameObject& shade = ui.image("TutorialPanel", parent, Vec2(0), ui.theme().colors.overlay).gameObject();
    UiBuilder::rect(shade).stretchToParent();
    engine::ui::Image& card = ui.panel("TutorialCard", shade.transform(), Vec2(780, 590));
    Place(card.gameObject(), kCentre, {0, 0});
    engine::Transform& c = card.transform();
    engine::ui::Text& title = ui.text("TutorialTitle", c, "HOW TO RIDE", ui.theme().fontSizes.heading, Vec2(700, 56));
    title.bold = true;
    Place(title.gameObject(), kTop, {0, -46});
    // The keys as the player has bound them.
    using engine::InputAction;
    // Read once while the panel is built; this function does nothing to refresh the captions if a
    // key is bound anew later.
    const auto& keys = engine::Engine::current().service<engine::Input>().bindings();
    // The six rows are 44 apart, from -112 to -332. The text below them is 76 high around -404 and
    // so begins at -366; a seventh row at -376 would run into it.
    TutorialLine(ui, c, "Pedal", keys.keysCaption(InputAction::Pedal), "pedal", -112);
    TutorialLine(ui, c, "Brake", keys.keysCaption(InputAction::Brake), "brake, then reverse", -156);
    TutorialLine(ui, c, "Steer", keys.keysCaption(InputAction::SteerLeft, InputAction::SteerRight), "steer", -200);
    TutorialLine(ui, c, "Sprint", keys.keysCaption(InputAction::Sprint), "sprint", -244);
    TutorialLine(ui, c, "Hop", keys.keysCaption(InputAction::Hop), "hop", -288);
    TutorialLine(ui, c, "Respawn", keys.keysCaption(InputAction::Respawn), "put the bicycle back", -332);
    engine::ui::Text& screen = ui.text(
        "TutorialScreen", c,
        "On the screen: the arrow buttons steer, pedal and brake, the lightning button sprints "
        "and the flag hops. Beat both riders to the finish line!",
        24, Vec2(680, 76));
    screen.color = ui.theme().colors.textDim;
    Place(screen.gameObject(), kTop, {0, -404});
    engine::ui::Button& ride = ui.button("CloseTutorial", c, "RIDE!", Vec2(260, 76));
    Place(ride.gameObject(), {0.5f, 0}, {0, 62});
    engine::Ref<GameManager> controller = &race;
    // Closing goes through the controller, not just by hiding the panel, since the race has to be
    // released as well.
    ride.onClick.addListener([controller] {
        if (controller) controller->CloseTut();
    });
    shade.setActive(false);
    hud.TutorialPanel = &shade;
}

// Binds a button to one of the HUD's operations.
void OnClick(engine::ui::Button& button, GameplayUIManager& hud, void (GameplayUIManager::*operation)()) {
    // The operation is a member function pointer, so one helper serves every HUD button. The call
    // goes through get() because ->* needs the plain pointer, and the reference is tested first so
    // that a click without a HUD does nothing.
    engine::Ref<GameplayUIManager> target = &hud;
    button.onClick.addListener([target, operation] {
        if (target) (target.get()->*operation)();
    });
}

// Pause and restart, beside the timer.
void PauseAndRestartButtons(UiBuilder& ui, GameplayUIManager& hud, engine::Transform& parent) {
    // The timer reaches 110 to the right of the centre, pause covers 126 to 198 and restart 210 to
    // 282. Widening the timer means moving both buttons.
    engine::ui::Button& pause = ui.button("Pausebutton", parent, "", Vec2(72), engine::ui::ButtonStyle::Secondary,
                                          Icon::Pause);
    Place(pause.gameObject(), kTop, {162, -46});
    OnClick(pause, hud, &GameplayUIManager::OnPauseGame);
    hud.Pausebutton = &pause.gameObject();
    engine::ui::Button& restart = ui.button("Restartbutton", parent, "", Vec2(72), engine::ui::ButtonStyle::Secondary,
                                            Icon::Restart);
    Place(restart.gameObject(), kTop, {246, -46});
    // The same operation as Restart in the pause panel, so both buttons take one path.
    OnClick(restart, hud, &GameplayUIManager::OnRestartAdbutton);
    hud.Restartbutton = &restart.gameObject();
}

// Returns the button without a listener; the caller binds it. The callers step y by 84 for buttons
// 72 high, which leaves 12 between them.
engine::ui::Button& PanelButton(UiBuilder& ui, engine::Transform& card, const char* name, const char* caption,
                                engine::ui::ButtonStyle style, Icon icon, float y) {
    engine::ui::Button& button = ui.button(name, card, caption, Vec2(380, 72), style, icon);
    Place(button.gameObject(), kTop, {0, y});
    return button;
}

// The pause panel over the held race: resume, restart (also on a random rider), or go home.
void PausePanel(UiBuilder& ui, GameplayUIManager& hud, engine::Transform& parent) {
    GameObject& shade = ui.image("SettingsUIPanel", parent, Vec2(0), ui.theme().colors.overlay).gameObject();
    UiBuilder::rect(shade).stretchToParent();
    engine::ui::Image& card = ui.panel("PauseCard", shade.transform(), Vec2(460, 460));
    Place(card.gameObject(), kCentre, {0, 0});
    engine::Transform& c = card.transform();
    engine::ui::Text& title = ui.text("PauseTitle", c, "PAUSED", ui.theme().fontSizes.heading, Vec2(400, 56));
    title.bold = true;
    Place(title.gameObject(), kTop, {0, -50});
    using engine::ui::ButtonStyle;
    OnClick(PanelButton(ui, c, "ResumeButton", "Resume", ButtonStyle::Success, Icon::Play, -130), hud,
            &GameplayUIManager::AdResume);
    OnClick(PanelButton(ui, c, "RestartButton", "Restart", ButtonStyle::Primary, Icon::Restart, -214), hud,
            &GameplayUIManager::OnRestartAdbutton);
    OnClick(PanelButton(ui, c, "RandomRiderButton", "Random rider", ButtonStyle::Secondary, Icon::Play, -298), hud,
            &GameplayUIManager::TryCharacterAdBtn);
    OnClick(PanelButton(ui, c, "HomeButton", "Home", ButtonStyle::Secondary, Icon::Home, -382), hud,
            &GameplayUIManager::AdHomeBtn);
    // Gets the shade and the card while the panel is still being put together, after the card's
    // own buttons and before the whole is hidden.
    SettingsScreens::AddToPause(ui, hud, shade, card);
    shade.setActive(false);
    BannerAdReferences::CarryOn(shade);
    hud.SettingsUIPanel = &shade;
}

// The connectivity test's failure: the race stays frozen until Retry reloads it.
void RetryPopup(UiBuilder& ui, GameplayUIManager& hud, engine::Transform& parent) {
    GameObject& shade = ui.image("retryPopup", parent, Vec2(0), ui.theme().colors.overlay).gameObject();
    UiBuilder::rect(shade).stretchToParent();
    engine::ui::Image& card = ui.panel("RetryCard", shade.transform(), Vec2(560, 300));
    Place(card.gameObject(), kCentre, {0, 0});
    engine::ui::Text& title = ui.text("RetryTitle", card.transform(), "NO CONNECTION", ui.theme().fontSizes.heading,
                                      Vec2(500, 56));
    title.bold = true;
    Place(title.gameObject(), kTop, {0, -50});
    engine::ui::Text& hint = ui.text("RetryHint", card.transform(), "Check your internet connection and try again.", 24,
                                     Vec2(500, 40));
    hint.color = ui.theme().colors.textDim;
    Place(hint.gameObject(), kTop, {0, -112});
    engine::ui::Button& retry = ui.button("RetryButton", card.transform(), "Retry", Vec2(260, 72));
    Place(retry.gameObject(), {0.5f, 0}, {0, 62});
    // Retrying is left to the HUD; the popup is not hidden here.
    OnClick(retry, hud, &GameplayUIManager::RetryConnection);
    shade.setActive(false);
    hud.retryPopup = &shade;
}

// The front and back flips, for a finger or the mouse (side flips are swipes); on the keys the
// bicycle's own air rotation flips it. A flip while the bicycle cannot stunt is ignored.
void FlipButtons(UiBuilder& ui, GameplayUIManager& hud, GameManager& race, engine::Transform& parent) {
    // The stunt number does two jobs: it is what PerformStunt receives, and 0 or 1 decides whether
    // the button is stored as the HUD's frontFlip or backFlip. A new row with another number would
    // overwrite backFlip.
    const struct {
        const char* name;
        const char* caption;
        int stunt;
        float y;
    } flips[] = {{"FrontFlip", "FRONT FLIP", 0, -330}, {"BackFlip", "BACK FLIP", 1, -402}};
    engine::Ref<GameManager> controller = &race;
    for (const auto& flip : flips) {
        engine::ui::Button& button = ui.button(flip.name, parent, flip.caption, Vec2(236, 60),
                                               engine::ui::ButtonStyle::Secondary);
        Place(button.gameObject(), kTopLeft, {142, flip.y});
        // Copied out of the row so that the listener holds the number itself. The table is local
        // and is gone by the time a button is clicked.
        const int stunt = flip.stunt;
        button.onClick.addListener([controller, stunt] {
            if (controller) controller->PerformStunt(stunt);
        });
        (stunt == 0 ? hud.frontFlip : hud.backFlip) = &button;
    }
}

GameplayUIManager& Hud(GameManager& race) {
    UiBuilder ui;
    GameObject& canvas = ui.canvas("GameplayUI", 5);
    // Held inactive while it is put together, so that it hides its in-race panel complete.
    canvas.setActive(false);
    auto& hud = canvas.addComponent<GameplayUIManager>();
    // Set before any part is built, because NitroMeter copies this reference for its listener.
    hud.GM = &race;
    // A sibling of the in-race panel, not a child, so the riding controls and the panel can be
    // shown and hidden separately.
    GameObject& controls = ui.node("Controls", canvas.transform(), Vec2(0));
    UiBuilder::rect(controls).stretchToParent();
    const OnScreenControls::Layouts layouts = OnScreenControls::Build(ui, hud, controls.transform(), hud.riderButtons);
    hud.ButtonControls = layouts.buttons;
    hud.JoystickControls = layouts.joystick;
    // An empty node that gives the tilt controls an object to switch on and off like the other two
    // layouts; nothing is drawn in it here.
    GameObject& tilt = ui.node("GyroControls", controls.transform(), Vec2(0));
    UiBuilder::rect(tilt).stretchToParent();
    hud.GyroControls = &tilt;

    GameObject& panel = ui.node("GameplayUIPanel", canvas.transform(), Vec2(0));
    UiBuilder::rect(panel).stretchToParent();
    hud.GameplayUIPanel = &panel;
    TimerAndRank(ui, hud, panel.transform());
    ProgressPanel(ui, hud, panel.transform());
    PickupCounts(ui, hud, panel.transform());
    NitroMeter(ui, hud, panel.transform());
    engine::ui::Button& firstPerson = ui.button("FpCameraButton", panel.transform(), "", Vec2(84),
                                                engine::ui::ButtonStyle::Secondary, Icon::Camera);
    Place(firstPerson.gameObject(), kTopRight, {-60, -62});
    // The HUD keeps the button twice, as a Button and as its object in cambutton. Both must point
    // to the same one.
    hud.FpCameraButton = &firstPerson;
    hud.cambutton = &firstPerson.gameObject();
    PauseAndRestartButtons(ui, hud, panel.transform());
    engine::Ref<GameManager> controller = &race;
    firstPerson.onClick.addListener([controller] {
        if (controller) controller->OnClick_CameraSwitch();
    });
    WrongWay(ui, hud, panel.transform());
    FlipBanners(ui, race, panel.transform());
    // The flip buttons get a node of their own so that TouchOnlyControls below can handle them as
    // a group, together with the riding controls, without touching the rest of the panel.
    GameObject& flips = ui.node("FlipButtons", panel.transform(), Vec2(0));
    UiBuilder::rect(flips).stretchToParent();
    FlipButtons(ui, hud, race, flips.transform());
    canvas.addComponent<TouchOnlyControls>().controls = {&controls, &flips};
    // Starts empty and hidden. It hangs on the canvas, not on the in-race panel, so hiding that
    // panel does not hide the notice.
    engine::ui::Text& stuck = ui.text("WedgeNotice", canvas.transform(), "", ui.theme().fontSizes.heading,
                                      Vec2(1200, 80));
    stuck.bold = true;
    Place(stuck.gameObject(), kCentre, {0, 220});
    stuck.gameObject().setActive(false);
    hud.wedgeNotice = &stuck;
    // The overlays are created after the in-race panel, so that they lie over it and not under it.
    PausePanel(ui, hud, canvas.transform());
    Tutorial(ui, hud, canvas.transform(), race);
    RetryPopup(ui, hud, canvas.transform());
    RaceFinishPanel::Build(ui, hud, canvas.transform());
    // The player and the computer riders draw from the same set of portraits, one request for
    // kRiderModels of them.
    hud.PlayerIcon = hud.AIIcon = RiderNamePool::Portraits(GameManager::kRiderModels);
    // The computer riders show a plain portrait until they pass the start plane.
    const engine::ui::Sprite stranger = RiderNamePool::Stranger();
    // Works only after ProgressPanel has filled both references. The player's own portrait is not
    // set here.
    hud.AI1IconImg->sprite = hud.AI2IconImg->sprite = stranger;
    // Last on purpose: the HUD wakes up with its widgets in place. A field set after this line is
    // not there yet during its activation.
    canvas.setActive(true);
    return hud;
}

GameManager& RaceController(const SceneContext& context, GameObject& camera, GameObject& firstPerson,
                            MyAudioManager& audio) {
    GameObject& object = GameObject::create("GameManager");
    // Held inactive while its scene values are set: it acts on them when created.
    object.setActive(false);
    auto& race = object.addComponent<GameManager>();
    // The controller gets the addresses of the templates, not copies, so the context's list must
    // stay in place for as long as the race uses it. Build has already made sure that the list
    // exists.
    for (const BicycleTemplate& bicycle : context.bicycles()->bicycles()) race.mBicycles.push_back(&bicycle);
    race.TPCamera = &camera;
    race.FPCamera = &firstPerson;
    race.InActiveColliders = &GameObject::create("InActiveColliders");
    race.myAudioManager = &audio;
    // The function is stored, without a call, so that tags can be made when there are riders to
    // carry them. SpeedmeterUI below is set in the same way.
    race.PlayerNameUI = NameTagTemplate;
    race.Flags = RiderNamePool::Flags(kFlagPool);
    race.AINames = RiderNamePool::Names();
    race.SpeedmeterUI = OnScreenControls::SpeedMeterFor;
    // One follow object for each of the two computer riders. Each carries a LevelFinishCam that
    // knows this controller, and the reference is set while the controller is still inactive.
    race.AIFollowObj = {&GameObject::create("AI1FollowObj"), &GameObject::create("AI2FollowObj")};
    for (const auto& follow : race.AIFollowObj) follow->addComponent<LevelFinishCam>()._GameManager = &race;
    // The components a bicycle needs to take part in a race, added in this order. The function
    // captures nothing, so it can be called at any time and for any bicycle.
    race.raceParts = [](GameObject& bicycle) {
        bicycle.addComponent<DistanceTravelled>();
        bicycle.addComponent<TimerController>();
        bicycle.addComponent<BicycleBehaviour>();
        bicycle.addComponent<Upgrades>();
    };
    // Everything above must be set by now, because the controller starts working here. The command
    // line's bicycle index is written afterwards, so nothing done during activation can replace
    // it.
    object.setActive(true);
    // A bicycle chosen on the command line is for this race only: the save keeps the player's own.
    if (context.options().race && context.options().race->bicycle)
        race.CurrentBicycleIndex = *context.options().race->bicycle;
    return race;
}

// A race opened from the command line: the autopilot and the report, after the controller.
void Automation(const SceneContext& context) {
    // Without race options nothing is created, nor when they ask for neither the autopilot nor a
    // report. Asking only to end the run when the race is over is therefore not enough to bring
    // the automation in.
    const auto& race = context.options().race;
    if (!race || (!race->autopilot && race->report.empty())) return;
    auto& automation = GameObject::create("RaceAutomation").addComponent<RaceAutomation>();
    automation.autopilot = race->autopilot;
    automation.reportFile = race->report;
    automation.endRunWhenOver = race->endRunWhenOver;
}

}  // namespace

void Build(engine::Scene&, const SceneContext& context) {
    if (!context.bicycles()) {
        // Without templates there is no race to build: the notice carries the reason from the
        // context, and no camera, controller or HUD is made.
        SceneNotice::Show("Race", context.bicycleProblem(), true);
        return;
    }
    // Read once and used for all three cameras, so they agree on the map.
    const int map = GameData::GetCurrentMapIndex();
    // Created before the controller, which takes a reference to it.
    MyAudioManager& audio = MyAudioManager::addTo(GameObject::create("Audio"));
    GameObject& camera = MainCamera(map);
    GameObject& firstPerson = FirstPersonRig::Build(LevelGenerator::ViewDistance(map));
    // The controller's first activation comes before the HUD's: it is created first. It builds the
    // start countdown once the environment stands, and the presentation plays it.
    GameManager& race = RaceController(context, camera, firstPerson, audio);
    GameplayUIManager& hud = Hud(race);
    // Set once the HUD is already active, like sceneLoader below, so neither can be used during
    // the HUD's activation.
    hud.finishCamera = &FinishCameraObject(map);
    // Home and Restart go through the loading screen, as every change of scene does.
    engine::Ref<LoadScene> loader = &LoadingScreen::Build(hud.gameObject(), int(SceneId::Menu));
    // The HUD asks for a scene by number and need not know the loading screen. The loader's
    // reference is tested on each call, so a request without a loader is dropped.
    hud.sceneLoader = [loader](int scene) {
        if (loader) loader->StartLoad(scene);
    };
    // Finds the player's figure on a bicycle, or gives null when the bicycle has no
    // BicycleCharacters, so callers must be ready for null.
    const auto figureOf = [](GameObject& bicycle) -> GameObject* {
        const auto* riders = bicycle.getComponent<BicycleCharacters>();
        return riders ? riders->player : nullptr;
    };
    // These hooks belong to the classes, not to single objects, so one assignment serves all
    // riders. They capture nothing from this scene and can stay set after it closes; building
    // another race simply assigns them again.
    LevelFinishCam::riderFigureOf = figureOf;
    DistanceTravelled::riderFigureOf = figureOf;
    // The finish's cheer or slump, on the animator of the figure (or of the figure on a bicycle).
    DistanceTravelled::playRiderState = [](GameObject& figure, const std::string& state) {
        auto* animator = figure.getComponentInChildren<engine::Animator>();
        if (animator) animator->play(state);
    };
    // Needs both the controller and the finished HUD, so it can't move further up.
    BoosterPanel::Build(race, hud);
    GameObject::create("StartPresentation").addComponent<RaceStartPresentation>();
    // Comes last, when the controller, the HUD and the start presentation that an automated race
    // depends on are all there.
    Automation(context);
}

}  // namespace game::RaceScene
