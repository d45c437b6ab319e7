#pragma once
// The skinning sum the world shader runs on the GPU, on the CPU: a vertex is moved by the
// weighted sum of its (up to four) bones' matrices. Used for checking the shader and for bounds.
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Mesh;

namespace SkinMath {

Mat4 blend(const std::vector<Mat4>& palette, const Vec4& boneIndices, const Vec4& boneWeights);
// Every vertex of a skinned mesh moved by `palette` into `out`.
void skinPositions(const Mesh& mesh, const std::vector<Mat4>& palette, std::vector<Vec3>& out);

}  // namespace SkinMath

}  // namespace engine
