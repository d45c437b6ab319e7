#pragma once
// How a surface is shaded: a colour (times the vertex colours), an optional texture, transparency,
// and named float properties. The dissolving kind discards the surface where a noise pattern
// reaches its "_Progress" (1 whole, 0 gone: a gate counts down as it dissolves), with a glowing edge;
// when transparent it also fades out within a few metres of the eye.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace engine {

enum class MaterialKind { Lit, Unlit, Dissolve };

class Material {
public:
    Material() = default;
    explicit Material(const Color& c, MaterialKind k = MaterialKind::Lit) : color(c), kind(k) {}

    static std::shared_ptr<Material> lit(const Color& c = Color{}) { return std::make_shared<Material>(c); }
    static std::shared_ptr<Material> unlit(const Color& c = Color{}) {
        return std::make_shared<Material>(c, MaterialKind::Unlit);
    }
    static std::shared_ptr<Material> dissolve(const Color& c, const Color& edge) {
        auto m = std::make_shared<Material>(c, MaterialKind::Dissolve);
        m->edgeColor = edge;
        m->setFloat("_Progress", 1);
        return m;
    }

    Color color{};
    MaterialKind kind = MaterialKind::Lit;
    std::shared_ptr<Texture> texture;
    Vec2 textureScale{1, 1};
    // Blended over what is behind it, drawn after the opaque surfaces, far to near.
    bool transparent = false;
    Color edgeColor{1, 0.6f, 0.1f, 1};
    // A lit surface's grain: its colour varies by up to this share with a noise in world space
    // (ground: grass, dirt, snow, sand). Drawn only at the quality levels with surface detail.
    float detail = 0;

    void setFloat(const std::string& name, float value) { floats_[name] = value; }
    float getFloat(const std::string& name, float fallback = 0) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? fallback : it->second;
    }
    bool hasFloat(const std::string& name) const { return floats_.count(name) != 0; }

private:
    std::map<std::string, float> floats_;
};

}  // namespace engine
