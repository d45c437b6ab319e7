/*
 * Builds the coloured meshes of a bicycle straight from its template and returns them with the
 * layout that says where they sit. Make works out the layout first, because the frame, fork,
 * handlebar and crank builders read it. Each builder fills a MeshBuilder of its own with tubes,
 * boxes, spheres, lathed profiles or gears and turns it into one mesh. Fork and bar are described
 * in bicycle coordinates and mapped into the part's own axes, while wheels, cranks, pedals and
 * gears are modelled round their own origin with the axle along X. Chain, chain ring and sprocket
 * are built when the template has both gears, and wheels of equal dimensions share one mesh.
 */
#include "game/bicycle/BicycleModelMeshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/MeshBuilder.h"

namespace game {

using engine::Color;
using engine::Mat4;
using engine::MeshBuilder;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

namespace {

constexpr float kTau = 6.28318530718f;

// Blends from a at t = 0 to b at t = 1. The result is opaque whatever the inputs' alpha, and t is
// not clamped, so callers keep it within 0..1.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}
// Darkens for f below 1 and lightens above it. Channels stop at 1, so a bright colour lightened
// far enough loses some of its hue; alpha becomes 1.
Color Shade(const Color& c, float f) {
    return {std::min(c.r * f, 1.0f), std::min(c.g * f, 1.0f), std::min(c.b * f, 1.0f), 1};
}

const Color kSteel{0.74f, 0.76f, 0.79f, 1};
const Color kDarkMetal{0.16f, 0.16f, 0.18f, 1};
const Color kRubber{0.09f, 0.09f, 0.1f, 1};

// Both the switch and a positive spring are needed. MakeFork asks this for the crown colour, the
// legs and the arch, so the three agree.
bool HasSuspensionFork(const BicycleTemplate& t) { return t.suspension.enable && t.suspension.frontSpring > 0; }

// ----- shapes -------------------------------------------------------------------------------------

// Every part is built with a face's own corners, written straight into its mesh: a whole bicycle
// takes well under a millisecond. Points are given in the bicycle's axes; a part's builder maps
// them into the part's own.
MeshBuilder PartBuilder(const Mat4& partToBicycle = Mat4(1)) {
    MeshBuilder b(MeshBuilder::Corners::PerFace);
    // The inverse is what lets builders pass bicycle coordinates: a point at the part's origin in
    // the bicycle lands at 0 in the mesh. With the default identity the two frames coincide, which
    // suits the frame and the parts modelled round their own origin.
    b.setTransform(glm::inverse(partToBicycle));
    return b;
}

// A box whose length (size.z) runs along `along`, its height (size.y) toward `up`.
void OrientedBox(MeshBuilder& b, const Vec3& centre, const Vec3& along, const Vec3& up, const Vec3& size) {
    const Vec3 z = glm::normalize(along);
    // `up` need not be square to `along`: x is taken square to both, then y is rebuilt from z and
    // x. The two must not be parallel or zero, since the cross product would vanish and could not
    // be normalised.
    const Vec3 x = glm::normalize(glm::cross(up, z));
    const Vec3 y = glm::cross(z, x);
    Mat4 m(1);
    m[0] = Vec4(x, 0);
    m[1] = Vec4(y, 0);
    m[2] = Vec4(z, 0);
    m[3] = Vec4(centre, 1);
    // The builder already carries the bicycle-to-part mapping, so the box's own matrix is
    // multiplied on its right and applied first. Putting the old transform back keeps later shapes
    // from inheriting the box's placement.
    const Mat4 part = b.transform();
    b.setTransform(part * m).box(Vec3(0), size);
    b.setTransform(part);
}

// Turns a profile of (distance along +X, distance from the X axis) points about the X axis.
void Lathe(MeshBuilder& b, const Vec3& centre, const std::vector<Vec2>& profile, int segments) {
    for (int i = 0; i < segments; ++i) {
        const float a0 = kTau * float(i) / float(segments), a1 = kTau * float(i + 1) / float(segments);
        const Vec3 d0(0, std::cos(a0), std::sin(a0)), d1(0, std::cos(a1), std::sin(a1));
        // Halfway between the two spokes of this segment, so the flat face gets one direction for
        // its whole width. It is slightly shorter than 1.
        const Vec3 mid = (d0 + d1) * 0.5f;
        // Writing the bound as k + 1 < size keeps an empty profile from wrapping the unsigned
        // size; fewer than two points draw nothing.
        for (size_t k = 0; k + 1 < profile.size(); ++k) {
            const Vec2 p = profile[k], q = profile[k + 1];
            const Vec3 p0 = centre + Vec3(p.x, 0, 0) + d0 * p.y, p1 = centre + Vec3(p.x, 0, 0) + d1 * p.y;
            const Vec3 q0 = centre + Vec3(q.x, 0, 0) + d0 * q.y, q1 = centre + Vec3(q.x, 0, 0) + d1 * q.y;
            // Outward is square to the profile's edge, on the side away from the axis for an edge
            // running toward +X, toward it for one running back.
            const Vec2 edge = q - p;
            // The order of the profile decides which way the surface faces. An edge (0.008, 0)
            // gives mid * 0.008, away from the axis; (-0.008, 0) gives the reverse; an edge
            // climbing away from the axis, (0, 0.01), faces -X.
            Vec3 outward = Vec3(edge.y, 0, 0) * -1.0f + mid * edge.x;
            // Two equal profile points have no perpendicular, so the radial direction stands in.
            if (glm::length(outward) < 1e-9f) outward = mid;
            b.quad(p0, p1, q1, q0, outward);
        }
    }
}

// A flat toothed disc in the plane of a wheel (its axle along X).
void Gear(MeshBuilder& b, const Vec3& centre, float radius, int teeth, float thickness, float innerRadius) {
    // Fewer than six teeth would leave too few steps for the disc to look round.
    teeth = std::max(teeth, 6);
    // Teeth are 6 mm deep on large gears and 12% of the radius on small ones: a radius of 0.1
    // gives 0.006, one of 0.035 gives 0.0042.
    const float tooth = std::min(0.006f, radius * 0.12f);
    // A tooth takes two steps, one at full radius and one cut back by the tooth depth, so 32 teeth
    // make 64 steps. Even steps are the high ones.
    const int steps = teeth * 2;
    const Vec3 half(thickness * 0.5f, 0, 0);
    for (int i = 0; i < steps; ++i) {
        const float a0 = kTau * float(i) / float(steps), a1 = kTau * float(i + 1) / float(steps);
        const float r0 = (i % 2 == 0) ? radius : radius - tooth;
        const Vec3 d0(0, std::cos(a0), std::sin(a0)), d1(0, std::cos(a1), std::sin(a1));
        const Vec3 o0 = centre + d0 * r0, o1 = centre + d1 * r0;
        const Vec3 i0 = centre + d0 * innerRadius, i1 = centre + d1 * innerRadius;
        // Three quads per step: the +X face, the -X face and the outer edge. The faces start at
        // innerRadius, which leaves the middle open for whatever the caller puts there.
        b.quad(i0 + half, i1 + half, o1 + half, o0 + half, Vec3(1, 0, 0));
        b.quad(i0 - half, i1 - half, o1 - half, o0 - half, Vec3(-1, 0, 0));
        b.quad(o0 - half, o1 - half, o1 + half, o0 + half, d0 + d1);
    }
}

// A flat band of `width` along `path`, facing up, square to each stretch of it.
void Strip(MeshBuilder& b, const std::vector<Vec3>& path, float width) {
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        const Vec3 ahead = path[i + 1] - path[i];
        Vec3 side = glm::cross(Vec3(0, 1, 0), ahead);
        // A vertical or zero-length stretch has no sideways direction, so it is skipped before the
        // normalise below would divide by zero.
        if (glm::length(side) < 1e-6f) continue;
        side = glm::normalize(side) * (width * 0.5f);
        b.quad(path[i] - side, path[i] + side, path[i + 1] + side, path[i + 1] - side, Vec3(0, 1, 0));
    }
}

// ----- wheels -----------------------------------------------------------------------------------

std::shared_ptr<engine::Mesh> MakeWheel(const BicycleTemplate& t, const BicycleTemplate::Wheel& w) {
    const auto& c = t.colours;
    // These three flags choose knobs over a centre line, and they also bring in the disc rotor
    // further down.
    const bool knobbly = t.controller.isMountainBike || t.controller.isFatBike || t.controller.isOffroadBike;
    const bool solidTyre = t.controller.isPennyFarthing;
    MeshBuilder b = PartBuilder();
    const Vec3 o(0);
    // Bigger wheels get more segments, within limits: radius 0.34 gives 27, 0.2 is raised from 16
    // to 20, and 0.7 is cut from 56 to 44.
    const int segments = std::clamp(int(w.radius * 80.0f), 20, 44);

    // Tyre: one rounded section from sidewall to sidewall, wide and flat for the fat tyres.
    const float halfW = w.tyreWidth * 0.5f, t0 = w.radius - w.tyreThickness, R = w.radius;
    std::vector<Vec2> tyre{Vec2(-halfW * 0.7f, t0)};
    for (int k = 0; k <= 3; ++k) {
        // The four angles are -90°, -30°, 30° and 90°. At ±90° the section is at full half width
        // and 45% of the tyre's thickness; at ±30° it is at half that width and about 93%, which
        // makes the flat tread.
        const float a = -kTau * 0.25f + kTau * 0.5f * float(k) / 3.0f;  // -90°..90° across the tread
        tyre.push_back(Vec2(std::sin(a) * halfW, t0 + (R - t0) * (0.45f + 0.55f * std::cos(a))));
    }
    tyre.push_back(Vec2(halfW * 0.7f, t0));
    b.setColor(c.tyre);
    Lathe(b, o, tyre, segments);

    // Tread: knobs in two staggered rows on off-road tyres, a centre line on slicks.
    if (knobbly) {
        b.setColor(Shade(c.tyre, 1.35f));
        // About one knob per 6 cm of circumference: R = 0.34 gives 2.136 / 0.06, so 35. The limits
        // keep tiny wheels from looking bare and large ones from growing heavy.
        const int knobs = std::clamp(int(kTau * R / 0.06f), 20, 44);
        const float knobH = std::min(0.005f, w.tyreThickness * 0.12f);
        for (int i = 0; i < knobs; ++i) {
            const float a = kTau * (float(i) + 0.5f) / float(knobs);
            const Vec3 d(0, std::cos(a), std::sin(a));
            const float side = (i % 2 == 0 ? 1.0f : -1.0f);
            // The box is 2 knobH tall and centred 0.3 knobH below R, so it stands roughly 0.7
            // knobH above the tyre's radius while its foot stays sunk in the tread.
            const Vec3 at = d * (R - knobH * 0.3f) + Vec3(side * halfW * 0.42f, 0, 0);
            // The length follows the rolling direction, a tangent to the wheel. Leaning the up
            // vector 0.35 toward the knob's own side makes it follow the rounded shoulder, and the
            // lean stays square to the tangent.
            OrientedBox(b, at, Vec3(0, -d.z, d.y), d + Vec3(side * 0.35f, 0, 0),
                        Vec3(halfW * 0.8f, knobH * 2.0f, 0.024f));
        }
    } else if (!solidTyre) {
        b.setColor(Shade(c.tyre, 1.5f));
        // A profile of two points makes a plain band, 8 mm wide. It sits 0.8 mm beyond R so that
        // it stays clear of the tyre's surface.
        Lathe(b, o, {Vec2(-0.004f, R + 0.0008f), Vec2(0.004f, R + 0.0008f)}, segments);
    }

    // Rim: a box section with a lighter braking face.
    const float rimOuter = t0 + 0.002f, rimDepth = solidTyre ? 0.012f : std::max(0.018f, w.radius * 0.06f);
    const float rimInner = rimOuter - rimDepth, rimHalf = std::max(halfW * 0.6f, 0.011f);
    b.setColor(c.rim);
    // This profile runs from +X to -X, the opposite way to the tyre's, so its faces look sideways
    // and in toward the hub. The outer side needs no face because the tyre covers it.
    Lathe(b, o,
          {Vec2(rimHalf, rimOuter), Vec2(rimHalf, rimInner + rimDepth * 0.3f), Vec2(0, rimInner),
           Vec2(-rimHalf, rimInner + rimDepth * 0.3f), Vec2(-rimHalf, rimOuter)},
          segments);

    // Hub with two flanges, and an axle through it.
    const float hubHalf = solidTyre ? 0.05f : 0.045f, flange = w.hubRadius;
    b.setColor(Shade(c.rim, 0.8f));
    Lathe(b, o,
          {Vec2(-hubHalf - 0.012f, 0.008f), Vec2(-hubHalf, flange), Vec2(-hubHalf + 0.007f, flange), Vec2(0, 0.018f),
           Vec2(hubHalf - 0.007f, flange), Vec2(hubHalf, flange), Vec2(hubHalf + 0.012f, 0.008f)},
          10);

    // Spokes: laced from alternate flanges, crossing on their way to the rim.
    b.setColor(kSteel);
    // At least three spokes, which also keeps the division below away from zero.
    const int spokes = std::max(w.spokeCount, 3);
    const float spokeR = solidTyre ? 0.0022f : 0.0016f;
    // How far round the hub end is displaced in total, half of it being used for each lean. With
    // 36 spokes the spacing is 10°, so cross is 30° and a spoke leans 15° one way or the other;
    // sparse wheels lean half a spacing.
    const float cross = kTau / float(spokes) * (spokes >= 24 ? 3.0f : 1.0f);
    for (int i = 0; i < spokes; ++i) {
        const float a = kTau * float(i) / float(spokes);
        const float side = (i % 2 == 0) ? 1.0f : -1.0f;
        // Side flips with each spoke and lean with each pair, giving right +, left +, right -,
        // left -. Both flanges therefore get spokes leaning both ways; flipping lean along with
        // side would tie one lean to each flange.
        const float lean = ((i / 2) % 2 == 0) ? 1.0f : -1.0f;
        const float ah = a + lean * cross * 0.5f;
        const Vec3 hub(side * (hubHalf - 0.003f), std::cos(ah) * flange * 0.9f, std::sin(ah) * flange * 0.9f);
        // Rim ends use the plain angle a, so they stay evenly spaced whatever the lean, and they
        // lie near the middle of the rim.
        const Vec3 rim(side * rimHalf * 0.2f, std::cos(a) * rimInner, std::sin(a) * rimInner);
        b.tube(hub, rim, spokeR, 3, false);
    }

    // A disc brake rotor on the left of the hub.
    if (knobbly || t.controller.isPremium) {
        if (!solidTyre) {
            // MakeFrame and MakeFork work out the same radius to place their calipers, so the
            // three formulas have to change together. A wheel of 0.34 is limited to 0.08; one of
            // 0.2 gets 0.06.
            const float rotor = std::min(0.08f, w.radius * 0.3f);
            b.setColor(Mix(kSteel, c.rim, 0.2f));
            // A ring 2 mm thick just outside the left flange, open inward of 62% of its radius.
            // The profile climbs the outer face, crosses the edge and comes back down, so both
            // sides face away from the metal.
            Lathe(b, o,
                  {Vec2(-hubHalf - 0.006f, rotor * 0.62f), Vec2(-hubHalf - 0.006f, rotor),
                   Vec2(-hubHalf - 0.004f, rotor), Vec2(-hubHalf - 0.004f, rotor * 0.62f)},
                  16);
            b.setColor(kDarkMetal);
            for (int k = 0; k < 5; ++k) {
                const float a = kTau * float(k) / 5.0f;
                // Five arms from near the axle to just past the ring's inner edge, 0.64 against
                // 0.62, so they join it. The far end is turned 0.5 radians on, about 29°, which
                // gives the swept look.
                b.tube(Vec3(-hubHalf - 0.005f, 0, 0) + Vec3(0, std::cos(a), std::sin(a)) * 0.012f,
                       Vec3(-hubHalf - 0.005f, 0, 0) + Vec3(0, std::cos(a + 0.5f), std::sin(a + 0.5f)) * rotor * 0.64f,
                       0.003f, 3, false);
            }
        }
    }
    return std::move(b).build();
}

// ----- frame --------------------------------------------------------------------------------------

bool IsShock(const BicycleTemplate::Tube& tube) { return tube.name.find("Shock") != std::string::npos; }

// A coil-over shock: a dark body, a bright coil round it and eyes at both ends.
void AddShock(MeshBuilder& b, const BicycleTemplate::Tube& tube, const BicycleTemplate::Colours& c) {
    const Vec3 d = tube.to - tube.from;
    const float len = glm::length(d);
    // The ends must differ, since a shock of zero length has no direction.
    const Vec3 dir = d / len;
    // Body and rod overlap between 45% and 55% of the length, so the thinner rod appears to slide
    // into the body without a gap.
    b.setColor(kDarkMetal).tube(tube.from, tube.from + d * 0.55f, tube.radius * 0.8f, 8);
    b.setColor(kSteel).tube(tube.from + d * 0.45f, tube.to, tube.radius * 0.45f, 8);
    b.setColor(c.accent);
    Vec3 u = glm::normalize(glm::cross(dir, Vec3(1, 0, 0)));
    // A shock lying exactly along X makes the cross product zero and its normalised form not
    // finite. Y is square to X, so it serves as the first coil direction there.
    if (!std::isfinite(u.x)) u = Vec3(0, 1, 0);
    const Vec3 v = glm::cross(dir, u);
    const int turns = 7, perTurn = 6;
    // Starts where the loop's formula would be at s = 0, so the first coil piece joins on. The
    // coil covers 20% to 80% of the length at 1.15 times the tube radius, outside the body.
    Vec3 prev = tube.from + d * 0.2f + u * tube.radius * 1.15f;
    for (int i = 1; i <= turns * perTurn; ++i) {
        const float s = float(i) / float(turns * perTurn);
        const float a = kTau * s * float(turns);
        const Vec3 at = tube.from + d * (0.2f + 0.6f * s) + (u * std::cos(a) + v * std::sin(a)) * tube.radius * 1.15f;
        b.tube(prev, at, tube.radius * 0.22f, 3, false);
        prev = at;
    }
    b.setColor(kDarkMetal).sphere(tube.from, tube.radius * 0.9f, 3, 8).sphere(tube.to, tube.radius * 0.9f, 3, 8);
}

void AddSaddle(MeshBuilder& b, const BicycleTemplate& t) {
    const auto& s = t.geometry.saddle;
    // Seat post from the frame up to the rails.
    const Vec3 railPoint = s.position - Vec3(0, s.thickness + 0.012f, 0);
    // The rails lie 12 mm under the saddle's underside, because s.position is at its top. The post
    // must have some length, as the collar below takes its direction.
    b.setColor(kSteel).tube(s.postBase, railPoint, s.postRadius, 8);
    b.setColor(kDarkMetal)
        .tube(s.postBase, s.postBase + glm::normalize(railPoint - s.postBase) * 0.03f, s.postRadius * 1.35f, 8);
    b.tube(railPoint - Vec3(0, 0, s.length * 0.25f), railPoint + Vec3(0, 0, s.length * 0.3f), 0.006f, 4);

    // The saddle: slices from the broad back to the narrow nose, domed on top.
    const int slices = 7, around = 10;
    // Eight rings of ten points, back to nose. Each ring starts at the same angle, so equal
    // indices in neighbouring rings can be joined straight into quads.
    std::vector<std::vector<Vec3>> rings;
    for (int i = 0; i <= slices; ++i) {
        const float f = float(i) / float(slices);  // 0 back, 1 nose
        const float z = s.position.z - s.length * 0.5f + s.length * f;
        // Full width at the back easing to 85% at f = 0.45, then a straight taper to 25% at the
        // nose. Both formulas give 0.85 at the join, so the outline has no step. A saddle 0.15
        // wide ends 0.0375 wide.
        const float width = s.width *
                            (f < 0.45f ? 1.0f - 0.15f * (f / 0.45f) * (f / 0.45f) : 0.85f - 0.6f * (f - 0.45f) / 0.55f);
        // The top sinks by 12 mm halfway along and by nothing at either end.
        const float dip = 0.012f * std::sin(f * kTau * 0.5f);
        const float top = s.position.y - dip, bottom = s.position.y - s.thickness;
        std::vector<Vec3> ring;
        for (int k = 0; k < around; ++k) {
            const float a = kTau * float(k) / float(around);
            const float x = std::cos(a) * width * 0.5f;
            const float yN = std::sin(a);
            // The widest point lies at 55% of the height. The upper half spans 0.55 to 1 and the
            // lower half 0 to 0.55, and both meet at yN = 0, so the side is unbroken.
            const float y = yN >= 0 ? bottom + (top - bottom) * (0.55f + 0.45f * yN)
                                    : bottom + (top - bottom) * 0.55f * (1 + yN);
            ring.push_back(Vec3(s.position.x + x, y, z));
        }
        rings.push_back(ring);
    }
    b.setColor(t.colours.saddle);
    for (int i = 0; i < slices; ++i)
        for (int k = 0; k < around; ++k) {
            const int k1 = (k + 1) % around;
            // The direction from the saddle's centre line to the middle of the quad tells which
            // side is outside. Sharing the quad's z keeps it free of any lengthwise part.
            const Vec3 mid = (rings[i][k] + rings[i][k1] + rings[i + 1][k] + rings[i + 1][k1]) * 0.25f;
            const Vec3 axisPoint(s.position.x, s.position.y - s.thickness * 0.5f, mid.z);
            b.quad(rings[i][k], rings[i][k1], rings[i + 1][k1], rings[i + 1][k], mid - axisPoint);
        }
    // Stepping by `slices` visits just the two end rings, first the back and then the nose, and
    // closes each with a fan round its centre.
    for (int end = 0; end <= slices; end += slices) {
        Vec3 centre(0);
        for (const Vec3& v : rings[end]) centre += v;
        centre /= float(around);
        const Vec3 out(0, 0, end == 0 ? -1.0f : 1.0f);
        for (int k = 0; k < around; ++k) b.triangle(centre, rings[end][k], rings[end][(k + 1) % around], out);
    }
    // An accent stripe along the top.
    b.setColor(t.colours.accent);
    std::vector<Vec3> stripe;
    // The end rings are left out so the stripe stops short of back and nose, and the 1.5 mm lift
    // keeps it from sharing the saddle's surface.
    for (int i = 1; i < slices; ++i) stripe.push_back(rings[i][around / 4] + Vec3(0, 0.0015f, 0));
    Strip(b, stripe, s.width * 0.12f);
}

// Both gears must be present; MakeFrame checks that before calling.
void AddChain(MeshBuilder& b, const BicycleTemplate& t, const BicycleModelLayout& l) {
    const auto& g = t.geometry;
    const float rf = g.fGear->radius, rr = g.rGear->radius;
    const Vec3 f(l.chainRingX, g.crank.axle.y, g.crank.axle.z),
        r(l.sprocketX, g.rearWheel.centre.y, g.rearWheel.centre.z);
    // The chain's straight runs touch both gears; for gears of similar size the tangent points sit
    // nearly straight above and below the axles.
    const Vec3 along = glm::normalize(f - r);
    // The cross product is square to the chain's direction within the gears' plane. Its sign
    // depends on which axle is in front, so it is flipped when it points down, keeping runs[0] the
    // upper run.
    const Vec3 up = glm::normalize(glm::cross(along, Vec3(1, 0, 0))) *
                    (glm::cross(along, Vec3(1, 0, 0)).y < 0 ? -1.0f : 1.0f);
    const Vec3 runs[2][2] = {{f + up * rf, r + up * rr}, {f - up * rf, r - up * rr}};
    for (const auto& run : runs) {
        const Vec3 d = run[1] - run[0];
        // Pieces are about 4 cm long, and there are at least four: a run of 0.43 gives 10 pieces
        // of 4.3 cm. Alternating colours make them read as links.
        const int links = std::max(4, int(glm::length(d) / 0.04f));
        for (int i = 0; i < links; ++i) {
            b.setColor(i % 2 == 0 ? Shade(kSteel, 0.7f) : kDarkMetal);
            const Vec3 from = run[0] + d * (float(i) / float(links));
            const Vec3 to = run[0] + d * (float(i + 1) / float(links));
            b.tube(from, to, 0.0035f, 3, false);
        }
    }
    // Round the back of the sprocket and the front of the ring.
    b.setColor(Shade(kSteel, 0.7f));
    for (int side = 0; side < 2; ++side) {
        const Vec3 centre = side == 0 ? f : r;
        const float radius = side == 0 ? rf : rr;
        // The arc goes from `up` through `out` to the opposite of `up`, 180° in six steps of 30°.
        // Bulging forward at the ring and backward at the sprocket, its ends meet the ends of the
        // two runs.
        const Vec3 out = side == 0 ? along : -along;
        const int steps = 6;
        for (int i = 0; i < steps; ++i) {
            const float a0 = kTau * 0.5f * float(i) / float(steps), a1 = kTau * 0.5f * float(i + 1) / float(steps);
            const Vec3 p0 = centre + (up * std::cos(a0) + out * std::sin(a0)) * radius;
            const Vec3 p1 = centre + (up * std::cos(a1) + out * std::sin(a1)) * radius;
            b.tube(p0, p1, 0.0035f, 3, false);
        }
    }
}

std::shared_ptr<engine::Mesh> MakeFrame(const BicycleTemplate& t, const BicycleModelLayout& l) {
    const auto& g = t.geometry;
    const auto& c = t.colours;
    MeshBuilder b = PartBuilder();
    // The down tube carries the decal; a frame without one has it on its longest tube.
    const BicycleTemplate::Tube* decal = nullptr;
    for (const auto& tube : g.tubes)
        if (tube.name == "downTube") decal = &tube;
    // Shocks do not qualify, and the first of equally long tubes wins. With no ordinary tube at
    // all decal stays null and nothing is marked.
    if (!decal)
        for (const auto& tube : g.tubes)
            if (!IsShock(tube) && (!decal || glm::length(tube.to - tube.from) > glm::length(decal->to - decal->from)))
                decal = &tube;
    // The loop has to go by reference: decal is compared by address, and a copied tube would never
    // match it.
    for (const auto& tube : g.tubes) {
        if (IsShock(tube)) {
            AddShock(b, tube, c);
            continue;
        }
        b.setColor(c.frame);
        b.tube(tube.from, tube.to, tube.radius, 10, false);
        // The maker's decals: a broad band on the down tube, a thin one on the top tube.
        if (&tube == decal) {
            // The bands are 8% thicker than the tube so they show on its outside. On a tube of 0.6
            // m the broad one is about 19 cm long, followed by a 1.2 cm gap and a thin one of 1.8
            // cm.
            b.setColor(c.accent).tube(glm::mix(tube.from, tube.to, 0.3f), glm::mix(tube.from, tube.to, 0.62f),
                                      tube.radius * 1.08f, 10);
            b.setColor(Shade(c.accent, 0.75f))
                .tube(glm::mix(tube.from, tube.to, 0.64f), glm::mix(tube.from, tube.to, 0.67f), tube.radius * 1.08f,
                      10);
        } else if (tube.name == "topTube") {
            b.setColor(c.accent).tube(glm::mix(tube.from, tube.to, 0.55f), glm::mix(tube.from, tube.to, 0.6f),
                                      tube.radius * 1.08f, 10);
        }
    }
    // Rounded joints where tubes meet or end, one per place, as big as the stoutest tube there.
    std::vector<std::pair<Vec3, float>> joints;
    for (const auto& tube : g.tubes) {
        if (IsShock(tube)) continue;
        for (const Vec3& end : {tube.from, tube.to}) {
            // Ends within 3 cm count as one place, held at the first end found. Tubes of 0.016 and
            // 0.02 meeting there give a single ball of 0.02 * 1.04 = 0.0208, just proud of the
            // stouter tube.
            auto same = std::find_if(joints.begin(), joints.end(),
                                     [&](const auto& j) { return glm::length(j.first - end) < 0.03f; });
            if (same == joints.end()) joints.emplace_back(end, tube.radius);
            else same->second = std::max(same->second, tube.radius);
        }
    }
    b.setColor(c.frame);
    for (const auto& [at, radius] : joints) b.sphere(at, radius * 1.04f, 3, 8);

    // Head tube: headset cups at both ends.
    b.setColor(kDarkMetal);
    const Vec3 axis = glm::normalize(g.fork.steerTop - g.fork.crown);
    const float headR = g.fork.legRadius * 1.7f;
    b.tube(g.fork.steerTop, g.fork.steerTop + axis * 0.012f, headR, 10);
    b.tube(g.fork.crown - axis * 0.012f, g.fork.crown, headR, 10);

    // With direct drive the cranks sit on the front hub, so the frame has no shell to carry them.
    if (!l.directDrive) {
        // Bottom bracket shell and rear dropouts.
        b.setColor(c.frame).tube(g.crank.axle - Vec3(0.036f, 0, 0), g.crank.axle + Vec3(0.036f, 0, 0), 0.022f, 10);
    }
    // Dropouts where the stays reach the rear axle.
    float dropoutX = 0;
    // Looks along the axle for tube ends within 3 cm of it and keeps the largest distance from the
    // middle. Stays ending at x = ±0.065 put a plate at each of those; if nothing reaches the
    // axle, or just at the middle, the value stays 0 and no plates are drawn.
    for (const auto& tube : g.tubes)
        for (const Vec3& end : {tube.from, tube.to})
            if (std::hypot(end.y - g.rearWheel.centre.y, end.z - g.rearWheel.centre.z) < 0.03f)
                dropoutX = std::max(dropoutX, std::fabs(end.x));
    b.setColor(Shade(c.frame, 0.8f));
    if (dropoutX > 0)
        for (float side : {-1.0f, 1.0f})
            OrientedBox(b, g.rearWheel.centre + Vec3(side * dropoutX, 0.0f, 0.012f), Vec3(0, 0, 1), Vec3(0, 1, 0),
                        Vec3(0.006f, 0.032f, 0.05f));

    AddSaddle(b, t);

    // The same test as in Make, so the chain never appears without the chain ring and sprocket it
    // runs on.
    if (g.fGear && g.rGear) {
        AddChain(b, t, l);
        // Rear derailleur hanging below the sprocket.
        const Vec3 hanger = g.rearWheel.centre + Vec3(l.sprocketX + 0.012f, -0.03f, 0.0f);
        b.setColor(kDarkMetal).tube(g.rearWheel.centre + Vec3(l.sprocketX + 0.012f, 0, 0), hanger, 0.006f, 5);
        OrientedBox(b, hanger + Vec3(0, -0.035f, -0.01f), Vec3(0, -1, -0.3f), Vec3(1, 0, 0),
                    Vec3(0.012f, 0.03f, 0.06f));
        b.setColor(c.accent);
        OrientedBox(b, hanger + Vec3(0.001f, -0.036f, -0.01f), Vec3(0, -1, -0.3f), Vec3(1, 0, 0),
                    Vec3(0.013f, 0.01f, 0.04f));
        b.setColor(kSteel);
        for (const Vec3& pulley : {hanger + Vec3(0, -0.01f, 0), hanger + Vec3(0, -0.07f, -0.02f)})
            b.tube(pulley - Vec3(0.003f, 0, 0), pulley + Vec3(0.003f, 0, 0), 0.011f, 8);
    }
    // Rear disc caliper on the left stay.
    const bool discs = t.controller.isMountainBike || t.controller.isFatBike || t.controller.isOffroadBike ||
                       (t.controller.isPremium && !t.controller.isPennyFarthing);
    if (discs) {
        // Uses MakeWheel's rotor radius. The offsets of 0.55 up and forward put the caliper about
        // 0.78 of that radius from the axle, within the braking ring that spans 0.62 to 1.
        const float rotor = std::min(0.08f, g.rearWheel.radius * 0.3f);
        b.setColor(kDarkMetal);
        OrientedBox(b, g.rearWheel.centre + Vec3(-0.058f, rotor * 0.55f, rotor * 0.55f), Vec3(0, 1, -1), Vec3(1, 0, 0),
                    Vec3(0.018f, 0.03f, 0.05f));
    }
    return std::move(b).build();
}

// ----- fork and bar -------------------------------------------------------------------------------

std::shared_ptr<engine::Mesh> MakeFork(const BicycleTemplate& t, const BicycleModelLayout& l) {
    const auto& g = t.geometry;
    const auto& c = t.colours;
    // Points below stay in bicycle coordinates; the builder moves them into the fork's frame,
    // whose Y is the steering axis, so the mesh can turn about it.
    MeshBuilder b = PartBuilder(l.forkToBicycle);
    const Vec3 axis = glm::normalize(g.fork.steerTop - g.fork.crown);
    const float half = g.fork.legSpacing * 0.5f, r = g.fork.legRadius;
    const Vec3 crown = g.fork.crown - axis * 0.02f, hub = g.frontWheel.centre;
    // Steerer tube inside the head tube, showing above it under the stem.
    b.setColor(kDarkMetal).tube(g.fork.crown, g.fork.steerTop + axis * 0.03f, r * 0.9f, 8);
    // Crown.
    b.setColor(HasSuspensionFork(t) ? kDarkMetal : c.frame);
    // Reaches one leg radius past each leg's centre line so the crown covers the tops of both.
    b.tube(crown + Vec3(-half - r, 0, 0), crown + Vec3(half + r, 0, 0), r * 1.4f, 8);
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 top = crown + Vec3(side * half, 0, 0), bottom = hub + Vec3(side * half, 0, 0);
        if (HasSuspensionFork(t)) {
            // Stanchions slide into thicker lowers.
            const Vec3 split = glm::mix(top, bottom, 0.42f);
            // The bright tube runs 5% of the leg past the split. The lower is wider, 1.35 r
            // against 0.9 r, so it hides the end and no gap opens between them.
            b.setColor(Mix(kSteel, Color{0.85f, 0.7f, 0.3f, 1}, 0.35f))
                .tube(top, split + (bottom - top) * 0.05f, r * 0.9f, 8);
            b.setColor(c.accent).tube(split, bottom, r * 1.35f, 8);
            b.setColor(kDarkMetal).tube(split, split + (bottom - top) * 0.03f, r * 1.45f, 8);
        } else {
            b.setColor(c.frame).tube(top, bottom, r, 8);
        }
        b.setColor(Shade(c.frame, 0.8f)).sphere(bottom, r * 1.1f, 3, 8);
    }
    if (HasSuspensionFork(t)) {
        // The arch that joins the lowers, over the tyre.
        const float clear = g.frontWheel.radius + 0.03f;
        const Vec3 dir = glm::normalize(crown - hub);
        // Measured from the hub toward the crown, so the arch clears the tyre by 3 cm whatever the
        // wheel size.
        const Vec3 arch = hub + dir * clear;
        b.setColor(c.accent).tube(arch + Vec3(-half, 0, 0), arch + Vec3(half, 0, 0), r * 1.1f, 8);
    }
    if (t.controller.isMountainBike || t.controller.isFatBike || t.controller.isOffroadBike ||
        (t.controller.isPremium && !t.controller.isPennyFarthing)) {
        const float rotor = std::min(0.08f, g.frontWheel.radius * 0.3f);
        b.setColor(kDarkMetal);
        // Just inside the left leg and behind it, whereas the rear caliper sits ahead of its axle;
        // the distance from the hub again falls within the rotor's ring.
        OrientedBox(b, hub + Vec3(-half + 0.01f, rotor * 0.55f, -rotor * 0.55f), Vec3(0, 1, 1), Vec3(1, 0, 0),
                    Vec3(0.018f, 0.03f, 0.05f));
    } else {
        // A rim brake over the tyre.
        b.setColor(kSteel);
        const Vec3 dir = glm::normalize(crown - hub);
        const Vec3 at = hub + dir * (g.frontWheel.radius + 0.012f);
        b.tube(at + Vec3(-half * 0.7f, 0, 0), at + Vec3(half * 0.7f, 0, 0), 0.005f, 5);
    }
    return std::move(b).build();
}

