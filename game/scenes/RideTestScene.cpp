#include "game/scenes/RideTestScene.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/audio/MyAudioManager.h"
#include "game/bicycle/BicycleController.h"
#include "game/bicycle/BicycleFactory.h"
#include "game/bicycle/ControlsHud.h"
#include "game/bicycle/MobileButtonHandler.h"
#include "game/bicycle/WedgeWatch.h"
#include "game/camera/BicycleCamera.h"
#include "game/content/BicycleCatalog.h"
#include "game/content/ContentFolder.h"
#include "game/rider/BicycleCharacters.h"
#include "game/scenes/OnScreenControls.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

Color rgb(int r, int g, int b) { return engine::RenderSettings::rgb255(r, g, b); }

const Color kGrass = rgb(104, 156, 78);
const Color kDirt = rgb(168, 128, 86);
const Color kRamp = rgb(196, 150, 96);
const Color kWood = rgb(150, 98, 56);
const Color kObstacle = rgb(200, 70, 50);
const Color kStone = rgb(140, 136, 128);

// A solid box, drawn and collided alike.
GameObject& Block(const char* name, const Vec3& centre, const Vec3& size, const Color& colour,
                  const Quat& rotation = Quat(1, 0, 0, 0)) {
    GameObject& g = GameObject::create(name);
    g.transform().setPositionAndRotation(centre, rotation);
    g.addComponent<engine::BoxCollider>().setSize(size);
    engine::MeshBuilder mesh;
    mesh.setColor(colour).box(Vec3(0), size);
    g.addComponent<engine::MeshRenderer>(mesh.build(), engine::Material::lit());
    return g;
}

// A painted strip lying on the ground, seen but not felt.
void Decal(const char* name, const Vec3& centre, const Vec2& size, const Color& colour) {
    GameObject& g = GameObject::create(name);
    g.transform().setPosition(centre + Vec3(0, 0.004f, 0));
    engine::MeshBuilder mesh;
    mesh.setColor(colour).box(Vec3(0), Vec3(size.x, 0.006f, size.y));
    g.addComponent<engine::MeshRenderer>(mesh.build(), engine::Material::lit());
}

// A trigger volume standing on the ground at `foot`, facing +Z.
GameObject& Volume(const char* name, const char* tag, const Vec3& foot, const Vec3& size) {
    GameObject& g = GameObject::create(name);
    g.setTag(tag);
    g.transform().setPosition(foot);
    auto& box = g.addComponent<engine::BoxCollider>();
    box.setSize(size);
    box.setCenter(Vec3(0, size.y * 0.5f, 0));
    box.setTrigger(true);
    return g;
}

// A slab whose top rises from the ground at `fromZ` to `height` over `length` metres of run,
// `width` wide, centred on `x`. Thick enough that its front face reaches the ground.
void Incline(const char* name, float x, float fromZ, float length, float height, float width, const Color& colour,
             float baseY = 0) {
    const float slope = std::atan2(height, length);
    const float top = std::sqrt(length * length + height * height);
    const float thickness = height + 0.6f;
    const Quat pitch = engine::rotation::euler(-slope * engine::Mathf::Rad2Deg, 0, 0);
    const Vec3 topMiddle(x, baseY + height * 0.5f, fromZ + length * 0.5f);
    const Vec3 down = pitch * Vec3(0, -1, 0);
    Block(name, topMiddle + down * (thickness * 0.5f), Vec3(width, thickness, top), colour, pitch);
}

// The same falling away: from `height` at `fromZ` down to the ground.
void Decline(const char* name, float x, float fromZ, float length, float height, float width, const Color& colour) {
    const float slope = std::atan2(height, length);
    const float top = std::sqrt(length * length + height * height);
    const float thickness = height + 0.6f;
    const Quat pitch = engine::rotation::euler(slope * engine::Mathf::Rad2Deg, 0, 0);
    const Vec3 topMiddle(x, height * 0.5f, fromZ + length * 0.5f);
    const Vec3 down = pitch * Vec3(0, -1, 0);
    Block(name, topMiddle + down * (thickness * 0.5f), Vec3(width, thickness, top), colour, pitch);
}

