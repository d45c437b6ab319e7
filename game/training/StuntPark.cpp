/*
 * Builds the park as a tree of game objects from ParkData: atmosphere and sun, ground, pieces,
 * start and scenery, in that order, under one root. Each piece gets an object placed and turned at
 * its mark, and its mesh is made in that object's own frame, with z running along the ride. For
 * the profile pieces, Reach gives the overall length, SurfaceHeight the height at a given z and
 * ProfileStations the z values to sample, so these three must agree on ramp and wall lengths;
 * ProfileMesh joins the samples. A circuit has its own line of points and mesh instead.
 */
#include "game/training/StuntPark.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "game/level/EnvironmentStyle.h"

namespace game::StuntPark {

using engine::Color;
using engine::GameObject;
using engine::MeshBuilder;
using engine::Vec2;
using engine::Vec3;

namespace {

constexpr float kPi = 3.14159265f;
// A kicker's back falls 1 m in 1.2, as the missions' kickers do.
constexpr float kBackRun = 1.2f;
// The half-pipe's walls stop at this steepness: steep enough to turn a rider, not a wall to fall off.
constexpr float kWallDegrees = 68;
constexpr float kTableRampPerMetre = 2.5f;
// Wood and log decks have fixed tops, 0.3 m and 2 * 0.22 = 0.44 m; a piece's `height` does not
// change them.
constexpr float kWoodHeight = 0.3f;
constexpr float kLogRadius = 0.22f;
constexpr int kProfileSteps = 16;

struct Look {
    Color surface, side, wood, log, ground, square, dirt;
};

Look LookOf(const EnvironmentStyle& style) {
    return {style.deck,           style.deckEdge,
            style.wood,           EnvironmentStyle::Shade(style.wood, -0.12f),
            style.groundLow,      EnvironmentStyle::Shade(style.groundLow, 0.03f),
            style.groundNearTrack};
}

GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& g = GameObject::create(name);
    g.transform().setParent(&parent.transform(), false);
    return g;
}

// Drawn and collided alike: the collider is the drawn surface.
void Solid(GameObject& g, const MeshBuilder& b) {
    // The collider reads the positions and indices first, because the renderer then takes the mesh
    // by move.
    auto mesh = b.build();
    g.addComponent<engine::MeshCollider>().setMesh(mesh->positions, mesh->indices);
    g.addComponent<engine::MeshRenderer>(std::move(mesh), engine::Material::lit());
}

void Drawn(GameObject& g, const MeshBuilder& b, bool shadows = true) {
    g.addComponent<engine::MeshRenderer>(b.build(), engine::Material::lit()).setCastShadows(shadows);
}

// A trigger detects without blocking, so a bicycle passes through. `centre` is in the parent's
// frame: a box 2.5 high standing on the ground has its centre at 1.25.
GameObject& Volume(GameObject& parent, const std::string& name, const char* tag, const Vec3& centre, const Vec3& size) {
    GameObject& g = Child(parent, name);
    g.setTag(tag);
    g.transform().setLocalPosition(centre);
    auto& box = g.addComponent<engine::BoxCollider>();
    box.setSize(size);
    box.setTrigger(true);
    return g;
}

// ---- profiles: the ridden surface's height along a piece ----

float HalfPipeRadius(const ParkPiece& p) { return p.height / (1 - std::cos(kWallDegrees * engine::Mathf::Deg2Rad)); }
// A wall is an arc that starts level and ends at 68 degrees. For a height of 3 m the radius is 3 /
// 0.625 = 4.8 m, and the wall covers 4.8 * 0.927 = 4.45 m of ground.
float HalfPipeWallRun(const ParkPiece& p) {
    return HalfPipeRadius(p) * std::sin(kWallDegrees * engine::Mathf::Deg2Rad);
}
constexpr float kPipeDeck = 1.5f;  // the flat top behind each wall

float TableRamp(const ParkPiece& p) { return p.height * kTableRampPerMetre; }

// Where each profile piece's surface has its corners, so the mesh keeps them sharp.
std::vector<float> ProfileStations(const ParkPiece& p) {
    std::vector<float> z;
    const auto curve = [&z](float from, float to) {
        for (int i = 0; i <= kProfileSteps; ++i) z.push_back(from + (to - from) * float(i) / kProfileSteps);
    };
    switch (p.kind) {
        case ParkPieceKind::Kicker:
            curve(0, p.length);
            z.push_back(p.length + p.height * kBackRun);
            break;
        case ParkPieceKind::Table:
        case ParkPieceKind::Wood:
        case ParkPieceKind::LogRail: {
            const float ramp = p.kind == ParkPieceKind::Table ? TableRamp(p) : 1.0f;
            curve(0, ramp);
            // The next curve starts at this same z, which gives one step of no length; ProfileMesh
            // allows for it.
            z.push_back(ramp + p.length);
            curve(ramp + p.length, ramp + p.length + ramp);
            break;
        }
        case ParkPieceKind::Landing: z = {0, 1, 1 + p.length}; break;
        case ParkPieceKind::HalfPipe: {
            const float run = HalfPipeWallRun(p);
            z.push_back(0);
            curve(kPipeDeck, kPipeDeck + run);
            curve(kPipeDeck + run + p.length, kPipeDeck + run + p.length + run);
            z.push_back(Reach(p));
            break;
        }
        default: break;
    }
    return z;
}

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1 with no slope at either end, so a ramp meets the ground and
// the flat top without a crease.
float Smooth(float t) { return t * t * (3 - 2 * t); }

}  // namespace

