/*
 * Copies a mesh's arrays into OpenGL buffers lazily. Editing code changes the public arrays and
 * calls markChanged, which raises version_; bind() compares that with uploadedVersion_, checks the
 * stored context generation, and uploads when either is out of date. The GPU names are mutable
 * because drawing a const mesh may create them. If their context is no longer the live one, the
 * names are only forgotten, not deleted.
 */
#include "engine/render/Mesh.h"

#include <epoxy/gl.h>

#include "engine/render/GraphicsContext.h"

namespace engine {

namespace {

// These values index buffers_ and capacity_, so kBufferCount must match their length of 7 in the
// header.
enum Buffer { kPositions, kNormals, kColors, kUvs, kIndices, kBoneIndices, kBoneWeights, kBufferCount };

// Re-specifies storage only when the data grew, so particle meshes can stream each frame.
void fill(GLenum target, GLuint buffer, size_t& capacity, const void* data, size_t bytes) {
    glBindBuffer(target, buffer);
    // Capacity only grows: uploads of 1200, 720 and 1200 bytes allocate once, and an empty array
    // writes nothing.
    if (bytes > capacity) {
        glBufferData(target, GLsizeiptr(bytes), data, GL_DYNAMIC_DRAW);
        capacity = bytes;
    } else if (bytes) {
        glBufferSubData(target, 0, GLsizeiptr(bytes), data);
    }
}

}  // namespace

Mesh::~Mesh() { release(); }

void Mesh::markChanged() {
    // Positions alone decide the bounds, so a skinned mesh has those of its unposed vertices.
    bounds_ = Bounds{};
    for (const Vec3& p : positions) bounds_.encapsulate(p);
    ++version_;
}

// The vectors keep their capacity, so a mesh refilled each frame need not allocate again.
void Mesh::clear() {
    positions.clear();
    normals.clear();
    colors.clear();
    uvs.clear();
    indices.clear();
    boneIndices.clear();
    boneWeights.clear();
    markChanged();
}

void Mesh::release() const {
    if (GraphicsContext::alive(context_) && vao_) {
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(kBufferCount, buffers_);
    }
    vao_ = 0;
    for (int i = 0; i < kBufferCount; ++i) buffers_[i] = 0, capacity_[i] = 0;
    context_ = 0;
    uploadedVersion_ = 0;
}

void Mesh::upload() const {
    if (!GraphicsContext::alive(context_)) {
        vao_ = 0;
        for (int i = 0; i < kBufferCount; ++i) buffers_[i] = 0, capacity_[i] = 0;
        context_ = GraphicsContext::generation();
        glGenVertexArrays(1, &vao_);
        glGenBuffers(kBufferCount, buffers_);
    }
    // The vertex array must be bound first: it records the attribute pointers and the index buffer
    // binding made below.
    glBindVertexArray(vao_);
    const size_t n = positions.size();
    // Missing attributes get defaults so every mesh feeds the same shaders. The defaults are
    // made in storage kept between uploads (meshes are drawn on one thread): a mesh rebuilt every
    // frame, like the particles', then uploads without allocating.
    static std::vector<Vec3> defaultNormals;
    static std::vector<Color> defaultColors;
    static std::vector<Vec2> defaultUvs;
    // An array counts as present only with exactly one entry per vertex; a shorter or longer one
    // is replaced whole by the default.
    const Vec3* nrm = normals.size() == n ? normals.data()
                                          : (defaultNormals.assign(n, Vec3(0, 1, 0)), defaultNormals.data());
    const Color* col = colors.size() == n ? colors.data() : (defaultColors.assign(n, Color{}), defaultColors.data());
    const Vec2* uv = uvs.size() == n ? uvs.data() : (defaultUvs.assign(n, Vec2(0)), defaultUvs.data());

    // Each glVertexAttribPointer captures the buffer that fill() has just bound, so every fill
    // must stay directly before its pointer call. The location numbers must match the shaders'
    // inputs.
    fill(GL_ARRAY_BUFFER, buffers_[kPositions], capacity_[kPositions], positions.data(), n * sizeof(Vec3));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    fill(GL_ARRAY_BUFFER, buffers_[kNormals], capacity_[kNormals], nrm, n * sizeof(Vec3));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
    fill(GL_ARRAY_BUFFER, buffers_[kColors], capacity_[kColors], col, n * sizeof(Color));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Color), nullptr);
    fill(GL_ARRAY_BUFFER, buffers_[kUvs], capacity_[kUvs], uv, n * sizeof(Vec2));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vec2), nullptr);
    // Bones after the instance poses (4..7); only the skinning programs read them.
    if (skinned()) {
        fill(GL_ARRAY_BUFFER, buffers_[kBoneIndices], capacity_[kBoneIndices], boneIndices.data(), n * sizeof(Vec4));
        glEnableVertexAttribArray(8);
        glVertexAttribPointer(8, 4, GL_FLOAT, GL_FALSE, sizeof(Vec4), nullptr);
        fill(GL_ARRAY_BUFFER, buffers_[kBoneWeights], capacity_[kBoneWeights], boneWeights.data(), n * sizeof(Vec4));
        glEnableVertexAttribArray(9);
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(Vec4), nullptr);
    }
    fill(GL_ELEMENT_ARRAY_BUFFER, buffers_[kIndices], capacity_[kIndices], indices.data(),
         indices.size() * sizeof(uint32_t));
    uploadedVersion_ = version_;
}

void Mesh::bind() const {
    // upload() leaves the vertex array bound too, so both paths end ready to draw.
    if (!GraphicsContext::alive(context_) || uploadedVersion_ != version_) upload();
    else glBindVertexArray(vao_);
}

}  // namespace engine
