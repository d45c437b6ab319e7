#pragma once
// An engine with a small headless drawing surface, and helpers for pixel checks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace test {

class RenderFixture : public ::testing::Test {
public:
    static constexpr int kWidth = 160, kHeight = 120;

    void SetUp() override {
        const std::string error = renderer().openHeadless(kWidth, kHeight);
        ASSERT_EQ(error, "");
        renderer().quality().setAntiAliasing(0);
    }

    engine::Renderer& renderer() { return engine_.service<engine::Renderer>(); }

    // A camera at the origin looking along +Z with a plain background.
    engine::Camera& makeCamera(const engine::Color& background = {0, 0, 0, 1}, float depth = 0) {
        engine::GameObject& g = engine::GameObject::create("Camera");
        auto& c = g.addComponent<engine::Camera>();
        c.setClearFlags(engine::ClearFlags::SolidColor);
        c.setBackgroundColor(background);
        c.setDepth(depth);
        return c;
    }

    // A box of `size` at `at`, unlit (its colour is exactly what it shows) unless a material is given.
    engine::GameObject& makeBox(const engine::Vec3& at, const engine::Color& color, float size = 1,
                                std::shared_ptr<engine::Material> material = nullptr) {
        engine::MeshBuilder b;
        b.box(engine::Vec3(0), engine::Vec3(size));
        engine::GameObject& g = engine::GameObject::create("Box");
        g.transform().setPosition(at);
        g.addComponent<engine::MeshRenderer>(b.build(), material ? material : engine::Material::unlit(color));
        return g;
    }

    engine::Image frame() {
        engine_.runFrame(1.0 / 60.0);
        return renderer().renderToImage();
    }

    static engine::Rgba8 center(const engine::Image& image) { return image.average(0.45f, 0.45f, 0.55f, 0.55f); }

    // Writes the image next to the test binaries, for a look when a check fails.
    static void keep(const engine::Image& image, const std::string& name) {
        image.savePng(std::string(BIKESTUNT_BINARY_DIR) + "/render-" + name + ".png");
    }

    engine::Engine engine_;
};

inline bool near(const engine::Rgba8& p, int r, int g, int b, int tolerance = 6) {
    return std::abs(p.r - r) <= tolerance && std::abs(p.g - g) <= tolerance && std::abs(p.b - b) <= tolerance;
}

}  // namespace test

namespace engine {
// For readable failure messages (found by argument-dependent lookup).
inline std::ostream& operator<<(std::ostream& os, const Rgba8& p) {
    return os << "rgb(" << int(p.r) << ", " << int(p.g) << ", " << int(p.b) << ")";
}
}  // namespace engine
