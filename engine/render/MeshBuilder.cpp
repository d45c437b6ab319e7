/*
 * Turns simple shapes into triangles gathered in growing arrays, then copies or moves them into a
 * Mesh. Every shape ends in addTriangle or addQuadFace, where transform_ is applied, the winding
 * chosen and the flat normal computed, so shape code works in local space and only passes a rough
 * outward direction. In PerFace mode indices are written as faces arrive and a quad shares four
 * vertices; in Merged mode loose corners pile up and buildInto joins the equal ones. Shapes return
 * the builder for chaining.
 */
#include "engine/render/MeshBuilder.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

namespace engine {

namespace {

constexpr float kTau = 6.28318530718f;

// Two unit vectors perpendicular to `axis` and to each other.
void basis(const Vec3& axis, Vec3& u, Vec3& v) {
    const Vec3 a = glm::normalize(axis);
    // An axis close to Y would make its cross product with Y nearly zero and unstable, so from
    // |a.y| = 0.9 upwards X is the helper.
    const Vec3 helper = std::fabs(a.y) < 0.9f ? Vec3(0, 1, 0) : Vec3(1, 0, 0);
    u = glm::normalize(glm::cross(helper, a));
    v = glm::cross(a, u);
}

const Vec2 kQuadUvA[3] = {{0, 0}, {1, 0}, {1, 1}};
const Vec2 kQuadUvB[3] = {{0, 0}, {1, 1}, {0, 1}};

// m * (p, w), summed in the order GLM sums it (so the result is the same to the bit) but kept in
// registers: every corner goes through here, and the call with a four-vector made in memory cost
// a quarter of a bicycle's build time.
Vec3 Transformed(const Mat4& m, const Vec3& p, float w) {
    return (Vec3(m[0]) * p.x + Vec3(m[1]) * p.y) + (Vec3(m[2]) * p.z + Vec3(m[3]) * w);
}

}  // namespace

void MeshBuilder::addTriangle(const Vec3& a0, const Vec3& b0, const Vec3& c0, const Vec3& outward0, const Color& color,
                              const Vec2 uv[3]) {
    const Vec3 a = Transformed(transform_, a0, 1);
    Vec3 b = Transformed(transform_, b0, 1);
    Vec3 c = Transformed(transform_, c0, 1);
    // w = 0 leaves translation out of a direction. Only its sign against n is used, so it needs
    // neither unit length nor accuracy.
    const Vec3 outward = Transformed(transform_, outward0, 0);
    // Counter-clockwise on screen is the front; in our left-handed axes that is cross(c-a, b-a).
    Vec3 n = glm::cross(c - a, b - a);
    // The length is twice the triangle's area; a collapsed triangle is dropped here, before the
    // division.
    const float len = glm::length(n);
    if (len < 1e-12f) return;
    n /= len;
    Vec2 uvA = uv[0], uvB = uv[1], uvC = uv[2];
    // For a = (0,0,0), b = (1,0,0), c = (0,1,0), n is (0,0,-1); an outward of (0,0,1) disagrees,
    // so b and c swap and n flips with them.
    if (glm::dot(n, outward) < 0) {
        std::swap(b, c);
        if (corners_ == Corners::Merged) std::swap(uvB, uvC);
        n = -n;
    }
    if (corners_ == Corners::PerFace) {
        const auto base = uint32_t(positions_.size());
        indices_.insert(indices_.end(), {base, base + 1, base + 2});
    }
    positions_.insert(positions_.end(), {a, b, c});
    normals_.insert(normals_.end(), {n, n, n});
    colors_.insert(colors_.end(), {color, color, color});
    uvs_.insert(uvs_.end(), {uvA, uvB, uvC});
}

// The four arrays stay parallel, entry i of each describing one vertex; addTriangle keeps the same
// rule.
void MeshBuilder::addCorner(const Vec3& p, const Vec3& n, const Color& color, const Vec2& uv) {
    positions_.push_back(p);
    normals_.push_back(n);
    colors_.push_back(color);
    uvs_.push_back(uv);
}

void MeshBuilder::addQuadFace(const Vec3& a0, const Vec3& b0, const Vec3& c0, const Vec3& d0, const Vec3& outward0) {
    const Vec3 a = Transformed(transform_, a0, 1), c = Transformed(transform_, c0, 1);
    Vec3 b = Transformed(transform_, b0, 1), d = Transformed(transform_, d0, 1);
    // The diagonal a-c splits it; the two halves together give the face's normal unless it is a sliver.
    Vec3 n = glm::cross(c - a, b - a) + glm::cross(d - a, c - a);
    // The sum equals cross(c - a, b - d), so a bent quad gets one normal weighted by area, where
    // Merged mode gives each half its own.
    const float len = glm::length(n);
    if (len < 1e-12f) return;
    n /= len;
    // Swapping b and d reverses the winding but keeps the a-c diagonal, so the index pattern below
    // serves both cases.
    if (glm::dot(n, Transformed(transform_, outward0, 0)) < 0) {
        std::swap(b, d);
        n = -n;
    }
    const auto base = uint32_t(positions_.size());
    addCorner(a, n, color_, kQuadUvA[0]);
    addCorner(b, n, color_, kQuadUvA[1]);
    addCorner(c, n, color_, kQuadUvA[2]);
    addCorner(d, n, color_, kQuadUvB[2]);
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshBuilder& MeshBuilder::triangle(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& outward) {
    addTriangle(a, b, c, outward, color_, kQuadUvA);
    return *this;
}

// The corners must run around the rim, in either direction, since a-c is taken as the diagonal;
// outward settles the facing.
MeshBuilder& MeshBuilder::quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& outward) {
    if (corners_ == Corners::PerFace) {
        addQuadFace(a, b, c, d, outward);
        return *this;
    }
    addTriangle(a, b, c, outward, color_, kQuadUvA);
    addTriangle(a, c, d, outward, color_, kQuadUvB);
    return *this;
}

MeshBuilder& MeshBuilder::box(const Vec3& center, const Vec3& size) {
    const Vec3 h = size * 0.5f;
    for (int axis = 0; axis < 3; ++axis)
        for (int sign = -1; sign <= 1; sign += 2) {
            Vec3 n(0);
            n[axis] = float(sign);
            // The other two axes follow cyclically. For size (2,4,6) at the origin, the +Y face
            // has u = Z and v = X, and its corners lie at x = -1 or 1, y = 2, z = -3 or 3.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            Vec3 du(0), dv(0);
            du[u] = h[u];
            dv[v] = h[v];
            const Vec3 f = center + n * h[axis];
            quad(f - du - dv, f + du - dv, f + du + dv, f - du + dv, n);
        }
    return *this;
}

MeshBuilder& MeshBuilder::tube(const Vec3& a, const Vec3& b, float radius, int sides, bool caps) {
    const Vec3 axis = b - a;
    if (glm::length(axis) < 1e-6f || sides < 3) return *this;
    Vec3 u, v;
    basis(axis, u, v);
    const Vec3 dir = glm::normalize(axis);
    for (int i = 0; i < sides; ++i) {
        const float t0 = kTau * float(i) / float(sides), t1 = kTau * float(i + 1) / float(sides);
        const Vec3 r0 = (u * std::cos(t0) + v * std::sin(t0)) * radius;
        const Vec3 r1 = (u * std::cos(t1) + v * std::sin(t1)) * radius;
        // r0 + r1 points from the axis through the middle of this side, so it serves as the
        // outward hint.
        quad(a + r0, a + r1, b + r1, b + r0, r0 + r1);
        if (!caps) continue;
        triangle(a, a + r0, a + r1, -dir);
        triangle(b, b + r1, b + r0, dir);
    }
    return *this;
}

MeshBuilder& MeshBuilder::sphere(const Vec3& center, float radius, int rings, int segments) {
    rings = std::max(rings, 2);
    segments = std::max(segments, 3);
    auto point = [&](int ring, int seg) {
        // theta runs from 0 at the top pole to half a turn at the bottom one, phi once around Y.
        const float theta = kTau * 0.5f * float(ring) / float(rings);
        const float phi = kTau * float(seg) / float(segments);
        return center +
               radius * Vec3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            const Vec3 p00 = point(r, s), p01 = point(r, s + 1), p10 = point(r + 1, s), p11 = point(r + 1, s + 1);
            const Vec3 out = (p00 + p01 + p10 + p11) * 0.25f - center;
            if (r > 0 && r < rings - 1 && corners_ == Corners::PerFace) {
                quad(p00, p01, p11, p10, out);
                continue;
            }
            // In the first band p00 and p01 are both the top pole, and in the last p10 and p11 are
            // both the bottom one, so one triangle of the pair has no area and is left out. 4
            // rings and 8 segments give 8 + 16 + 16 + 8 = 48 triangles.
            if (r > 0) triangle(p00, p01, p11, out);
            if (r < rings - 1) triangle(p00, p11, p10, out);
        }
    return *this;
}

MeshBuilder& MeshBuilder::cone(const Vec3& base, const Vec3& tip, float radius, int sides, bool closed) {
    const Vec3 axis = tip - base;
    if (glm::length(axis) < 1e-6f || sides < 3) return *this;
    Vec3 u, v;
    basis(axis, u, v);
    for (int i = 0; i < sides; ++i) {
        const float t0 = kTau * float(i) / float(sides), t1 = kTau * float(i + 1) / float(sides);
        const Vec3 r0 = (u * std::cos(t0) + v * std::sin(t0)) * radius;
        const Vec3 r1 = (u * std::cos(t1) + v * std::sin(t1)) * radius;
        // The radial hint ignores the slope but has the right sign; addTriangle computes the
        // slanted normal itself.
        triangle(base + r0, base + r1, tip, r0 + r1);
        if (closed) triangle(base, base + r1, base + r0, -axis);
    }
    return *this;
}

MeshBuilder& MeshBuilder::torus(const Vec3& center, const Vec3& axis, float ringRadius, float tubeRadius,
                                int ringSegments, int tubeSegments) {
    if (glm::length(axis) < 1e-6f || ringSegments < 3 || tubeSegments < 3) return *this;
    Vec3 u, v;
    basis(axis, u, v);
    const Vec3 a = glm::normalize(axis);
    auto point = [&](int i, int j, Vec3& ringCenter) {
        const float t = kTau * float(i) / float(ringSegments), p = kTau * float(j) / float(tubeSegments);
        const Vec3 radial = u * std::cos(t) + v * std::sin(t);
        ringCenter = center + radial * ringRadius;
        return ringCenter + (radial * std::cos(p) + a * std::sin(p)) * tubeRadius;
    };
    for (int i = 0; i < ringSegments; ++i)
        for (int j = 0; j < tubeSegments; ++j) {
            Vec3 c0, c1;
            const Vec3 p00 = point(i, j, c0), p01 = point(i, j + 1, c0);
            const Vec3 p10 = point(i + 1, j, c1), p11 = point(i + 1, j + 1, c1);
            const Vec3 faceCenter = (p00 + p01 + p10 + p11) * 0.25f;
            // The hint starts at the tube's centre line, not the torus's centre: on the inner
            // half, outward faces the hole.
            quad(p00, p10, p11, p01, faceCenter - (c0 + c1) * 0.5f);
        }
    return *this;
}

MeshBuilder& MeshBuilder::ribbon(const std::vector<Vec3>& path, float width, const Vec3& up, float thickness) {
    if (path.size() < 2) return *this;
    const Vec3 upN = glm::normalize(up);
    std::vector<Vec3> left(path.size()), right(path.size());
    for (size_t i = 0; i < path.size(); ++i) {
        // Inner points use the line between both neighbours, so adjoining pieces share one edge at
        // a bend; the end points have a single neighbour to go by.
        const Vec3 ahead = path[std::min(i + 1, path.size() - 1)] - path[i == 0 ? 0 : i - 1];
        Vec3 side = glm::cross(upN, ahead);
        // With up +Y and a path along +Z, side is +X, so width 2 puts right one unit towards +X
        // and left one unit towards -X. Where the path runs along up there is no side, and X
        // stands in.
        side = glm::length(side) > 1e-6f ? glm::normalize(side) * (width * 0.5f) : Vec3(width * 0.5f, 0, 0);
        right[i] = path[i] + side;
        left[i] = path[i] - side;
    }
    const Vec3 down = -upN * thickness;
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        quad(left[i], right[i], right[i + 1], left[i + 1], upN);
        // The thickness hangs below the path as an underside and two flanks; the ends stay open.
        if (thickness > 0) {
            quad(left[i] + down, right[i] + down, right[i + 1] + down, left[i + 1] + down, -upN);
            quad(right[i], right[i] + down, right[i + 1] + down, right[i + 1], right[i] - left[i]);
            quad(left[i], left[i] + down, left[i + 1] + down, left[i + 1], left[i] - right[i]);
        }
    }
    return *this;
}

