/*
 * Takes the six clip planes straight out of a view-projection matrix and tests boxes against them.
 * A point is inside where x, y and z lie between -w and w, so each plane is the fourth row plus or
 * minus another, positive inwards.
 */
#include "engine/render/Frustum.h"

namespace engine {

Frustum::Frustum(const Mat4& m) {
    const Vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const Vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const Vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const Vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
    planes_[0] = r3 + r0;
    planes_[1] = r3 - r0;
    planes_[2] = r3 + r1;
    planes_[3] = r3 - r1;
    planes_[4] = r3 + r2;
    planes_[5] = r3 - r2;
}

bool Frustum::intersects(const Bounds& b) const {
    if (b.empty()) return false;
    for (const Vec4& p : planes_) {
        // Only the corner farthest along the plane's normal is tested: if that one is behind, the
        // whole box is. A box outside near a frustum edge can still pass.
        const Vec3 corner(p.x > 0 ? b.max.x : b.min.x, p.y > 0 ? b.max.y : b.min.y, p.z > 0 ? b.max.z : b.min.z);
        if (p.x * corner.x + p.y * corner.y + p.z * corner.z + p.w < 0) return false;
    }
    return true;
}

}  // namespace engine
