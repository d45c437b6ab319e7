#pragma once
// A triangle mesh in the object's local space. Static (or kinematic) only, unless `convex`, in
// which case the convex hull of the vertices is used and it may move with a dynamic body.
#include <cstdint>
#include <vector>

#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;

namespace engine {

class MeshCollider : public Collider {
public:
    MeshCollider();
    ~MeshCollider() override;

    // Three indices per triangle; indices outside the vertex list drop their triangle.
    void setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices);
    const std::vector<Vec3>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }
    bool convex() const { return convex_; }
    void setConvex(bool convex);

private:
    std::unique_ptr<btCollisionShape> makeShape(const Vec3& scale) const override;
    float volume(const Vec3& scale) const override;
    bool concave() const override { return !convex_; }

    std::vector<Vec3> vertices_;
    std::vector<uint32_t> indices_;
    bool convex_ = false;
    mutable std::unique_ptr<btTriangleIndexVertexArray> triangles_;
};

}  // namespace engine