std::shared_ptr<engine::Mesh> MakeHandles(const BicycleTemplate& t, const BicycleModelLayout& l) {
    const auto& h = t.geometry.handlebar;
    const auto& c = t.colours;
    // Bar and stem are given in bicycle coordinates and stored relative to the bar's pivot, with
    // the steering axis as Y, so they can turn with the fork.
    MeshBuilder b = PartBuilder(l.handlesToBicycle);
    const Vec3 axis = glm::normalize(t.geometry.fork.steerTop - t.geometry.fork.crown);
    // Stem: up the steerer, then out to the bar clamp.
    const Vec3 stemTop = h.pivot + axis * 0.035f;
    b.setColor(kDarkMetal).tube(h.pivot, stemTop, 0.017f, 8);
    b.tube(stemTop, h.centre, 0.014f, 8);
    b.setColor(c.accent).tube(h.centre - Vec3(0.022f, 0, 0), h.centre + Vec3(0.022f, 0, 0), h.tubeRadius * 1.6f, 8);
    // Bar: straight in the middle, rising and sweeping back toward the grips.
    const Color bar = t.controller.isPennyFarthing ? kSteel : Mix(kDarkMetal, c.rim, 0.25f);
    for (float side : {-1.0f, 1.0f}) {
        const Vec3 mid = h.centre + Vec3(side * 0.09f, 0, 0);
        // The grip begins near here, 0.9 of its length in from the bar's end. Width 0.6 and
        // gripLength 0.12 put the bend at 0.192 and the end at 0.3. Most of the rise is reached
        // before the bend, so the grip itself stays fairly level.
        const Vec3 bend = h.centre +
                          Vec3(side * (h.width * 0.5f - h.gripLength * 0.9f), h.rise * 0.85f, -h.sweep * 0.6f);
        const Vec3 end = h.centre + Vec3(side * h.width * 0.5f, h.rise, -h.sweep);
        b.setColor(bar).tube(h.centre, mid, h.tubeRadius, 8).tube(mid, bend, h.tubeRadius, 8);
        // Balls of the tube's own radius fill the open wedge where two straight pieces meet at an
        // angle.
        b.sphere(mid, h.tubeRadius, 3, 8).sphere(bend, h.tubeRadius, 3, 8);
        const Vec3 gripStart = bend + (end - bend) * 0.05f;
        b.setColor(t.controller.isPennyFarthing ? t.colours.saddle : kRubber).tube(gripStart, end, h.gripRadius, 8);
        b.setColor(c.accent).tube(end, end + glm::normalize(end - bend) * 0.008f, h.gripRadius * 1.1f, 8);
        // Brake lever under the bar, reaching toward the grip.
        const Vec3 leverRoot = gripStart + Vec3(0, 0, 0.01f);
        b.setColor(kSteel).tube(leverRoot, leverRoot + (end - gripStart) * 0.75f + Vec3(0, -0.02f, 0.035f), 0.004f, 4);
        b.setColor(kDarkMetal).sphere(leverRoot, 0.012f, 3, 6);
    }
    return std::move(b).build();
}

