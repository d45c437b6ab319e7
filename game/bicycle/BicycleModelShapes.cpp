/*
 * Builds a mesh by breaking each shape down into flat triangles and quads. Those two take points
 * in the bicycle's axes, move them through `transform_` into the part's, settle normal and
 * winding, and append corners and indices to one shared mesh. The larger shapes therefore only
 * compute points and a rough outward direction, and may list a face's corners in either turning
 * direction. Calls chain in any order, each corner taking the colour set last, until `build` hands
 * the mesh over and ends the builder's use.
 */
#include "game/bicycle/BicycleModelShapes.h"

#include <algorithm>
#include <cmath>

namespace game {

using engine::Mat4;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr float kTau = 6.28318530718f;

// Two unit vectors square to `axis` and to each other.
void Basis(const Vec3& axis, Vec3& u, Vec3& v) {
    // `axis` need not be of unit length, but it must not be zero, which is why callers check the
    // length first.
    const Vec3 a = glm::normalize(axis);
    // The helper must not be parallel to the axis, or the cross product below would be zero and
    // could not be normalized. An axis such as (0, 1, 0) has |y| = 1 and so takes X as its helper.
    const Vec3 helper = std::fabs(a.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    u = glm::normalize(glm::cross(helper, a));
    v = glm::cross(a, u);
}

}  // namespace

// `transform_` starts as a copy of `toPart_`, which works because the class declares `toPart_`
// first. The matrix must be invertible.
BicycleModelShapes::BicycleModelShapes(const Mat4& partToBicycle)
    : toPart_(glm::inverse(partToBicycle)), transform_(toPart_), mesh_(std::make_shared<engine::Mesh>()) {}

// Takes a point and normal already in the part's coordinates. The four arrays grow together, so
// that one index addresses the same corner in all of them.
void BicycleModelShapes::corner(const Vec3& p, const Vec3& n, const Vec2& uv) {
    mesh_->positions.push_back(p);
    mesh_->normals.push_back(n);
    mesh_->colors.push_back(color_);
    mesh_->uvs.push_back(uv);
}

// Front faces wind counter-clockwise on screen, which in our axes is a normal of cross(c - a, b - a)
// (the engine's own mesh builder keeps the same rule).
BicycleModelShapes& BicycleModelShapes::triangle(const Vec3& a0, const Vec3& b0, const Vec3& c0, const Vec3& outward) {
    const Vec3 a = toPart(a0);
    Vec3 b = toPart(b0), c = toPart(c0);
    Vec3 n = glm::cross(c - a, b - a);
    const float len = glm::length(n);
    // The length is twice the triangle's area. A collapsed triangle has no direction to normalize,
    // so it is dropped before anything is appended.
    if (len < 1e-12f) return *this;
    n /= len;
    // `outward` only chooses between the two sides, so it needs neither unit length nor an exact
    // angle. Swapping two corners reverses the winding and so keeps it in step with the negated
    // normal.
    if (glm::dot(n, toPartDirection(outward)) < 0) {
        std::swap(b, c);
        n = -n;
    }
    const auto base = uint32_t(mesh_->positions.size());
    corner(a, n, Vec2(0, 0));
    corner(b, n, Vec2(1, 0));
    corner(c, n, Vec2(1, 1));
    mesh_->indices.insert(mesh_->indices.end(), {base, base + 1, base + 2});
    return *this;
}

BicycleModelShapes& BicycleModelShapes::quad(const Vec3& a0, const Vec3& b0, const Vec3& c0, const Vec3& d0,
                                             const Vec3& outward) {
    const Vec3 a = toPart(a0), c = toPart(c0);
    Vec3 b = toPart(b0), d = toPart(d0);
    // The diagonal a-c splits it; either half gives the face's normal unless it is a sliver.
    Vec3 n = glm::cross(c - a, b - a) + glm::cross(d - a, c - a);
    const float len = glm::length(n);
    if (len < 1e-12f) return *this;
    n /= len;
    if (glm::dot(n, toPartDirection(outward)) < 0) {
        // Exchanging b and d reverses the winding but leaves the diagonal a-c, on which the
        // indices below rely, in place.
        std::swap(b, d);
        n = -n;
    }
    // Read before the corners are added, since the indices count from the first of them.
    const auto base = uint32_t(mesh_->positions.size());
    corner(a, n, Vec2(0, 0));
    corner(b, n, Vec2(1, 0));
    corner(c, n, Vec2(1, 1));
    corner(d, n, Vec2(0, 1));
    mesh_->indices.insert(mesh_->indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    return *this;
}

BicycleModelShapes& BicycleModelShapes::box(const Vec3& centre, const Vec3& size) {
    const Vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            // The face lies across `axis` and spans the other two. With size (2, 4, 6), the +X
            // face is centred 1 along X and reaches 2 either way in Y and 3 in Z.
            Vec3 n(0);
            n[axis] = float(sign);
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vec3 du(0), dv(0);
            du[u] = h[u];
            dv[v] = h[v];
            const Vec3 f = centre + n * h[axis];
            quad(f - du - dv, f + du - dv, f + du + dv, f - du + dv, n);
        }
    return *this;
}

BicycleModelShapes& BicycleModelShapes::orientedBox(const Vec3& centre, const Vec3& along, const Vec3& up,
                                                    const Vec3& size) {
    const Vec3 z = glm::normalize(along);
    // `up` may lean toward `along`, as y is rebuilt square to both x and z, but it must not be
    // parallel to it, or x would have no direction.
    const Vec3 x = glm::normalize(glm::cross(up, z));
    const Vec3 y = glm::cross(z, x);
    Mat4 m(1);
    m[0] = Vec4(x, 0);
    m[1] = Vec4(y, 0);
    m[2] = Vec4(z, 0);
    m[3] = Vec4(centre, 1);
    // Points now go from the box's own axes to the bicycle's and then to the part's. The plain
    // transform has to come back afterwards, or later shapes would be placed relative to this box.
    transform_ = toPart_ * m;
    box(Vec3(0), size);
    transform_ = toPart_;
    return *this;
}

BicycleModelShapes& BicycleModelShapes::rod(const Vec3& a, const Vec3& b, float radius, int sides) {
    const Vec3 axis = b - a;
    if (glm::length(axis) < 1e-6f || sides < 3) return *this;
    Vec3 u, v;
    Basis(axis, u, v);
    for (int i = 0; i < sides; ++i) {
        const float t0 = kTau * float(i) / float(sides), t1 = kTau * float(i + 1) / float(sides);
        const Vec3 r0 = (u * std::cos(t0) + v * std::sin(t0)) * radius;
        const Vec3 r1 = (u * std::cos(t1) + v * std::sin(t1)) * radius;
        // The sum of the two radii points through the middle of the side, which gives the quad its
        // outward direction.
        quad(a + r0, a + r1, b + r1, b + r0, r0 + r1);
    }
    return *this;
}

BicycleModelShapes& BicycleModelShapes::tube(const Vec3& a, const Vec3& b, float radius, int sides) {
    const Vec3 axis = b - a;
    if (glm::length(axis) < 1e-6f || sides < 3) return *this;
    rod(a, b, radius, sides);
    Vec3 u, v;
    // The same axis yields the same u and v as in `rod`, so the end caps meet the corners of the
    // sides exactly.
    Basis(axis, u, v);
    const Vec3 dir = glm::normalize(axis);
    for (int i = 0; i < sides; ++i) {
        const float t0 = kTau * float(i) / float(sides), t1 = kTau * float(i + 1) / float(sides);
        const Vec3 r0 = (u * std::cos(t0) + v * std::sin(t0)) * radius;
        const Vec3 r1 = (u * std::cos(t1) + v * std::sin(t1)) * radius;
        triangle(a, a + r0, a + r1, -dir);
        triangle(b, b + r1, b + r0, dir);
    }
    return *this;
}

BicycleModelShapes& BicycleModelShapes::sphere(const Vec3& centre, float radius, int rings, int segments) {
    // Two rings are the least that keep the top and bottom caps apart, and three segments the
    // least that enclose a volume.
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    auto point = [&](int ring, int seg) {
        const float theta = kTau * 0.5f * float(ring) / float(rings);
        const float phi = kTau * float(seg) / float(segments);
        return centre + radius * Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const Vec3 p00 = point(r, s), p01 = point(r, s + 1), p10 = point(r + 1, s), p11 = point(r + 1, s + 1);
            const Vec3 out = (p00 + p01 + p10 + p11) * 0.25f - centre;
            // At the poles two of the four points coincide, so one triangle is enough. With 8
            // rings and 12 segments this makes 24 triangles and 72 quads, 168 triangles in all.
            if (r == 0) triangle(p00, p11, p10, out);
            else if (r == rings - 1) triangle(p00, p01, p11, out);
            else quad(p00, p01, p11, p10, out);
        }
    return *this;
}

BicycleModelShapes& BicycleModelShapes::lathe(const Vec3& centre, const std::vector<Vec2>& profile, int segments) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTau * float(i) / float(segments), a1 = kTau * float(i + 1) / float(segments);
        const Vec3 d0(0, std::cos(a0), std::sin(a0)), d1(0, std::cos(a1), std::sin(a1));
        const Vec3 mid = (d0 + d1) * 0.5f;
        for (size_t k = 0; k + 1 < profile.size(); ++k) {
            const Vec2 p = profile[k], q = profile[k + 1];
            const Vec3 p0 = centre + Vec3(p.x, 0, 0) + d0 * p.y, p1 = centre + Vec3(p.x, 0, 0) + d1 * p.y;
            const Vec3 q0 = centre + Vec3(q.x, 0, 0) + d0 * q.y, q1 = centre + Vec3(q.x, 0, 0) + d1 * q.y;
            // Outward is square to the profile's edge, on the side away from the axis for an edge
            // running toward +X, toward it for one running back.
            const Vec2 edge = q - p;
            // Going (-0.01, 0), (-0.01, 0.3), (0.01, 0.3), (0.01, 0) gives faces toward -X, away
            // from the axis and toward +X, so a solid disc is listed in that order.
            Vec3 outward = Vec3(edge.y, 0, 0) * -1.0f + mid * edge.x;
            // An edge without length has no side; its quad has no area either and is dropped.
            if (glm::length(outward) < 1e-9f) outward = mid;
            quad(p0, p1, q1, q0, outward);
        }
    }
    return *this;
}