MeshBuilder& MeshBuilder::terrain(const Vec3& origin, const Vec2& size, int cellsX, int cellsZ,
                                  const std::function<float(float, float)>& height,
                                  const std::function<Color(const Vec3&, const Vec3&)>& paint, float skirt) {
    if (cellsX < 1 || cellsZ < 1) return *this;
    const float dx = size.x / float(cellsX), dz = size.y / float(cellsZ);
    // Heights are sampled once per grid point and shared by the cells around it: 2 by 3 cells make
    // 12 points, 12 triangles and 36 corners.
    std::vector<Vec3> grid(size_t(cellsX + 1) * size_t(cellsZ + 1));
    for (int z = 0; z <= cellsZ; ++z)
        for (int x = 0; x <= cellsX; ++x) {
            const float wx = origin.x + dx * float(x), wz = origin.z + dz * float(z);
            grid[size_t(z) * size_t(cellsX + 1) + size_t(x)] = Vec3(wx, origin.y + height(wx, wz), wz);
        }
    auto at = [&](int x, int z) { return grid[size_t(z) * size_t(cellsX + 1) + size_t(x)]; };
    positions_.reserve(positions_.size() + size_t(cellsX) * size_t(cellsZ) * 6);
    auto add = [&](const Vec3& a, const Vec3& b, const Vec3& c, const Vec2 uv[3]) {
        Vec3 n = glm::cross(c - a, b - a);
        if (n.y < 0) n = -n;
        // paint receives the triangle's centre and its upward unit normal in the builder's local
        // space, before transform_ is applied.
        const Color col = paint ? paint((a + b + c) / 3.0f, glm::normalize(n)) : color_;
        addTriangle(a, b, c, Vec3(0, 1, 0), col, uv);
    };
    for (int z = 0; z < cellsZ; ++z)
        for (int x = 0; x < cellsX; ++x) {
            const Vec3 p00 = at(x, z), p10 = at(x + 1, z), p01 = at(x, z + 1), p11 = at(x + 1, z + 1);
            add(p00, p10, p11, kQuadUvA);
            add(p00, p11, p01, kQuadUvB);
        }
    if (skirt <= 0) return *this;
    const Vec3 down(0, -skirt, 0);
    const Vec3 middle = origin + Vec3(size.x * 0.5f, 0, size.y * 0.5f);
    auto wall = [&](const Vec3& a, const Vec3& b) {
        Vec3 outward = (a + b) * 0.5f - middle;
        // The height difference is dropped so that the hint stays horizontal, as the wall's own
        // normal is.
        outward.y = 0;
        // paint is given a straight-up normal, so a wall is coloured as level ground at its edge
        // and not as a cliff.
        const Color col = paint ? paint((a + b) * 0.5f, Vec3(0, 1, 0)) : color_;
        addTriangle(a, b, b + down, outward, col, kQuadUvA);
        addTriangle(a, b + down, a + down, outward, col, kQuadUvB);
    };
    for (int x = 0; x < cellsX; ++x) {
        wall(at(x, 0), at(x + 1, 0));
        wall(at(x, cellsZ), at(x + 1, cellsZ));
    }
    for (int z = 0; z < cellsZ; ++z) {
        wall(at(0, z), at(0, z + 1));
        wall(at(cellsX, z), at(cellsX, z + 1));
    }
    return *this;
}

