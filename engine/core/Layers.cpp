/*
 * Keeps one table of layer names for the whole program; lookups, renames and masks all go through
 * it.
 */
#include "engine/core/Layers.h"

#include <array>

namespace engine {

namespace {

// Built on first use, so it is ready even for other static initialisers. Slots beyond the listed
// names start empty.
std::array<std::string, Layers::kCount>& names() {
    // The built-in layers every scene may use.
    static std::array<std::string, Layers::kCount> n = {"Default", "TransparentFX", "Ignore Raycast",
                                                        "",        "Water",         "UI"};
    return n;
}

}  // namespace

int Layers::nameToLayer(std::string_view name) {
    // Otherwise an empty name would match an unnamed slot.
    if (name.empty()) return -1;
    for (int i = 0; i < kCount; ++i)
        if (names()[size_t(i)] == name) return i;
    return -1;
}

const std::string& Layers::layerToName(int layer) {
    static const std::string none;
    return layer >= 0 && layer < kCount ? names()[size_t(layer)] : none;
}

void Layers::setName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount) names()[size_t(layer)] = std::move(name);
}

uint32_t Layers::mask(std::initializer_list<std::string_view> list) {
    uint32_t m = 0;
    // With the initial names, "Water" and "UI" are 4 and 5, giving 16 + 32 = 48.
    for (std::string_view n : list)
        if (int l = nameToLayer(n); l >= 0) m |= 1u << l;
    return m;
}

}  // namespace engine
