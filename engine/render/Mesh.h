#pragma once
// Triangle geometry: positions, normals, vertex colours and texture coordinates, with an index
// list. The GPU copy is made on first draw and refreshed after `markChanged`. A skinned mesh also
// gives each vertex up to four bones (indices into its renderer's skin) with weights summing to 1.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace engine {

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::vector<Vec3> positions;
    std::vector<Vec3> normals;
    std::vector<Color> colors;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;
    std::vector<Vec4> boneIndices;
    std::vector<Vec4> boneWeights;

    static constexpr int kMaxBones = 48;  // the size of the skinning shader's matrix array

    size_t vertexCount() const { return positions.size(); }
    size_t triangleCount() const { return indices.size() / 3; }
    bool skinned() const {
        return !positions.empty() && boneWeights.size() == positions.size() && boneIndices.size() == positions.size();
    }
    // Call after editing the arrays: recomputes the bounds and re-uploads on the next draw.
    void markChanged();
    const Bounds& bounds() const { return bounds_; }
    void clear();

    // Binds the vertex array for drawing, uploading first if needed (needs a current context).
    void bind() const;

private:
    void release() const;
    void upload() const;

    Bounds bounds_;
    uint64_t version_ = 1;
    mutable uint64_t uploadedVersion_ = 0;
    mutable uint64_t context_ = 0;
    mutable uint32_t vao_ = 0;
    mutable uint32_t buffers_[7] = {0, 0, 0, 0, 0, 0, 0};
    mutable size_t capacity_[7] = {0, 0, 0, 0, 0, 0, 0};
};

}  // namespace engine
