#pragma once
// Named layers (0..31) shared by rendering (culling masks) and physics (the collision matrix).
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Layers {
public:
    static constexpr int kCount = 32;
    // Layer number of a name, or -1 when no layer has that name.
    static int nameToLayer(std::string_view name);
    static const std::string& layerToName(int layer);
    // Names a layer; numbers outside 0..31 are ignored.
    static void setName(int layer, std::string name);
    // Mask with the bits of every named layer given; unknown names add nothing.
    static uint32_t mask(std::initializer_list<std::string_view> names);
};

}  // namespace engine
