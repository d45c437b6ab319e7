#pragma once
// Builds flat-shaded, vertex-coloured low-poly meshes from simple parts. Parts are placed by the
// current transform and painted with the current colour, so a bicycle or a track piece is a few
// calls that end in one mesh (one draw call):
//   MeshBuilder b;  b.setColor(red).tube(a, b, 0.03f).setColor(black).torus(hub, axis, 0.33f, 0.03f);
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshBuilder {
public:
    MeshBuilder& setColor(const Color& c) {
        color_ = c;
        return *this;
    }
    // Applies to every part added afterwards.
    MeshBuilder& setTransform(const Mat4& m) {
        transform_ = m;
        return *this;
    }

    MeshBuilder& box(const Vec3& center, const Vec3& size);
    // A round bar from `a` to `b`; without `caps` its ends stay open (ends buried in other parts
    // cost nothing then).
    MeshBuilder& tube(const Vec3& a, const Vec3& b, float radius, int sides = 8, bool caps = true);
    MeshBuilder& sphere(const Vec3& center, float radius, int rings = 6, int segments = 10);
    // Without `closed` the base disc is left out.
    MeshBuilder& cone(const Vec3& base, const Vec3& tip, float radius, int sides = 10, bool closed = true);
    // A ring around `axis`: a tyre is a torus with a small tube radius.
    MeshBuilder& torus(const Vec3& center, const Vec3& axis, float ringRadius, float tubeRadius, int ringSegments = 18,
                       int tubeSegments = 6);
    // A flat band of `width` along `path`, facing `up`; a `thickness` above zero gives it sides and a bottom.
    MeshBuilder& ribbon(const std::vector<Vec3>& path, float width, const Vec3& up = Vec3(0, 1, 0), float thickness = 0);
    // A height field over [origin.x, origin.x + size.x] × [origin.z, origin.z + size.y], `cells` squares
    // a side; `paint` (optional) colours each triangle from its centre. A `skirt` above zero hangs
    // walls that deep from the edges, hiding the cracks between pieces drawn at different detail.
    MeshBuilder& terrain(const Vec3& origin, const Vec2& size, int cellsX, int cellsZ,
                         const std::function<float(float x, float z)>& height,
                         const std::function<Color(const Vec3& center, const Vec3& normal)>& paint = {},
                         float skirt = 0);
    // Copies another mesh's triangles, moved by `m` (its vertex colours times the current colour).
    MeshBuilder& append(const Mesh& mesh, const Mat4& m = Mat4(1));
    // One triangle facing the side `outward` points to.
    MeshBuilder& triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward);
    MeshBuilder& quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward);

    size_t triangleCount() const { return positions_.size() / 3; }
    std::shared_ptr<Mesh> build() const;
    void buildInto(Mesh& mesh) const;

private:
    void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward, const Color& color, const Vec2 uv[3]);

    Color color_{};
    Mat4 transform_{1};
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Color> colors_;
    std::vector<Vec2> uvs_;
};

}  // namespace engine
