/*
 * Blends bone matrices per vertex and applies the result to the mesh's positions.
 */
#include "engine/anim/SkinMath.h"

#include "engine/render/Mesh.h"

namespace engine {

Mat4 SkinMath::blend(const std::vector<Mat4>& palette, const Vec4& boneIndices, const Vec4& boneWeights) {
    Mat4 m(0);
    for (int i = 0; i < 4; ++i) {
        const size_t bone = size_t(boneIndices[i]);
        // An index beyond the palette is skipped and its weight is not shared out: weights 0.75
        // and 0.25 with the second bone missing sum to 0.75.
        if (boneWeights[i] != 0 && bone < palette.size()) m += palette[bone] * boneWeights[i];
    }
    return m;
}

void SkinMath::skinPositions(const Mesh& mesh, const std::vector<Mat4>& palette, std::vector<Vec3>& out) {
    out.resize(mesh.vertexCount());
    for (size_t v = 0; v < out.size(); ++v)
        out[v] = Vec3(blend(palette, mesh.boneIndices[v], mesh.boneWeights[v]) * Vec4(mesh.positions[v], 1));
}

}  // namespace engine
