#pragma once
// A view of the scene. Cameras draw in order of `depth` (higher on top); each draws the renderers
// whose layer is in its culling mask, into its viewport (fractions of the surface) or into its
// target texture. It looks along its transform's +Z with +Y up.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Renderer;
class RenderTexture;

enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // The enabled camera tagged "MainCamera", else the first enabled camera, else nullptr.
    static Camera* main();

    float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
    void setFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    float farClipPlane() const { return far_; }
    void setClipPlanes(float nearPlane, float farPlane);
    float depth() const { return depth_; }
    void setDepth(float d) { depth_ = d; }
    uint32_t cullingMask() const { return cullingMask_; }
    void setCullingMask(uint32_t mask) { cullingMask_ = mask; }
    bool seesLayer(int layer) const { return layer >= 0 && layer < 32 && (cullingMask_ >> layer) & 1u; }
    ClearFlags clearFlags() const { return clearFlags_; }
    void setClearFlags(ClearFlags f) { clearFlags_ = f; }
    Color backgroundColor() const { return background_; }
    void setBackgroundColor(const Color& c) { background_ = c; }
    // x, y, width, height in 0..1 of the surface, from the bottom left.
    Vec4 rect() const { return rect_; }
    void setRect(const Vec4& r) { rect_ = r; }
    const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
    void setTargetTexture(std::shared_ptr<RenderTexture> t) { target_ = std::move(t); }

    // Width over height of what the camera draws into.
    float aspect() const;
    // Half the width and half the height of the near plane, in metres.
    Vec2 nearPlaneHalfSize() const;
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    // x, y in 0..1 from the bottom left of the viewport, z the distance in front of the camera.
    Vec3 worldToViewportPoint(const Vec3& world) const;

private:
    Renderer* renderer_;
    float fieldOfView_ = 60;
    float near_ = 0.3f, far_ = 1000;
    float depth_ = 0;
    uint32_t cullingMask_ = 0xffffffffu;
    ClearFlags clearFlags_ = ClearFlags::Skybox;
    Color background_{0.19f, 0.3f, 0.47f, 1};
    Vec4 rect_{0, 0, 1, 1};
    std::shared_ptr<RenderTexture> target_;
};

}  // namespace engine