float Reach(const ParkPiece& p) {
    switch (p.kind) {
        case ParkPieceKind::Kicker: return p.length + p.height * kBackRun;
        case ParkPieceKind::Table: return p.length + 2 * TableRamp(p);
        case ParkPieceKind::Wood:
        case ParkPieceKind::LogRail: return p.length + 2;
        case ParkPieceKind::Landing: return 1 + p.length;
        case ParkPieceKind::HalfPipe: return 2 * (kPipeDeck + HalfPipeWallRun(p)) + p.length;
        case ParkPieceKind::Circuit: return p.length + 2 * p.radius;
        case ParkPieceKind::Respawn: return 1.5f;
    }
    return 0;
}

// Height above the ground at `z` in the piece's own frame, the same across its whole width.
// Anything off the piece is 0, and so are circuits, whose shape is made in CircuitLine.
float SurfaceHeight(const ParkPiece& p, float z) {
    if (z < 0 || z > Reach(p)) return 0;
    switch (p.kind) {
        case ParkPieceKind::Kicker: {
            if (z <= p.length) {
                // The square makes the take-off level at the foot and steepest at the lip: 1 m
                // over 4 m ends with a slope of 2 * 1 / 4 = 0.5, about 27 degrees.
                const float t = z / p.length;
                return p.height * t * t;
            }
            return p.height * (1 - (z - p.length) / (p.height * kBackRun));
        }
        case ParkPieceKind::Table:
        case ParkPieceKind::Wood:
        case ParkPieceKind::LogRail: {
            const float top = p.kind == ParkPieceKind::Table  ? p.height
                              : p.kind == ParkPieceKind::Wood ? kWoodHeight
                                                              : 2 * kLogRadius;
            const float ramp = p.kind == ParkPieceKind::Table ? TableRamp(p) : 1.0f;
            // For a table 4 m long and 1 m high the ramp is 2.5: z = 1.25 gives Smooth(0.5) = 0.5,
            // z from 2.5 to 6.5 gives 1, and z = 7.75 gives 0.5 again.
            if (z < ramp) return top * Smooth(z / ramp);
            if (z <= ramp + p.length) return top;
            return top * Smooth(1 - (z - ramp - p.length) / ramp);
        }
        case ParkPieceKind::Landing: return z <= 1 ? p.height : p.height * (1 - (z - 1) / p.length);
        case ParkPieceKind::HalfPipe: {
            const float r = HalfPipeRadius(p), run = HalfPipeWallRun(p);
            const float fromNear = kPipeDeck + run - z;  // > 0 on the near wall
            const float fromFar = z - (kPipeDeck + run + p.length);
            // The flat lies between the walls, so at most one of the two is positive: how far z
            // has gone into that wall.
            const float into = std::max(fromNear, fromFar);
            if (into <= 0) return 0;
            // Past the arc comes the deck. Returning here also keeps the root below real, since
            // the wall's run is shorter than its radius.
            if (into >= run) return p.height;
            return r - std::sqrt(r * r - into * into);
        }
        default: return 0;
    }
}

