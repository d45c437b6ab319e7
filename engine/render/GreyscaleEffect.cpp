/*
 * Blends each pixel towards its weighted brightness by uAmount and leaves alpha as it was.
 */
#include "engine/render/GreyscaleEffect.h"

namespace engine {

std::string GreyscaleEffect::fragmentBody() const {
    return R"(
    vec4 c = texture(uSource, vUv);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    fragColor = vec4(mix(c.rgb, vec3(grey), uAmount), c.a);
)";
}

}  // namespace engine
