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
    // How the corners of the parts become the mesh's vertices.
    enum class Corners {
        // Corners that agree in everything are joined when the mesh is built: the fewest vertices,
        // for meshes that are built once and drawn for long.
        Merged,
        // Each face goes straight into the mesh as it is added, with corners of its own: a quad
        // keeps its four, with one normal for the whole quad, and a curved surface's cells are
        // quads. Nothing is looked up, so it builds two to three times faster, for meshes made
        // while a scene loads (a bicycle per template). A face's texture coordinates follow its
        // corners in the order they wind.
        PerFace,
    };

    explicit MeshBuilder(Corners corners = Corners::Merged) : corners_(corners) {}

    MeshBuilder& setColor(const Color& c) {
        color_ = c;
        return *this;
    }
    // Applies to every part added afterwards.
    MeshBuilder& setTransform(const Mat4& m) {
        transform_ = m;
        return *this;
    }
    const Mat4& transform() const { return transform_; }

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
    MeshBuilder& ribbon(const std::vector<Vec3>& path, float width, const Vec3& up = Vec3(0, 1, 0),
                        float thickness = 0);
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

    size_t triangleCount() const { return corners_ == Corners::PerFace ? indices_.size() / 3 : positions_.size() / 3; }
    std::shared_ptr<Mesh> build() const&;
    // A builder that is done with hands its arrays over to the mesh instead of copying them
    // (per-face corners; merged ones are built as above).
    std::shared_ptr<Mesh> build() &&;
    void buildInto(Mesh& mesh) const;

private:
    void addTriangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward, const Color& color,
                     const Vec2 uv[3]);
    void addQuadFace(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward);
    void addCorner(const Vec3& p, const Vec3& n, const Color& color, const Vec2& uv);

    Corners corners_;
    Color color_{};
    Mat4 transform_{1};
    std::vector<Vec3> positions_;
    std::vector<Vec3> normals_;
    std::vector<Color> colors_;
    std::vector<Vec2> uvs_;
    std::vector<uint32_t> indices_;  // per-face corners only
};

}  // namespace engine
