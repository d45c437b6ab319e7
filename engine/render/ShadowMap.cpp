#include "engine/render/ShadowMap.h"

#include <epoxy/gl.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
// Casters this far behind the view's sphere (hills, trees toward the sun) still throw shadows.
constexpr float kBehind = 80.0f;
}  // namespace

ShadowMap::~ShadowMap() { release(); }

void ShadowMap::release() {
    if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    framebuffer_ = texture_ = 0;
    resolution_ = 0;
}

void ShadowMap::fit(const Vec3& center, float radius, const Vec3& lightDirection, int resolution) {
    if (resolution != resolution_) {
        release();
        resolution_ = resolution;
        glGenTextures(1, &texture_);
        glBindTexture(GL_TEXTURE_2D, texture_);
        // 16 bits hold a few millimetres over the light's depth range, at half the memory traffic of 24.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, resolution, resolution, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_SHORT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    }
    const Vec3 dir = glm::normalize(lightDirection);
    const Vec3 up = std::fabs(dir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    // Light space axes (left-handed, +Z along the light).
    const Vec3 right = glm::normalize(glm::cross(up, dir));
    const Vec3 lightUp = glm::cross(dir, right);
    // Snap the centre to whole texels so the shadows do not crawl as the camera moves.
    const float texelWorld = 2 * radius / float(resolution_);
    Vec3 local(glm::dot(center, right), glm::dot(center, lightUp), glm::dot(center, dir));
    local.x = std::floor(local.x / texelWorld) * texelWorld;
    local.y = std::floor(local.y / texelWorld) * texelWorld;
    Mat4 v(1);
    v[0] = Vec4(right.x, lightUp.x, dir.x, 0);
    v[1] = Vec4(right.y, lightUp.y, dir.y, 0);
    v[2] = Vec4(right.z, lightUp.z, dir.z, 0);
    v[3] = Vec4(-local.x, -local.y, -local.z, 1);
    view_ = v;
    const float depthRange = 2 * radius + kBehind;
    projection_ = glm::orthoLH_NO(-radius, radius, -radius, radius, -radius - kBehind, radius);
    bias_ = 2.0f * texelWorld / depthRange;
}

void ShadowMap::bindForWriting() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, resolution_, resolution_);
    glClear(GL_DEPTH_BUFFER_BIT);
}

void ShadowMap::bindTexture(int unit) const {
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture_);
}

}  // namespace engine