void BuildGround(bool full) {
    Block("Ground", Vec3(0, -0.5f, 150), Vec3(220, 1, 520), kGrass);
    if (!full) return;

    // The main lane (x = 0): a dirt strip with kickers, ramps with landings, a gap and a wooden section.
    Decal("Track", Vec3(0, 0, 150), Vec2(6, 500), kDirt);
    Incline("Kicker", 0, 25, 2.2f, 0.45f, 3, kRamp);
    Incline("RampMedium", 0, 55, 5, 1.4f, 4, kRamp);
    Block("RampMediumTop", Vec3(0, 0.7f - 0.05f, 62), Vec3(4, 1.4f, 4), kRamp);
    Decline("RampMediumLanding", 0, 64, 6, 1.4f, 4, kRamp);
    Incline("RampBig", 0, 95, 8, 2.8f, 5, kRamp);
    Block("RampBigSupport", Vec3(0, 1.4f - 0.02f, 103.5f), Vec3(5, 2.8f, 1), kRamp);
    Decline("RampBigLanding", 0, 118, 10, 2.6f, 6, kRamp);
    // The gap: up onto a platform, four metres of nothing, and the platform beyond.
    Incline("GapTakeoff", 0, 150, 6, 1.5f, 4, kStone);
    Block("GapPlatformA", Vec3(0, 0.75f, 160), Vec3(4, 1.5f, 8), kStone);
    Block("GapPlatformB", Vec3(0, 0.75f, 172), Vec3(4, 1.5f, 8), kStone);
    Decline("GapDown", 0, 176, 6, 1.5f, 4, kStone);
    // The wooden section: planks over a volume that changes the riding sound.
    for (float z = RideTestScene::kWoodStart; z < RideTestScene::kWoodStart + RideTestScene::kWoodLength; z += 0.5f)
        Block("Plank", Vec3(0, 0.02f, z + 0.25f), Vec3(4.2f, 0.06f, 0.42f),
              (int(z * 2) % 2) ? kWood : rgb(160, 106, 62));
    Volume("WoodSection", "Wood", Vec3(0, 0, RideTestScene::kWoodStart + RideTestScene::kWoodLength * 0.5f),
           Vec3(4.2f, 2, RideTestScene::kWoodLength));

    // The slope lane (x = -16): up a long incline onto a plateau and down again.
    Incline("Slope", -16, 20, 40, 5, 8, kGrass);
    Block("SlopePlateau", Vec3(-16, 2.5f, 70), Vec3(8, 5, 20), kGrass);
    Decline("SlopeDown", -16, 80, 30, 5, 8, kGrass);

    // The obstacle lane (x = 14): crates to crash into, and small kickers between them.
    for (int i = 0; i < 4; ++i) {
        GameObject& crate = Block("Crate", Vec3(14 + (i % 2 ? 1.2f : -1.2f), 0.5f, 30 + 25 * float(i)), Vec3(1, 1, 1),
                                  kObstacle);
        crate.setTag("Obstacle");
        Incline("LaneKicker", 14, 42 + 25 * float(i), 1.6f, 0.3f, 2.5f, kRamp);
    }

    // Respawn points along the main lane: a crash or R puts the bicycle back at the last one passed.
    for (float z : {5.0f, 85.0f, 140.0f, 200.0f}) Volume("RespawnPoint", "Respawn", Vec3(0, 0, z), Vec3(6, 2.5f, 1.5f));
    Volume("RespawnPoint", "Respawn", Vec3(-16, 0, 5), Vec3(8, 2.5f, 1.5f));
    Volume("RespawnPoint", "Respawn", Vec3(14, 0, 5), Vec3(6, 2.5f, 1.5f));
}

void SetTheScene() {
    engine::Renderer& renderer = engine::Engine::current().service<engine::Renderer>();
    engine::RenderSettings& s = renderer.settings();
    s.ambientMode = engine::AmbientMode::Trilight;
    s.ambientSkyColor = rgb(150, 172, 205);
    s.ambientEquatorColor = rgb(122, 122, 116);
    s.ambientGroundColor = rgb(82, 72, 60);
    s.fog = true;
    s.fogColor = rgb(198, 218, 232);
    s.fogStartDistance = 40;
    s.fogEndDistance = 260;
    s.skyTopColor = rgb(70, 128, 212);
    s.skyHorizonColor = s.fogColor;
    s.skyBottomColor = s.fogColor;
    GameObject& sun = GameObject::create("Sun");
    sun.transform().setEulerAngles(Vec3(48, -30, 0));
    auto& light = sun.addComponent<engine::DirectionalLight>();
    light.setColor(rgb(255, 245, 228));
    light.setIntensity(0.95f);
}

// Where the bicycle tells the rider it is stuck, above the middle of the screen; hidden until then.
engine::ui::Text& WedgeNotice() {
    engine::ui::UiBuilder ui;
    engine::GameObject& canvas = ui.canvas("NoticeCanvas", 5);
    engine::ui::Text& text = ui.text("WedgeNotice", canvas.transform(), "", ui.theme().fontSizes.heading, {1200, 80});
    text.bold = true;
    engine::ui::UiBuilder::rect(text.gameObject()).anchoredPosition = {0, 220};
    text.gameObject().setActive(false);
    return text;
}

