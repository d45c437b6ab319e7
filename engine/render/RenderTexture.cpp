/*
 * Gives a texture a framebuffer and a depth buffer, made when it is first drawn into and made anew
 * once their context is gone.
 */
#include "engine/render/RenderTexture.h"

#include <epoxy/gl.h>

#include "engine/render/GraphicsContext.h"

namespace engine {

RenderTexture::RenderTexture(int width, int height) : texture_(std::make_shared<Texture>(width, height)) {
    texture_->gpuOnly_ = true;
    texture_->wrap = TextureWrap::Clamp;
    // The picture lives on the GPU alone.
    texture_->pixels_.clear();
}

RenderTexture::~RenderTexture() { release(); }

void RenderTexture::release() {
    // Names from a context that is gone may since stand for other objects in a newer one, so they
    // are forgotten and not deleted.
    if (GraphicsContext::alive(context_)) {
        glDeleteFramebuffers(1, &framebuffer_);
        glDeleteRenderbuffers(1, &depth_);
    }
    framebuffer_ = depth_ = 0;
    context_ = 0;
}

void RenderTexture::bindForDrawing() {
    if (!GraphicsContext::alive(context_)) {
        context_ = GraphicsContext::generation();
        // Bound first, as the attachment below needs the texture's GL name.
        texture_->bind(0, 0);
        glGenFramebuffers(1, &framebuffer_);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->glName(), 0);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width(), height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

}  // namespace engine