namespace {

// The solid of a profile: the ridden top, both sides and both ends down to the ground.
void ProfileMesh(MeshBuilder& b, const ParkPiece& p, float top, const Color& surface, const Color& side) {
    const std::vector<float> z = ProfileStations(p);
    const float w = p.width * 0.5f;
    const auto at = [&](float x, size_t i, bool onTop) {
        return Vec3(x, onTop ? std::max(SurfaceHeight(p, z[i]), 0.0f) * top : 0, z[i]);
    };
    for (size_t i = 0; i + 1 < z.size(); ++i) {
        const Vec3 a = at(-w, i, true), b1 = at(w, i, true), c = at(w, i + 1, true), d = at(-w, i + 1, true);
        const Vec3 along = d - a;
        // For a step forward this normal has a positive y and leans back on a climb. A step of no
        // length has no direction, and normalizing it would give NaN.
        const Vec3 up = glm::length(along) > 0 ? glm::normalize(glm::cross(along, Vec3(1, 0, 0))) : Vec3(0, 1, 0);
        b.setColor(i % 2 && p.kind == ParkPieceKind::Wood ? EnvironmentStyle::Shade(surface, -0.06f) : surface)
            .quad(a, b1, c, d, up);
        b.setColor(side);
        if (a.y > 0.001f || d.y > 0.001f) {
            b.quad(at(-w, i, false), a, d, at(-w, i + 1, false), Vec3(-1, 0, 0));
            b.quad(at(w, i, false), b1, c, at(w, i + 1, false), Vec3(1, 0, 0));
        }
    }
    // Needs at least one station, or the subtraction wraps; Piece calls this only for kinds with a
    // profile.
    const size_t last = z.size() - 1;
    // An end face is needed only where the profile ends above the ground, as on a landing's front
    // or a half-pipe.
    if (at(0, 0, true).y > 0.001f)
        b.quad(at(-w, 0, false), at(w, 0, false), at(w, 0, true), at(-w, 0, true), Vec3(0, 0, -1));
    if (at(0, last, true).y > 0.001f)
        b.quad(at(-w, last, false), at(w, last, false), at(w, last, true), at(-w, last, true), Vec3(0, 0, 1));
}

// A closed loop of track round the piece's middle: the straights run along the piece's heading
// with rollers to pump, and the turns bank up toward their outer edge. The deck stands a few
// centimetres proud of the ground, so a bicycle rolls onto it anywhere.
struct CircuitPoint {
    // Its y is the height of the inner edge; the bank is added at the outer edge alone.
    Vec3 centre;
    Vec3 outward;  // across the deck, level
    float bank;    // how far the outer edge rises above the inner
};

// Walks the loop as straight, turn, straight, turn; the second half is the first with x and z
// negated. Each stretch leaves out its last point because the next one starts there, and
// CircuitMesh joins the last point to the first.
std::vector<CircuitPoint> CircuitLine(const ParkPiece& p) {
    constexpr float kDeck = 0.04f, kBankDegrees = 16, kStep = 1;
    const float r = p.radius, halfLength = p.length * 0.5f;
    const float fullBank = p.width * std::tan(kBankDegrees * engine::Mathf::Deg2Rad);
    std::vector<CircuitPoint> line;
    // About one point per metre, with minimums: a straight of 0.5 m would otherwise round down to
    // no points.
    const int straight = std::max(2, int(p.length / kStep));
    const int turn = std::max(8, int(kPi * r / kStep));
    for (int side = 0; side < 2; ++side) {
        const float sign = side == 0 ? 1.0f : -1.0f;
        for (int i = 0; i < straight; ++i) {
            const float u = float(i) / float(straight);
            // Squaring the sine gives `count` humps that start and end level: with 3, the crests
            // are at u = 1/6, 1/2 and 5/6.
            const float roller = p.height * std::pow(std::sin(kPi * float(p.count) * u), 2.0f);
            line.push_back({Vec3(sign * r, kDeck + roller, sign * (-halfLength + p.length * u)), Vec3(sign, 0, 0), 0});
        }
        for (int i = 0; i < turn; ++i) {
            const float u = float(i) / float(turn);
            const float a = kPi * u;
            // At a = 0 this equals the outward direction of the straight just left, and at a = pi
            // that of the next one, so the deck does not twist at the joins.
            const Vec3 out(sign * std::cos(a), 0, sign * std::sin(a));
            // The bank comes in and goes out over the turn's first and last fifth.
            const float ramp = std::min({1.0f, u / 0.2f, (1 - u) / 0.2f});
            line.push_back({Vec3(0, kDeck, sign * halfLength) + out * r, out, fullBank * Smooth(ramp)});
        }
    }
    return line;
}

void CircuitMesh(MeshBuilder& b, const ParkPiece& p, const Look& look) {
    const std::vector<CircuitPoint> line = CircuitLine(p);
    const float w = p.width * 0.5f;
    const auto inner = [&](const CircuitPoint& c) { return c.centre - c.outward * w; };
    const auto outer = [&](const CircuitPoint& c) { return c.centre + c.outward * w + Vec3(0, c.bank, 0); };
    const auto foot = [](Vec3 v) { return Vec3(v.x, 0, v.z); };
    for (size_t i = 0; i < line.size(); ++i) {
        const CircuitPoint& a = line[i];
        const CircuitPoint& c = line[(i + 1) % line.size()];
        const Vec3 along = c.centre - a.centre;
        // The cross product's sign depends on the direction of travel, so the quad below takes
        // whichever of the two normals points up.
        const Vec3 up = glm::normalize(glm::cross(outer(a) - inner(a), along));
        b.setColor((i / 3) % 2 ? look.surface : EnvironmentStyle::Shade(look.surface, 0.05f))
            .quad(inner(a), outer(a), outer(c), inner(c), up.y < 0 ? -up : up);
        b.setColor(look.side)
            .quad(foot(outer(a)), outer(a), outer(c), foot(outer(c)), a.outward)
            .quad(foot(inner(a)), inner(a), inner(c), foot(inner(c)), -a.outward);
    }
}

void LogRailLogs(MeshBuilder& b, const ParkPiece& p, const Look& look) {
    const float spacing = p.width / float(p.count);
    for (int i = 0; i < p.count; ++i) {
        const float x = -p.width * 0.5f + spacing * (float(i) + 0.5f);
        b.setColor(i % 2 ? look.log : look.wood)
            .tube(Vec3(x, kLogRadius * 1.8f, 0.6f), Vec3(x, kLogRadius * 1.8f, p.length + 1.4f), kLogRadius, 8);
    }
}

// Worn dirt under a piece and along its run-up, so a lane reads from afar.
void DirtPad(GameObject& piece, const ParkPiece& p, const Look& look) {
    // The lift puts the pad above the square and its border, so the layers do not flicker through
    // each other.
    constexpr float kRunUp = 8, kMargin = 1.5f, kLift = 0.009f;
    MeshBuilder pad;
    const float length = Reach(p) + kRunUp + kMargin;
    // The box is set by its middle: a reach of 9 m gives a length of 18.5 and a middle at 1.25, so
    // the pad runs from -8 to 10.5.
    pad.setColor(look.dirt).box(Vec3(0, kLift, Reach(p) + kMargin - length * 0.5f),
                                Vec3(p.width + 2 * kMargin, 0.004f, length));
    Drawn(Child(piece, "Dirt"), pad, false);
}

void Piece(GameObject& root, const ParkPiece& p, size_t index, const Look& look) {
    // Indexed by the enum's value, so the order must be that of ParkPieceKind.
    static const char* const names[] = {"Kicker",   "Table",   "Landing", "HalfPipe",
                                        "WoodDeck", "LogRail", "Circuit", "RespawnPoint"};
    GameObject& g = Child(root, std::string(names[int(p.kind)]) + "_" + std::to_string(index));
    g.transform().setLocalPosition(Vec3(p.at.x, 0, p.at.y));
    g.transform().setLocalRotation(engine::rotation::euler(0, p.heading, 0));
    if (p.kind != ParkPieceKind::Circuit && p.kind != ParkPieceKind::Respawn) DirtPad(g, p, look);
    switch (p.kind) {
        case ParkPieceKind::Respawn: {
            Volume(g, "RespawnPoint", "Respawn", Vec3(0, 1.25f, 0), Vec3(p.width, 2.5f, 1.5f));
            return;
        }
        case ParkPieceKind::Circuit: {
            MeshBuilder track;
            CircuitMesh(track, p, look);
            Solid(g, track);
            return;
        }
        case ParkPieceKind::LogRail: {
            MeshBuilder top;
            ProfileMesh(top, p, 1, look.log, EnvironmentStyle::Shade(look.log, -0.1f));
            Solid(g, top);
            MeshBuilder logs;
            LogRailLogs(logs, p, look);
            // The logs have no collider; the wheels meet the smooth deck made above.
            Drawn(Child(g, "Logs"), logs);
            return;
        }
        case ParkPieceKind::Wood: {
            MeshBuilder deck;
            ProfileMesh(deck, p, 1, look.wood, EnvironmentStyle::Shade(look.wood, -0.15f));
            Solid(g, deck);
            Volume(g, "WoodSection", "Wood", Vec3(0, 1, Reach(p) * 0.5f), Vec3(p.width, 2, Reach(p)));
            return;
        }
        default: {
            MeshBuilder solid;
            ProfileMesh(solid, p, 1, look.surface, look.side);
            Solid(g, solid);
            return;
        }
    }
}

// Open ground round the square, and the ridden dirt within it.
void Ground(GameObject& root, const ParkData& park, const Look& look) {
    // Added to the full width, so 210 m on each side; landmarks stand at most 200 m out and stay
    // on it.
    constexpr float kBeyond = 420;
    GameObject& ground = Child(root, "Ground");
    ground.transform().setLocalPosition(Vec3(0, -0.5f, 0));
    ground.addComponent<engine::BoxCollider>().setSize(Vec3(park.size + kBeyond, 1, park.size + kBeyond));
    MeshBuilder grass;
    grass.setColor(look.ground).box(Vec3(0), Vec3(park.size + kBeyond, 1, park.size + kBeyond));
    Drawn(ground, grass, false);
    MeshBuilder dirt;
    dirt.setColor(look.square).box(Vec3(0, 0.003f, 0), Vec3(park.size, 0.004f, park.size));
    // A border of the deck's edge colour shows where the park ends.
    const float h = park.size * 0.5f;
    dirt.setColor(look.side);
    for (const Vec3& edge : {Vec3(0, 0, h), Vec3(0, 0, -h)})
        dirt.box(edge + Vec3(0, 0.006f, 0), Vec3(park.size, 0.006f, 0.6f));
    for (const Vec3& edge : {Vec3(h, 0, 0), Vec3(-h, 0, 0)})
        dirt.box(edge + Vec3(0, 0.006f, 0), Vec3(0.6f, 0.006f, park.size));
    Drawn(Child(root, "ParkSquare"), dirt, false);
}

// The environment's props in a band round the square, denser further out, and its landmarks far off.
void Scenery(GameObject& root, const ParkData& park, const EnvironmentStyle& style) {
    // One seeded generator serves every draw, so a draw added or moved here shifts everything
    // placed after it.
    std::mt19937 rng(park.decorationSeed);
    std::uniform_real_distribution<float> unit(0, 1);
    const float half = park.size * 0.5f;
    const auto place = [&](const PropKind& kind, float from, float to, const char* name) {
        // Draws a point in the outer square and keeps it if it falls in the band. With a 160 m
        // park and a band of 3 to 70 m about 69% of points do; after 40 misses the prop is left
        // out.
        for (int attempt = 0; attempt < 40; ++attempt) {
            const Vec3 p((unit(rng) * 2 - 1) * (half + to), 0, (unit(rng) * 2 - 1) * (half + to));
            // Distance past the square's edge along the larger axis, negative inside: with half =
            // 80, x = 100 and z = -30 give 20.
            const float outside = std::max(std::fabs(p.x), std::fabs(p.z)) - half;
            if (outside < from || outside > to) continue;
            GameObject& g = Child(root, name);
            g.transform().setLocalPosition(p);
            g.transform().setLocalRotation(engine::rotation::euler(0, unit(rng) * 360, 0));
            const float scale = kind.minScale + (kind.maxScale - kind.minScale) * unit(rng);
            g.transform().setLocalScale(Vec3(scale));
            g.addComponent<engine::MeshRenderer>(kind.mesh, engine::Material::lit()).setCastShadows(outside < 40);
            return;
        }
    };
    float totalWeight = 0;
    for (const PropKind& k : style.props) totalWeight += k.weight;
    // A 160 m park at density 1 asks for 384 props; density 0 gives none.
    const int count = int(park.size * 2.4f * park.decorationDensity);
    // The weight check also covers an environment without props, where indexing the list would be
    // out of bounds.
    for (int i = 0; i < count && totalWeight > 0; ++i) {
        // Weights of 3 and 1 draw from 0 to 4: 3.5 passes the first and picks the second. The last
        // kind takes whatever is left, so rounding cannot run off the list.
        float pick = unit(rng) * totalWeight;
        size_t kind = 0;
        while (kind + 1 < style.props.size() && pick > style.props[kind].weight) pick -= style.props[kind++].weight;
        place(style.props[kind], 3, 70, "Prop");
    }
    for (const PropKind& k : style.landmarks)
        for (int i = 0; i < 3; ++i) place(k, 90, 200, "Landmark");
}

void Atmosphere(GameObject& root, const EnvironmentStyle& style) {
    // This acts on the engine's shared renderer, so an Engine must be current when a park is
    // built.
    style.applyAtmosphere(engine::Engine::current().service<engine::Renderer>());
    GameObject& sun = Child(root, "Sun");
    sun.transform().setEulerAngles(style.sunAngles);
    auto& light = sun.addComponent<engine::DirectionalLight>();
    light.setColor(style.sun);
    light.setIntensity(style.sunIntensity);
}

}  // namespace

GameObject& Build(const ParkData& park) {
    const EnvironmentStyle& style = EnvironmentStyle::ForMap(park.environment);
    const Look look = LookOf(style);
    GameObject& root = GameObject::create("StuntPark");
    Atmosphere(root, style);
    Ground(root, park, look);
    // The index goes into the object's name and matches the "pieces[i]" of the reader's messages.
    for (size_t i = 0; i < park.pieces.size(); ++i) Piece(root, park.pieces[i], i, look);
    GameObject& start = Child(root, "PlayerStart");
    start.transform().setLocalPosition(Vec3(park.start.x, 0, park.start.y));
    start.transform().setLocalRotation(engine::rotation::euler(0, park.startHeading, 0));
    // The start is a respawn point too, so R always has somewhere to go.
    Volume(start, "StartRespawn", "Respawn", Vec3(0, 1.25f, 0), Vec3(4, 2.5f, 2));
    Scenery(root, park, style);
    return root;
}

}  // namespace game::StuntPark
