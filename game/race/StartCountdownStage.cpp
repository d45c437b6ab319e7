#include "game/race/StartCountdownStage.h"

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Camera.h"
#include "engine/tween/TweenAnimation.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBuilder.h"
#include "game/race/StartAnimation.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

const Vec3 kUp{0, 1, 0};
// How high above the ground the camera keeps at least.
constexpr float kClearance = 1.4f;

// Lifts a camera position that would be in or too near the ground below (or above) it.
Vec3 AboveGround(Vec3 at) {
    engine::RaycastHit hit;
    if (engine::Physics::raycast(at + kUp * 60.0f, -kUp, 120, hit)) at.y = std::max(at.y, hit.point.y + kClearance);
    return at;
}

Vec3 EulerLookingAt(const Vec3& from, const Vec3& target) {
    return engine::rotation::toEuler(engine::rotation::lookRotation(target - from, kUp));
}

StartCountdownStage::Shot MakeShot(const Vec3& from, const Vec3& to, const Vec3& lookAt) {
    StartCountdownStage::Shot shot;
    shot.from = AboveGround(from);
    shot.to = AboveGround(to);
    shot.lookAt = lookAt;
    shot.fromEuler = EulerLookingAt(shot.from, lookAt);
    shot.toEuler = EulerLookingAt(shot.to, lookAt);
    return shot;
}

void AddShotTweens(GameObject& camera, const char* id, const StartCountdownStage::Shot& shot) {
    for (auto kind : {engine::TweenAnimationKind::Move, engine::TweenAnimationKind::Rotate}) {
        auto& tween = camera.addComponent<engine::TweenAnimation>();
        tween.id = id;
        tween.kind = kind;
        tween.endValue = kind == engine::TweenAnimationKind::Move ? shot.to : shot.toEuler;
        tween.duration = StartCountdownStage::kShotSeconds;
        tween.ease = engine::Ease::InOutSine;
        tween.autoplay = false;
    }
}

engine::Camera& FlyOverCamera(const std::array<StartCountdownStage::Shot, 2>& shots) {
    GameObject& object = GameObject::create("StartAnimCamera");
    object.setActive(false);
    auto& camera = object.addComponent<engine::Camera>();
    // Seen like the race: the same lens, reach and layers as the main camera.
    if (const engine::Camera* main = engine::Camera::main()) {
        camera.setFieldOfView(main->fieldOfView());
        camera.setClipPlanes(main->nearClipPlane(), main->farClipPlane());
        camera.setCullingMask(main->cullingMask());
    } else {
        camera.setClipPlanes(0.2f, 800);
    }
    AddShotTweens(object, "One", shots[0]);
    AddShotTweens(object, "Two", shots[1]);
    return camera;
}

struct NumberStyle {
    const char* caption;
    float fontSize;
    Color color;
};

// One number: its caption over eight dark copies set around it, which outline it on light and
// dark pictures alike.
GameObject& Number(engine::ui::UiBuilder& ui, engine::Transform& canvas, const NumberStyle& style) {
    GameObject& node = ui.node(std::string("StartNumber_") + style.caption, canvas, Vec2(900, 360));
    node.setActive(false);
    const Color outline{0.05f, 0.06f, 0.09f, 0.8f};
    const float o = style.fontSize * 0.035f;
    std::vector<engine::ui::Text*> texts;
    for (const Vec2 offset : {Vec2(-o, -o), Vec2(0, -o * 1.3f), Vec2(o, -o), Vec2(o * 1.3f, 0), Vec2(o, o),
                              Vec2(0, o * 1.3f), Vec2(-o, o), Vec2(-o * 1.3f, 0)}) {
        engine::ui::Text& shadow = ui.text("Outline", node.transform(), style.caption, style.fontSize, Vec2(900, 360));
        shadow.bold = true;
        shadow.color = outline;
        engine::ui::UiBuilder::rect(shadow.gameObject()).anchoredPosition = offset + Vec2(0, -o * 0.6f);
        texts.push_back(&shadow);
    }
    engine::ui::Text& face = ui.text("Face", node.transform(), style.caption, style.fontSize, Vec2(900, 360));
    face.bold = true;
    face.color = style.color;
    texts.push_back(&face);
    return node;
}

// "GO!" fades out on its own as the riders set off; the countdown itself leaves it showing.
void FadeAfterShowing(GameObject& number) {
    std::vector<engine::ui::Text*> texts = number.getComponentsInChildren<engine::ui::Text>(true);
    std::vector<float> alphas;
    for (engine::ui::Text* t : texts) alphas.push_back(t->color.a);
    auto& fade = number.addComponent<engine::TweenAnimation>();
    fade.id = "StartNumberFade";
    fade.kind = engine::TweenAnimationKind::Fade;
    fade.endAlpha = 0;
    fade.delay = StartCountdownStage::kShotSeconds / 2;  // as the riders set off
    fade.duration = 0.5f;
    fade.ease = engine::Ease::InQuad;
    engine::ui::Text* face = texts.back();
    fade.getColor = [face] { return face->color; };
    fade.setColor = [texts, alphas](const Color& c) {
        const float share = alphas.back() > 0 ? c.a / alphas.back() : 0;
        for (size_t i = 0; i < texts.size(); ++i) texts[i]->color.a = alphas[i] * share;
    };
}

}  // namespace

std::array<StartCountdownStage::Shot, 2> StartCountdownStage::Shots(const StartMarks& marks) {
    const Vec3 centre = (marks.player.position + marks.ai1.position + marks.ai2.position) / 3.0f;
    Vec3 forward = marks.player.rotation * Vec3(0, 0, 1);
    forward.y = 0;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : Vec3(0, 0, 1);
    const Vec3 right = glm::cross(kUp, forward);
    // Ahead of the riders and off to the right, drifting in toward the front of the grid; aimed a
    // little above them, so that they stand below the numbers.
    const Shot wide = MakeShot(centre + forward * 7.0f + right * 6.0f + kUp * 2.4f,
                               centre + forward * 5.0f + right * 1.5f + kUp * 1.6f, centre + kUp * 1.3f);
    // From behind the riders, low, closing in on them with the track ahead.
    const Shot behind = MakeShot(centre - forward * 9.0f + right * 1.6f + kUp * 2.6f,
                                 centre - forward * 4.5f + right * 0.8f + kUp * 1.7f,
                                 centre + forward * 30.0f + kUp * 1.2f);
    return {wide, behind};
}

StartAnimation& StartCountdownStage::Build(const StartMarks& marks) {
    const auto shots = Shots(marks);
    engine::Camera& camera = FlyOverCamera(shots);

    engine::ui::UiBuilder ui;
    GameObject& canvas = ui.canvas("StartCountdownCanvas", 30);
    const auto& colors = ui.theme().colors;
    const NumberStyle styles[] = {{"3", 260, colors.primary},
                                  {"2", 260, colors.gold},
                                  {"1", 260, Color{1, 0.96f, 0.86f, 1}},
                                  {"GO!", 220, colors.success}};

    GameObject& object = GameObject::create("StartAnimation");
    auto& start = object.addComponent<StartAnimation>();
    start.animCamera = &camera;
    for (size_t i = 0; i < 2; ++i) {
        start.InitialPos[i] = shots[i].from;
        start.InitialRot[i] = shots[i].fromEuler;
    }
    for (size_t i = 0; i < 4; ++i) start.numbers[i] = &Number(ui, canvas.transform(), styles[i]);
    FadeAfterShowing(*start.numbers[3]);
    return start;
}

}  // namespace game