// ----- drive train --------------------------------------------------------------------------------

std::shared_ptr<engine::Mesh> MakeCrank(const BicycleTemplate& t, const BicycleModelLayout& l) {
    // The same radius places lPedal and rPedal in the layout, so arms and pedals stay joined when
    // it changes.
    const float r = t.controller.pedalAdjustments.crankRadius;
    const Color arm = t.controller.isPennyFarthing ? t.colours.accent : Mix(kSteel, t.colours.rim, 0.3f);
    MeshBuilder b = PartBuilder();
    const float x = l.crankArmX;
    b.setColor(kDarkMetal).tube(Vec3(-x, 0, 0), Vec3(x, 0, 0), 0.011f, 8);
    b.setColor(arm);
    // Right arm points up at 0°, left arm down, tapering toward the pedal.
    OrientedBox(b, Vec3(x, r * 0.5f, 0), Vec3(0, 1, 0), Vec3(0, 0, 1), Vec3(0.026f, 0.012f, r + 0.02f));
    // The left arm is the right one turned half a circle. Each box is 2 cm longer than the radius:
    // at r = 0.17 it runs from 1 cm behind the axle to 0.18, past the pedal's spindle.
    OrientedBox(b, Vec3(-x, -r * 0.5f, 0), Vec3(0, -1, 0), Vec3(0, 0, 1), Vec3(0.026f, 0.012f, r + 0.02f));
    b.setColor(kDarkMetal);
    b.tube(Vec3(x + 0.006f, 0, 0), Vec3(x + 0.012f, 0, 0), 0.016f, 8);
    b.tube(Vec3(-x - 0.012f, 0, 0), Vec3(-x - 0.006f, 0, 0), 0.016f, 8);
    return std::move(b).build();
}

