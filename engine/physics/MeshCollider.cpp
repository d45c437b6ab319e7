#include "engine/physics/MeshCollider.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletDynamicsCommon.h>

#include <string>

#include "engine/core/Debug.h"
#include "engine/physics/BulletConversions.h"

namespace engine {

namespace {

// A triangle mesh that knows which of its edges are shared by two triangles, so that a body
// sliding or rolling across such an edge is not knocked by it (the contacts there are given the
// triangle's own normal; see the world's contact callback).
class EdgeAwareMesh : public btBvhTriangleMeshShape {
public:
    explicit EdgeAwareMesh(btStridingMeshInterface* triangles) : btBvhTriangleMeshShape(triangles, true, true) {
        // Without a margin a contact appears only once a body is inside a triangle, so a wheel
        // rolling from one triangle onto the next loses and regains its contact with a jolt.
        setMargin(kMargin);
        btGenerateInternalEdgeInfo(this, &edges_);
    }

private:
    static constexpr float kMargin = 0.02f;
    btTriangleInfoMap edges_;
};

}  // namespace

MeshCollider::MeshCollider() = default;
MeshCollider::~MeshCollider() = default;

void MeshCollider::setMesh(std::vector<Vec3> vertices, std::vector<uint32_t> indices) {
    std::vector<uint32_t> kept;
    kept.reserve(indices.size());
    size_t dropped = 0;
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) {
            ++dropped;
            continue;
        }
        kept.insert(kept.end(), {a, b, c});
    }
    if (dropped || indices.size() % 3)
        Debug::logWarning("physics: mesh of \"" + gameObject().name() + "\" has " + std::to_string(dropped) +
                          " triangles with indices past its " + std::to_string(vertices.size()) +
                          " vertices or a partial triangle; they are left out");
    vertices_ = std::move(vertices);
    indices_ = std::move(kept);
    shapeChanged();
}

void MeshCollider::setConvex(bool convex) {
    if (convex == convex_) return;
    convex_ = convex;
    shapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const Vec3& scale) const {
    const btVector3 s(scale.x, scale.y, scale.z);
    if (convex_) {
        auto hull = std::make_unique<btConvexHullShape>();
        for (const Vec3& v : vertices_) hull->addPoint(bt(v), false);
        hull->setLocalScaling(s);
        hull->recalcLocalAabb();
        return hull;
    }
    if (indices_.empty()) return std::make_unique<btCompoundShape>(false);
    static_assert(sizeof(Vec3) == 3 * sizeof(float) && sizeof(uint32_t) == sizeof(int));
    triangles_ = std::make_unique<btTriangleIndexVertexArray>(
        int(indices_.size() / 3), reinterpret_cast<int*>(const_cast<uint32_t*>(indices_.data())), int(3 * sizeof(int)),
        int(vertices_.size()), const_cast<float*>(&vertices_[0].x), int(sizeof(Vec3)));
    triangles_->setScaling(s);
    return std::make_unique<EdgeAwareMesh>(triangles_.get());
}

float MeshCollider::volume(const Vec3& scale) const {
    if (vertices_.empty()) return 0;
    Vec3 lo = vertices_[0], hi = vertices_[0];
    for (const Vec3& v : vertices_) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    const Vec3 e = (hi - lo) * scale;
    return e.x * e.y * e.z;
}

}  // namespace engine