// The keys of the riding ground that a race would give to its HUD: J jumps, R respawns.
class RideKeys : public engine::Component {
public:
    engine::Ref<BicycleController> bicycle;
    void update() override {
        auto& input = engine::Engine::current().service<engine::Input>();
        if (!bicycle) return;
        if (input.getActionDown(engine::InputAction::Jump)) bicycle->Jump();
        if (input.getActionDown(engine::InputAction::Respawn)) bicycle->RespawnCycle("key R");
    }
};

// The on-screen controls of the riding ground, for a mouse or a finger: the buttons layout (pedal,
// steering, sprint and hop buttons) or the joystick layout (a floating joystick with its own pedal
// buttons), and buttons to respawn and to change the layout. The bicycle binds them as it would a
// race HUD's. While bound, the pedal buttons decide the pedal input, so the keys and a game
// controller could not drive; moving the bicycle with them hands it back (layout 2 binds nothing),
// and the next press on the screen takes it again. The hop button jumps, as in a race.
// They are shown while the player uses a finger or the mouse, and from the start; after
// `kHideAfterSeconds` on the keys or a game controller they go (and catch no presses), and the
// first press on the screen brings them back.
class RideControls : public ControlsHud {
public:
    static constexpr float kHideAfterSeconds = 3;

    engine::Ref<BicycleController> bicycle;
    engine::Ref<engine::GameObject> controls;  // everything on the screen that hides with them
    engine::Ref<engine::GameObject> buttonsLayout;
    engine::Ref<engine::GameObject> joystickLayout;
    std::vector<engine::Ref<MobileButtonHandler>> handlers;
    int touchLayout = 0;
    bool touching = false;

    void update() override {
        auto& input = engine::Engine::current().service<engine::Input>();
        FollowDevice(input);
        if (!bicycle) return;
        const bool steeredByKeys = input.getAxisRaw("Horizontal") != 0 || input.getAxisRaw("Vertical") != 0;
        if (touching && (steeredByKeys || !Shown())) UseKeys();
        else if (!touching && ScreenHeld()) UseScreen();
        JumpOnHop();
    }

    bool Shown() const { return controls && controls->activeSelf(); }

    void SwitchLayout() {
        touchLayout = touchLayout == 0 ? 1 : 0;
        ShowLayout();
        if (touching) UseScreen();
    }

    void ShowLayout() {
        if (buttonsLayout) buttonsLayout->setActive(touchLayout == 0);
        if (joystickLayout) joystickLayout->setActive(touchLayout == 1);
    }

private:
    static constexpr int kKeysOnly = 2;
    bool hopWasHeld_ = false;
    float onKeysSeconds_ = 0;

    // Hiding releases the buttons (a hidden button held by a finger would stay pressed) and the
    // stick; the bicycle goes back to the keys in the same frame.
    void FollowDevice(const engine::Input& input) {
        const engine::InputDevice device = input.lastDevice();
        const bool onKeys = device == engine::InputDevice::Keyboard || device == engine::InputDevice::Controller;
        onKeysSeconds_ = onKeys ? onKeysSeconds_ + engine::Engine::current().time().unscaledDeltaTime() : 0;
        const bool show = onKeysSeconds_ < kHideAfterSeconds;
        if (controls && controls->activeSelf() != show) controls->setActive(show);
    }

    bool ScreenHeld() const {
        for (const auto& h : handlers)
            if (h && h->buttonPressed != 0) return true;
        auto* stick = floatingJoystick ? floatingJoystick->getComponent<engine::ui::FloatingJoystick>() : nullptr;
        return stick && stick->held();
    }
    void UseScreen() {
        touching = true;
        ControlsDropdownIndex = touchLayout;
        Unbind();
        bicycle->InitilizeControls();
    }
    void UseKeys() {
        touching = false;
        ControlsDropdownIndex = kKeysOnly;
        Unbind();
    }
    void Unbind() {
        bicycle->mobileControls = MobileControls{};
        bicycle->floatingJoystick = nullptr;
    }
    void JumpOnHop() {
        const MobileButtonHandler* hop = bicycle->mobileControls.bHop.get();
        const bool held = hop && hop->buttonPressed != 0;
        if (held && !hopWasHeld_) bicycle->Jump();
        hopWasHeld_ = held;
    }
};

using engine::ui::UiBuilder;
using OnScreenControls::Place;