std::shared_ptr<engine::Mesh> MakePedal(const BicycleTemplate& t) {
    const auto& pd = t.geometry.pedal;
    MeshBuilder b = PartBuilder();
    // A platform pedal around its spindle, the same both sides so one mesh serves both pedals.
    b.setColor(kSteel).tube(Vec3(-pd.length * 0.5f - 0.004f, 0, 0), Vec3(pd.length * 0.5f + 0.004f, 0, 0), 0.006f, 6);
    b.setColor(kDarkMetal);
    // Front and rear bars lie flush with the edges. At a width of 0.09 the front one is centred on
    // 0.039 and covers 0.033 to 0.045.
    b.box(Vec3(0, 0, pd.width * 0.5f - 0.006f), Vec3(pd.length, pd.thickness, 0.012f));
    b.box(Vec3(0, 0, -pd.width * 0.5f + 0.006f), Vec3(pd.length, pd.thickness, 0.012f));
    b.box(Vec3(0, 0, 0), Vec3(pd.length * 0.7f, pd.thickness * 0.6f, pd.width * 0.9f));
    b.setColor(t.colours.accent);
    // The end plates are 5% thicker than the bars, so the accent colour stands slightly proud
    // above and below.
    b.box(Vec3(pd.length * 0.5f - 0.004f, 0, 0), Vec3(0.008f, pd.thickness * 1.05f, pd.width));
    b.box(Vec3(-pd.length * 0.5f + 0.004f, 0, 0), Vec3(0.008f, pd.thickness * 1.05f, pd.width));
    return std::move(b).build();
}

