/*
 * Registers the light with the Renderer on construction and removes it on destruction, so the
 * Renderer must outlive it.
 */
#include "engine/render/DirectionalLight.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

DirectionalLight::DirectionalLight() : renderer_(&Engine::current().service<Renderer>()) { renderer_->addLight(*this); }

DirectionalLight::~DirectionalLight() { renderer_->removeLight(*this); }

}  // namespace engine
