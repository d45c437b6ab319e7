/*
 * Keeps each camera registered with the engine's Renderer for its whole life and derives its
 * matrices on demand. Field of view, clip planes and aspect feed the projection, the transform
 * feeds the view, and worldToViewportPoint runs a point through both. Nothing is cached, so a
 * changed setting or target shows in the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"

namespace engine {

Camera::Camera() : renderer_(&Engine::current().service<Renderer>()) { renderer_->addCamera(*this); }

Camera::~Camera() { renderer_->removeCamera(*this); }

Camera* Camera::main() {
    if (!Engine::exists()) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : Engine::current().service<Renderer>().cameras()) {
        if (!c->isActiveAndEnabled()) continue;
        if (c->gameObject().compareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

void Camera::setFieldOfView(float degrees) { fieldOfView_ = std::clamp(degrees, 0.01f, 179.0f); }

void Camera::setClipPlanes(float nearPlane, float farPlane) {
    // Far is clamped against the already clamped near, which keeps the depth range from
    // collapsing: setClipPlanes(5, 2) gives 5 and 5.001.
    near_ = std::max(nearPlane, 0.001f);
    far_ = std::max(farPlane, near_ + 0.001f);
}

float Camera::aspect() const {
    if (target_) return float(target_->width()) / float(std::max(target_->height(), 1));
    const float w = float(Screen::width()) * std::max(rect_.z, 0.0f);
    const float h = float(Screen::height()) * std::max(rect_.w, 0.0f);
    // A half-width rect on a 1920x1080 screen gives 960 / 1080, about 0.89; an empty screen or
    // rect falls back to 1.
    return h > 0 && w > 0 ? w / h : 1.0f;
}

Vec2 Camera::nearPlaneHalfSize() const {
    const float halfHeight = near_ * std::tan(glm::radians(fieldOfView_) * 0.5f);
    return {halfHeight * aspect(), halfHeight};
}

Mat4 Camera::viewMatrix() const {
    // Rigid inverse of the camera's pose; scale on the camera object does not distort the view.
    const Transform& t = transform();
    const Mat4 pose = glm::translate(Mat4(1), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(pose);
}

Mat4 Camera::projectionMatrix() const {
    // Left-handed: +Z into the screen, as our world axes.
    return glm::perspectiveLH_NO(glm::radians(fieldOfView_), aspect(), near_, far_);
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    const Vec4 view = viewMatrix() * Vec4(world, 1);
    const Vec4 clip = projectionMatrix() * view;
    // In this projection clip.w equals view.z, so a point in the camera's own plane gets the
    // centre instead of a division by zero. Behind the camera x and y come out mirrored, so
    // callers need z > 0 before using them.
    if (std::abs(clip.w) < 1e-9f) return Vec3(0.5f, 0.5f, view.z);
    return Vec3(clip.x / clip.w * 0.5f + 0.5f, clip.y / clip.w * 0.5f + 0.5f, view.z);
}

}  // namespace engine