std::shared_ptr<engine::Mesh> MakeChainRing(const BicycleTemplate& t) {
    // Needs a front gear; Make calls this just when both gears exist.
    const auto& ring = *t.geometry.fGear;
    MeshBuilder b = PartBuilder();
    b.setColor(Mix(kSteel, t.colours.accent, 0.15f));
    // The inner 78% is left open for the spider, whose arms reach 80% and so overlap the ring:
    // 0.080 against 0.078 at a radius of 0.1.
    Gear(b, Vec3(0), ring.radius, ring.teeth, 0.004f, ring.radius * 0.78f);
    // Spider arms out to the ring.
    b.setColor(kDarkMetal);
    for (int k = 0; k < 4; ++k) {
        // The half step puts the arms at 45°, 135°, 225° and 315° from Y, between the directions
        // in which MakeCrank lays its arms.
        const float a = kTau * (float(k) + 0.5f) / 4.0f;
        b.tube(Vec3(0.002f, 0, 0), Vec3(0.002f, std::cos(a) * ring.radius * 0.8f, std::sin(a) * ring.radius * 0.8f),
               0.006f, 4);
    }
    return std::move(b).build();
}

std::shared_ptr<engine::Mesh> MakeSprocket(const BicycleTemplate& t) {
    const auto& cog = *t.geometry.rGear;
    MeshBuilder b = PartBuilder();
    // A small cassette: the named sprocket outermost, plain larger ones stacked toward the spokes.
    b.setColor(kSteel);
    Gear(b, Vec3(0), cog.radius, cog.teeth, 0.0025f, 0.012f);
    std::vector<Vec2> stack{Vec2(-0.0175f, 0.012f)};
    // Counting down puts the biggest disc first and lets x rise all along the profile, which Lathe
    // needs for faces that look outward. A sprocket of 0.035 gets discs of 0.0581, 0.0504 and
    // 0.0427 at x = -0.015, -0.010 and -0.005.
    for (int k = 3; k >= 1; --k) {
        const float x = -0.005f * float(k), radius = cog.radius * (1.0f + 0.22f * float(k));
        stack.push_back(Vec2(x - 0.0012f, radius));
        stack.push_back(Vec2(x + 0.0012f, radius));
    }
    stack.push_back(Vec2(-0.0015f, 0.012f));
    b.setColor(Shade(kSteel, 0.72f));
    Lathe(b, Vec3(0), stack, 18);
    return std::move(b).build();
}

