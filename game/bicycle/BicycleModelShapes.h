#pragma once
// The shapes a bicycle model is made of, written straight into a mesh in a part's own coordinates
// from points given in the bicycle's. Every face is flat, with its own corners (a quad shares its
// four), so no corner needs looking up: a whole bicycle is built in well under a millisecond.
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace game {

class BicycleModelShapes {
public:
    // `partToBicycle` places the part in the bicycle; the shapes are given in the bicycle's axes.
    explicit BicycleModelShapes(const engine::Mat4& partToBicycle = engine::Mat4(1));

    BicycleModelShapes& setColor(const engine::Color& c) {
        color_ = c;
        return *this;
    }

    // Faces are seen from the side `outward` points to.
    BicycleModelShapes& triangle(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c,
                                 const engine::Vec3& outward);
    BicycleModelShapes& quad(const engine::Vec3& a, const engine::Vec3& b, const engine::Vec3& c, const engine::Vec3& d,
                             const engine::Vec3& outward);
    BicycleModelShapes& box(const engine::Vec3& centre, const engine::Vec3& size);
    // A box whose length (size.z) runs along `along`, its height (size.y) toward `up`.
    BicycleModelShapes& orientedBox(const engine::Vec3& centre, const engine::Vec3& along, const engine::Vec3& up,
                                    const engine::Vec3& size);
    // A round bar with flat ends.
    BicycleModelShapes& tube(const engine::Vec3& a, const engine::Vec3& b, float radius, int sides = 8);
    // A round bar with open ends, for parts whose ends are hidden or too thin to see.
    BicycleModelShapes& rod(const engine::Vec3& a, const engine::Vec3& b, float radius, int sides);
    BicycleModelShapes& sphere(const engine::Vec3& centre, float radius, int rings, int segments);
    // Turns a profile of (distance along +X, distance from the X axis) points about the X axis.
    BicycleModelShapes& lathe(const engine::Vec3& centre, const std::vector<engine::Vec2>& profile, int segments);
    // A flat toothed disc in the plane of a wheel (its axle along X).
    BicycleModelShapes& gear(const engine::Vec3& centre, float radius, int teeth, float thickness, float innerRadius);
    // A flat band of `width` along `path`, facing up.
    BicycleModelShapes& strip(const std::vector<engine::Vec3>& path, float width);

    size_t triangleCount() const { return mesh_->indices.size() / 3; }
    // The finished mesh; the builder is spent afterwards.
    std::shared_ptr<engine::Mesh> build();

private:
    engine::Vec3 toPart(const engine::Vec3& p) const { return engine::Vec3(transform_ * engine::Vec4(p, 1)); }
    engine::Vec3 toPartDirection(const engine::Vec3& d) const { return engine::Vec3(transform_ * engine::Vec4(d, 0)); }
    void corner(const engine::Vec3& p, const engine::Vec3& n, const engine::Vec2& uv);

    engine::Mat4 toPart_;
    engine::Mat4 transform_;
    engine::Color color_{};
    std::shared_ptr<engine::Mesh> mesh_;
};

}  // namespace game