RideControls& BuildControls() {
    using engine::ui::Icon;
    UiBuilder ui;
    engine::GameObject& canvas = ui.canvas("RideControls", 5);
    auto& hud = canvas.addComponent<RideControls>();
    hud.ControlsDropdownIndex = 2;  // the keys drive until the screen is pressed
    const Vec2 topRight{1, 1};
    engine::GameObject& controls = ui.node("OnScreenControls", canvas.transform(), Vec2(0));
    UiBuilder::rect(controls).stretchToParent();

    const OnScreenControls::Layouts layouts = OnScreenControls::Build(ui, hud, controls.transform(), hud.handlers);

    engine::ui::Button& respawn = ui.button("Respawn", controls.transform(), "", Vec2(84),
                                            engine::ui::ButtonStyle::Secondary, Icon::Restart);
    Place(respawn.gameObject(), topRight, {-60, -60});
    respawn.onClick.addListener([&hud] {
        if (hud.bicycle) hud.bicycle->RespawnCycle("button Respawn");
    });
    engine::ui::Button& layout = ui.button("Layout", controls.transform(), "", Vec2(84),
                                           engine::ui::ButtonStyle::Secondary, Icon::Settings);
    Place(layout.gameObject(), topRight, {-160, -60});
    layout.onClick.addListener([&hud] { hud.SwitchLayout(); });

    hud.controls = &controls;
    hud.buttonsLayout = layouts.buttons;
    hud.joystickLayout = layouts.joystick;
    hud.ShowLayout();
    return hud;
}

// The speed meter, top left. The bicycle's speed display writes it every fixed step.
void BuildSpeedMeter(BicycleController& bicycle) {
    UiBuilder ui;
    engine::GameObject& canvas = ui.canvas("SpeedMeter", 4);
    const OnScreenControls::SpeedMeter meter = OnScreenControls::BuildSpeedMeter(ui, canvas.transform());
    bicycle.speedtext = meter.speed;
    bicycle.SpeedSlider = meter.bar;
}

const BicycleTemplate* PickBicycle(int index, const BicycleCatalog& catalog) {
    if (index < 0 || index >= catalog.count()) {
        engine::Debug::logWarning("ride: there is no bicycle " + std::to_string(index) + " (0.." +
                                  std::to_string(catalog.count() - 1) + "); riding bicycle 0");
        index = 0;
    }
    return catalog.Find(index);
}

const BicycleTemplate* FindBicycle(const RideTestScene::Options& options, BicycleCatalog& own) {
    if (options.catalog) return PickBicycle(options.bicycle, *options.catalog);
    std::string problem;
    const auto folder = ContentFolder::Find(options.contentFolder, problem);
    if (!folder) {
        engine::Debug::logError("ride: " + problem);
        return nullptr;
    }
    if (!own.Load(*folder / "bicycles")) {
        engine::Debug::logError("ride: " + own.errorText());
        return nullptr;
    }
    return PickBicycle(options.bicycle, own);
}

}  // namespace

engine::Camera& RideTestScene::build(const Options& options) {
    if (options.floor) SetTheScene();
    if (options.floor) BuildGround(options.ground);
    if (options.sound && !MyAudioManager::instance) MyAudioManager::addTo(GameObject::create("Audio"));

    GameObject& cameraObject = GameObject::create("Main Camera");
    cameraObject.setTag("MainCamera");
    cameraObject.transform().setPositionAndRotation(options.start + options.rotation * Vec3(0, 2, -7),
                                                    options.rotation);
    auto& camera = cameraObject.addComponent<engine::Camera>();
    camera.setFieldOfView(40);
    camera.setClipPlanes(0.1f, 300);

    BicycleCatalog catalog;
    const BicycleTemplate* bicycle = FindBicycle(options, catalog);
    if (!bicycle) return camera;
    // The bicycle finds the controls when it is made, so they come first.
    RideControls* controls = nullptr;
    if (options.onScreenControls) {
        controls = &BuildControls();
        ControlsHud::RaceHud = controls;
    }
    BicycleController& controller = BicycleFactory::Build(*bicycle, options.start, options.rotation);
    controller.isParticleOn = true;
    BicycleCharacters::AddTo(controller, *bicycle);
    GameObject::create("RideKeys").addComponent<RideKeys>().bicycle = &controller;
    if (auto* watch = controller.getComponent<WedgeWatch>()) watch->notice = &WedgeNotice();
    if (controls) controls->bicycle = &controller;
    BuildSpeedMeter(controller);

    auto& follow = cameraObject.addComponent<BicycleCamera>();
    follow.distance = controller.DefaultCamDistance;
    follow.height = controller.DefaultCamHeight;
    follow.lookAtHeight = 1;
    follow.CurrentController = &controller;
    controller.TPCameraDistance = &follow;
    cameraObject.addComponent<PerfectMouseLook>().autoRotate = true;
    return camera;
}

}  // namespace game