// Compares the wheel fields that MakeWheel reads; another field used there must be added here, or
// two different wheels would share a mesh. Exact comparison is enough, since a near miss merely
// costs a second mesh. Colours come from the bicycle and cannot differ between its wheels.
bool SameWheel(const BicycleTemplate::Wheel& a, const BicycleTemplate::Wheel& b) {
    return a.radius == b.radius && a.tyreWidth == b.tyreWidth && a.tyreThickness == b.tyreThickness &&
           a.hubRadius == b.hubRadius && a.spokeCount == b.spokeCount;
}

}  // namespace

std::shared_ptr<const BicycleModelMeshes> BicycleModelMeshes::Make(const BicycleTemplate& bicycle) {
    auto m = std::make_shared<BicycleModelMeshes>();
    m->layout = BicycleModelLayout::Of(bicycle);
    m->frame = MakeFrame(bicycle, m->layout);
    m->fork = MakeFork(bicycle, m->layout);
    m->handles = MakeHandles(bicycle, m->layout);
    m->frontWheel = MakeWheel(bicycle, bicycle.geometry.frontWheel);
    // Sharing copies the pointer, which is also how triangleCount recognises a shared wheel.
    m->rearWheel = SameWheel(bicycle.geometry.frontWheel, bicycle.geometry.rearWheel)
                       ? m->frontWheel
                       : MakeWheel(bicycle, bicycle.geometry.rearWheel);
    m->crank = MakeCrank(bicycle, m->layout);
    m->pedal = MakePedal(bicycle);
    // Without both gears these two pointers stay null, so users of the result must test them.
    if (bicycle.geometry.fGear && bicycle.geometry.rGear) {
        m->chainRing = MakeChainRing(bicycle);
        m->sprocket = MakeSprocket(bicycle);
    }
    return m;
}

// Counts each distinct mesh once: a shared wheel is not added twice, and the pedal counts once
// although it serves both sides. Optional meshes may be null, but a rear wheel that differs from
// the front one must exist.
size_t BicycleModelMeshes::triangleCount() const {
    size_t n = 0;
    for (const auto* mesh : {frame.get(), fork.get(), handles.get(), frontWheel.get(), crank.get(), pedal.get(),
                             chainRing.get(), sprocket.get()})
        if (mesh) n += mesh->triangleCount();
    if (rearWheel != frontWheel) n += rearWheel->triangleCount();
    return n;
}

}  // namespace game