MeshBuilder& MeshBuilder::append(const Mesh& mesh, const Mat4& m) {
    const Mat4 saved = transform_;
    // m acts first and the builder's own transform second; the saved one is put back at the end,
    // so later shapes are unaffected.
    transform_ = transform_ * m;
    const bool hasColors = mesh.colors.size() == mesh.positions.size();
    const bool hasUvs = mesh.uvs.size() == mesh.positions.size();
    // Normals are made anew and flat, as mesh.normals is not read, and the first corner's colour,
    // multiplied by color_, fills the whole triangle. Indices must be in range; an incomplete last
    // triple is skipped.
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const uint32_t ia = mesh.indices[i], ib = mesh.indices[i + 1], ic = mesh.indices[i + 2];
        const Vec3& a = mesh.positions[ia];
        const Vec3& b = mesh.positions[ib];
        const Vec3& c = mesh.positions[ic];
        Color col = color_;
        if (hasColors) {
            const Color& s = mesh.colors[ia];
            col = {s.r * color_.r, s.g * color_.g, s.b * color_.b, s.a * color_.a};
        }
        Vec2 uv[3] = {{0, 0}, {1, 0}, {1, 1}};
        if (hasUvs) uv[0] = mesh.uvs[ia], uv[1] = mesh.uvs[ib], uv[2] = mesh.uvs[ic];
        // Keep the source's facing: its front side is where its own winding says.
        addTriangle(a, b, c, glm::cross(c - a, b - a), col, uv);
    }
    transform_ = saved;
    return *this;
}

