#pragma once
// Pictures of 3D things for the interface: a camera draws into a texture of its own on every frame
// the renderer draws, and an image shows that texture as a sprite (a bicycle on a garage card, a
// rider's portrait, a trophy turning on the finish panel).
#include <memory>

#include "engine/ui/Sprite.h"

namespace engine {
class Camera;
class RenderTexture;
}  // namespace engine

namespace engine::ui {

namespace ObjectPicture {

// Gives the camera a target of `width` x `height` pixels and returns a sprite showing it.
Sprite attach(Camera& camera, int width, int height);
// A sprite showing what is drawn into `target`, the right way up.
Sprite fromRenderTexture(std::shared_ptr<RenderTexture> target);

}  // namespace ObjectPicture

}  // namespace engine::ui
