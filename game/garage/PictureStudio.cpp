/*
 * Photographs models by giving each a set and a camera that draws into a sprite. Take builds the
 * studio, attaches this component to it and returns the sprites at once; they get their content
 * when the renderer next draws. update() watches the renderer's frame count and then switches the
 * sets off.
 */
#include "game/garage/PictureStudio.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ObjectPicture.h"

namespace game {

namespace {

// Far below the stage, and each set far from the next, so no camera sees another's model.
const engine::Vec3 kStudio(0, -400, 0);
constexpr float kSetSpacing = 40;

uint64_t FramesDrawn() {
    auto* renderer = engine::Engine::current().findService<engine::Renderer>();
    return renderer ? renderer->stats().framesDrawn : 0;
}

}  // namespace

std::vector<engine::ui::Sprite> PictureStudio::Take(const std::string& name, int count, const Shot& shot,
                                                    const std::function<void(int, engine::Transform&)>& build) {
    // Each studio of the scene in a row of its own.
    const size_t row = engine::GameObject::findObjectsOfType<PictureStudio>(true).size();
    engine::GameObject& studio = engine::GameObject::create(name);
    // The row was counted before this studio existed, so the first stands at z = 0 and the second
    // at z = 40.
    studio.transform().setPosition(kStudio + engine::Vec3(0, 0, float(row) * kSetSpacing));
    studio.addComponent<PictureStudio>();
    std::vector<engine::ui::Sprite> pictures;
    for (int i = 0; i < count; ++i) {
        engine::GameObject& set = engine::GameObject::create("Set_" + std::to_string(i), &studio.transform());
        set.transform().setLocalPosition(engine::Vec3(float(i) * kSetSpacing, 0, 0));
        build(i, set.transform());
        engine::GameObject& eye = engine::GameObject::create("PictureCamera", &set.transform());
        eye.transform().setLocalPosition(shot.eye);
        // lookAt takes a world point, so the set's position is added; the camera must already be
        // in place.
        eye.transform().lookAt(set.transform().position() + shot.lookAt);
        auto& camera = eye.addComponent<engine::Camera>();
        camera.setFieldOfView(shot.fieldOfView);
        // The far plane is 40 * 0.4 = 16 units away, well short of the next set.
        camera.setClipPlanes(0.05f, kSetSpacing * 0.4f);
        camera.setClearFlags(engine::ClearFlags::SolidColor);
        camera.setBackgroundColor(shot.background);
        pictures.push_back(engine::ui::ObjectPicture::attach(camera, shot.width, shot.height));
    }
    return pictures;
}

void PictureStudio::update() {
    // The first update only notes the count. If it reads 10, the sets stay on until it reads 11,
    // when a frame has surely been drawn. Without a renderer it stays 0 and the sets stay on.
    if (!started_) {
        framesAtStart_ = FramesDrawn();
        started_ = true;
        return;
    }
    if (FramesDrawn() <= framesAtStart_) return;
    for (int i = 0; i < transform().childCount(); ++i) transform().child(i)->gameObject().setActive(false);
    setEnabled(false);
}

}  // namespace game