void MeshBuilder::buildInto(Mesh& mesh) const {
    if (corners_ == Corners::PerFace) {
        mesh.positions = positions_;
        mesh.normals = normals_;
        mesh.colors = colors_;
        mesh.uvs = uvs_;
        mesh.indices = indices_;
        mesh.markChanged();
        return;
    }
    // Corners that agree in everything (the two triangles of a flat quad, a cap's centre) become
    // one vertex: fewer vertices to transform on every draw.
    struct Key {
        float v[12];
        // Bitwise equality goes with a hash taken over the same bits, so equal keys always hash
        // alike.
        bool operator==(const Key& o) const { return std::memcmp(v, o.v, sizeof v) == 0; }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            uint32_t bits[12];
            std::memcpy(bits, k.v, sizeof bits);
            size_t h = 1469598103934665603ull;
            for (uint32_t b : bits) h = (h ^ b) * 1099511628211ull;
            return h;
        }
    };
    mesh.positions.clear();
    mesh.normals.clear();
    mesh.colors.clear();
    mesh.uvs.clear();
    mesh.indices.clear();
    mesh.indices.reserve(positions_.size());
    std::unordered_map<Key, uint32_t, KeyHash> seen;
    seen.reserve(positions_.size());
    for (size_t i = 0; i < positions_.size(); ++i) {
        const Vec3& p = positions_[i];
        const Vec3& n = normals_[i];
        const Color& c = colors_[i];
        const Vec2& t = uvs_[i];
        // +0.0f folds -0 into 0 so equal corners compare equal bit for bit.
        const Key key{{p.x + 0.0f, p.y + 0.0f, p.z + 0.0f, n.x + 0.0f, n.y + 0.0f, n.z + 0.0f, c.r, c.g, c.b, c.a,
                       t.x + 0.0f, t.y + 0.0f}};
        // The next free vertex number is offered; if the key was seen before, emplace keeps the
        // old number and the corner reuses it. A flat quad's six corners become four vertices,
        // with indices such as 0 1 2 0 2 3.
        auto [it, added] = seen.emplace(key, uint32_t(mesh.positions.size()));
        if (added) {
            mesh.positions.push_back(p);
            mesh.normals.push_back(n);
            mesh.colors.push_back(c);
            mesh.uvs.push_back(t);
        }
        mesh.indices.push_back(it->second);
    }
    mesh.markChanged();
}

std::shared_ptr<Mesh> MeshBuilder::build() const& {
    auto mesh = std::make_shared<Mesh>();
    buildInto(*mesh);
    return mesh;
}

std::shared_ptr<Mesh> MeshBuilder::build() && {
    // Inside this method *this is an lvalue, so build() picks the const& overload and does not
    // recurse. Merged corners have to pass through the map anyway, so moving the arrays would gain
    // nothing.
    if (corners_ == Corners::Merged) return build();
    auto mesh = std::make_shared<Mesh>();
    // The builder is expiring, so its arrays are moved out and not copied; it must not be built
    // from again.
    mesh->positions = std::move(positions_);
    mesh->normals = std::move(normals_);
    mesh->colors = std::move(colors_);
    mesh->uvs = std::move(uvs_);
    mesh->indices = std::move(indices_);
    mesh->markChanged();
    return mesh;
}

}  // namespace engine