BicycleModelShapes& BicycleModelShapes::gear(const Vec3& centre, float radius, int teeth, float thickness,
                                             float innerRadius) {
    teeth = std::max(teeth, 6);
    // The tooth depth is 12% of the radius, capped at 0.006: a radius of 0.04 gives 0.0048, one of
    // 0.1 gives the cap.
    const float tooth = std::min(0.006f, radius * 0.12f);
    const int steps = teeth * 2;
    const Vec3 half(thickness * 0.5f, 0, 0);
    for (int i = 0; i < steps; ++i) {
        const float a0 = kTau * float(i) / float(steps), a1 = kTau * float(i + 1) / float(steps);
        // Even steps reach the full radius and odd ones stop a tooth's depth lower. With 20 teeth
        // there are 40 steps of 9 degrees each.
        const float r0 = (i % 2 == 0) ? radius : radius - tooth;
        const Vec3 d0(0, std::cos(a0), std::sin(a0)), d1(0, std::cos(a1), std::sin(a1));
        const Vec3 o0 = centre + d0 * r0, o1 = centre + d1 * r0;
        const Vec3 i0 = centre + d0 * innerRadius, i1 = centre + d1 * innerRadius;
        quad(i0 + half, i1 + half, o1 + half, o0 + half, Vec3(1, 0, 0));
        quad(i0 - half, i1 - half, o1 - half, o0 - half, Vec3(-1, 0, 0));
        quad(o0 - half, o1 - half, o1 + half, o0 + half, d0 + d1);
    }
    return *this;
}

BicycleModelShapes& BicycleModelShapes::strip(const std::vector<Vec3>& path, float width) {
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const Vec3 ahead = path[i + 1] - path[i];
        Vec3 side = glm::cross(Vec3(0, 1, 0), ahead);
        // A segment without length or running straight up has no sideways direction, so it is left
        // out.
        if (glm::length(side) < 1e-6f) continue;
        side = glm::normalize(side) * (width * 0.5f);
        quad(path[i] - side, path[i] + side, path[i + 1] + side, path[i + 1] - side, Vec3(0, 1, 0));
    }
    return *this;
}

std::shared_ptr<engine::Mesh> BicycleModelShapes::build() {
    // The move leaves `mesh_` null, so adding a shape or counting triangles after this would
    // dereference a null pointer.
    mesh_->markChanged();
    return std::move(mesh_);
}

}  // namespace game
