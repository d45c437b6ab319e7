/*
 * Builds a playable level under a root object from its LevelData: ground, water, track deck,
 * ramps, bridges, obstacles, pickups, triggers, start poses, rider waypoints and scattered props.
 * A builder works as a state machine that makes one part per call, and the two long parts keep a
 * cursor so they can stop at a deadline and resume. The parts share one track path, one height
 * grid and one random sequence, so their order matters: the coarse outer ground, for example,
 * reads which fine chunks were drawn. A level can be made in one blocking call, or over many calls
 * that each get a time budget and finally hand over the start poses.
 */
#include "game/level/LevelGenerator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Mathf.h"
#include "engine/core/Ref.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/HeightFieldCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextureGenerator.h"
#include "engine/tween/TweenAnimation.h"
#include "game/level/EnvironmentStyle.h"
#include "game/level/LevelDetail.h"
#include "game/level/Rotate.h"
#include "game/level/TerrainField.h"
#include "game/level/TrackPath.h"
#include "game/level/TrackProfile.h"
#include "game/level/WaypointPath.h"
#include "game/level/WaypointPlanner.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Mat4;
using engine::Mathf;
using engine::MeshBuilder;
using engine::Quat;
using engine::Vec2;
using engine::Vec3;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kCell = TerrainField::kCell;
// The drawn chunks, ChunkKey, the apron's lines and the prop groups derive from this number, so
// changing it moves them together.
constexpr int kChunkCells = 16;     // terrain squares a side per drawn chunk
constexpr float kApronReach = 420;  // coarse ground beyond the grid, out into the fog
constexpr float kApronCell = 20;    // its squares' largest side
constexpr int kApronBlock = 8;      // its squares a side per drawn (and culled) piece
// On an unbanked stretch with no ditch a bank drops 1.2 m and so reaches 1.2 * 2.5 = 3 m out from
// the kerb.
constexpr float kBankRun = 2.5f;    // metres out per metre down of the banks beside the deck
// Coins and gems are drawn smaller than they reach: one beside the track passes close to the
// follow camera, and at full size it hid a good part of the view.
constexpr float kPickupScale = 0.7f;

Color rgb(int r, int g, int b) { return engine::RenderSettings::rgb255(r, g, b); }

// A small generator of our own, so a level looks the same in every run.
struct Scatter {
    uint32_t state;
    float next() {
        // Unsigned arithmetic wraps modulo 2^32 by definition in C++, so the sequence is the same
        // on every platform.
        state = state * 1664525u + 1013904223u;
        // Dropping the low eight bits leaves 24, which a float holds exactly, so the result is at
        // least 0 and stays below 1.
        return float(state >> 8) / float(1 << 24);
    }
    // Takes one draw from the sequence, so an added or removed call shifts the values that follow
    // it.
    float range(float a, float b) { return a + (b - a) * next(); }
};

// Keeps just the heading of the track, so gates, triggers and coins stand upright on slopes and in
// banked curves.
Quat Facing(const TrackPath::Frame& f) {
    Vec3 flat(f.forward.x, 0, f.forward.z);
    // A forward vector that points almost straight up has no heading left, and normalizing a zero
    // vector would give NaN, so a fixed direction stands in.
    if (glm::length(flat) < 1e-4f) flat = Vec3(0, 0, 1);
    return engine::rotation::lookRotation(glm::normalize(flat), Vec3(0, 1, 0));
}

// Takes pitch and banking from the frame as well, for things that must lie flush with the deck,
// such as obstacles, boosters and the wood volumes.
Quat DeckFacing(const TrackPath::Frame& f) { return engine::rotation::lookRotation(f.forward, f.up); }

GameObject& Child(GameObject& parent, const std::string& name) {
    GameObject& g = GameObject::create(name, &parent.transform());
    return g;
}

// Makes a child with a box that detects overlap instead of blocking. The size is given along the
// facing's own axes: x across the track, y up and z along it.
GameObject& Trigger(GameObject& parent, const std::string& name, const std::string& tag, const Vec3& at,
                    const Quat& facing, const Vec3& size) {
    GameObject& g = Child(parent, name);
    g.setTag(tag);
    g.transform().setPositionAndRotation(at, facing);
    auto& box = g.addComponent<engine::BoxCollider>();
    box.setSize(size);
    box.setTrigger(true);
    return g;
}

// Builds the mesh once and uses it for both looks and collision, so with a collider the drawn
// shape and the ridden shape agree.
void AddMesh(GameObject& g, const MeshBuilder& b, std::shared_ptr<engine::Material> material, bool collider,
             bool shadows = true) {
    auto mesh = b.build();
    if (collider) {
        auto& c = g.addComponent<engine::MeshCollider>();
        c.setMesh(mesh->positions, mesh->indices);
    }
    // This gives the mesh pointer away, so the collider above has to take its positions and
    // indices first.
    auto& r = g.addComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    r.setCastShadows(shadows);
}

// Grass, dirt, snow and sand: lit, with a grain of noise where the quality level draws it.
std::shared_ptr<engine::Material> GroundMaterial() {
    auto m = engine::Material::lit();
    m->detail = 0.18f;
    return m;
}

// Holds the half-built level between calls. It keeps references to the level data and the root,
// not copies, so both must outlive it.
class Builder {
public:
    Builder(const LevelData& level, GameObject& root)
        : level_(level),
          root_(root),
          path_(level.track),
          style_(EnvironmentStyle::ForMap(level.map)),
          rng_{level.decorationSeed * 2654435761u + 17u},
          f_(level, path_, style_) {}

    // Makes the next part of the level, or of a long part as much as can be made before `until`;
    // true once the level is complete. The parts come in one order, so a level made in many calls
    // is the one a single call makes.
    bool step(Clock::time_point until) {
        // A short part runs whole and then falls through to the increment below. A long part that
        // ran out of time returns false first, which leaves part_ as it is, so the next call
        // enters the same part again and goes on from its cursor.
        switch (part_) {
            case Part::Terrain: terrainBegin(); break;
            case Part::TerrainChunks:
                if (!terrainChunks(until)) return false;
                break;
            case Part::Creeks: creeks(); break;
            case Part::Deck: deckBegin(); break;
            case Part::DeckSpans:
                if (!deckSpans(until)) return false;
                break;
            case Part::DeckEnd: deckEnd(); break;
            case Part::Ramps: ramps(); break;
            case Part::Bridges: bridges(); break;
            case Part::Obstacles: obstacles(); break;
            case Part::Pickups: pickups(); break;
            case Part::Volumes: volumes(); break;
            case Part::StartMarks: marks_ = startMarks(); break;
            case Part::Guidance: guidance(); break;
            case Part::Decoration: decoration(); break;
            // Calling again after the end changes nothing, and part_ never runs past the enum's
            // last value.
            case Part::Done: return true;
        }
        // The order of the Part enum is the build order. A new part needs both a place in the enum
        // and a case above.
        part_ = Part(int(part_) + 1);
        // The call that makes the last part already reports completion, so no extra call is needed
        // to find out.
        return part_ == Part::Done;
    }
    bool done() const { return part_ == Part::Done; }
    // Filled in by the StartMarks part, so it is meaningful only once that part has run; the
    // callers below read it after step() has returned true.
    const StartMarks& marks() const { return marks_; }

private:
    // Half the ridden width, without the 35 cm kerbs that the deck adds on either side.
    float half() const { return level_.track.width * 0.5f; }
    float ditch(float d) const { return TrackProfile::DitchDepth(level_, d); }
    // A point on the ridden surface (ditches and ramps included).
    Vec3 surface(float d, float side, float lift = 0) const {
        return TrackProfile::Surface(level_, path_, d, side, lift);
    }

    // Sets ground_, which the chunks and the apron hang their objects on, so it must run before
    // them.
    void terrainBegin() {
        ground_ = &Child(root_, "Terrain");
        GameObject& field = Child(*ground_, "TerrainCollider");
        field.transform().setPosition(f_.origin);
        auto& collider = field.addComponent<engine::HeightFieldCollider>();
        // The collider covers the whole height grid in one piece, including the squares whose
        // chunks are later left undrawn.
        collider.setHeights(f_.countX, f_.countZ, f_.height, kCell, kCell);
    }

    // The drawn ground in square chunks, row by row; true when the last is made.
    bool terrainChunks(Clock::time_point until) {
        const float h = half();
        auto height = [this](float x, float z) { return f_.heightAt(x, z); };
        auto paint = [this, h](const Vec3& c, const Vec3& n) {
            return style_.paintGround(c, n, f_.distanceAt(c.x, c.z), h);
        };
        // The loop counters are members, so returning from the middle keeps the place. chunkX_
        // goes back to 0 only when a row is finished, which lets a resumed call continue within
        // its row. The counts are of grid points, hence one less for squares.
        for (; chunkZ_ < f_.countZ - 1; chunkZ_ += kChunkCells, chunkX_ = 0)
            for (; chunkX_ < f_.countX - 1; chunkX_ += kChunkCells) {
                // Checked before a chunk is begun, with the cursor still on it, so a chunk is
                // either whole or not started.
                if (Clock::now() >= until) return false;
                const int cx = chunkX_, cz = chunkZ_;
                // The last chunk of a row or column takes what is left: 40 squares split into 16,
                // 16 and 8.
                const int cellsX = std::min(kChunkCells, f_.countX - 1 - cx),
                          cellsZ = std::min(kChunkCells, f_.countZ - 1 - cz);
                // Ground that no point of the track sees through the fog is left undrawn.
                float closest = 1e9f;
                // Looking at every second grid point is enough for a distance that changes
                // gradually; a full chunk reads 9 by 9 points, both edges included.
                for (int z = cz; z <= cz + cellsZ; z += 2)
                    for (int x = cx; x <= cx + cellsX; x += 2) closest = std::min(closest, f_.distance[f_.index(x, z)]);
                if (closest > style_.fogEnd) continue;
                // The apron later skips the chunks noted here and fills in the others, so a chunk
                // that is drawn but not recorded would be covered twice.
                chunkDrawn_.insert(ChunkKey(cx, cz));
                MeshBuilder b;
                const Vec3 corner = f_.vertex(cx, cz);
                b.terrain(Vec3(corner.x, 0, corner.z), Vec2(float(cellsX) * kCell, float(cellsZ) * kCell), cellsX,
                          cellsZ, height, paint);
                GameObject& chunk = Child(*ground_, "TerrainChunk");
                // No mesh collider here, as the height field already carries the collision for
                // this ground.
                AddMesh(chunk, b, GroundMaterial(), false, false);
            }
        // Has to wait for the last chunk, because it needs the finished set of drawn chunks to
        // know where the holes are.
        apron();
        return true;
    }

    // Packs a chunk's row and column into one number from any square inside it: square (35, 18) is
    // in column 2, row 1, which gives 1 * 4096 + 2 = 4098. Keys stay distinct while a row has
    // fewer than 4096 chunks.
    static int ChunkKey(int cellX, int cellZ) { return (cellZ / kChunkCells) * 4096 + cellX / kChunkCells; }

    // Where a coarse square's sides fall along one axis: out from the grid's low edge, across it
    // on the chunks' edges, and on out from its high edge, so no square straddles a chunk's edge.
    static std::vector<float> ApronLines(float low, float high) {
        std::vector<float> lines;
        // Stops short of the low edge itself, which the next loop adds. The centimetre of
        // tolerance keeps rounding from adding that edge twice and making squares of no width.
        for (float v = low - kApronReach; v < low - 0.01f; v += kApronCell) lines.push_back(v);
        const float chunk = kCell * kChunkCells;
        for (float start = low; start < high - 0.01f; start += chunk) {
            const float end = std::min(start + chunk, high);
            // Splits a chunk into equal parts no longer than kApronCell, give or take the
            // tolerance: 48 m gives 3 parts of 16 m. The small subtraction stops an exact multiple
            // such as 40 m from being rounded up to 3.
            const int parts = int(std::ceil((end - start) / kApronCell - 0.01f));
            // Adds the start of each part but not the chunk's end, which comes in as the next
            // chunk's start or as the high edge.
            for (int k = 0; k < parts; ++k) lines.push_back(start + (end - start) * float(k) / float(parts));
        }
        for (float v = high; v <= high + kApronReach + 0.01f; v += kApronCell) lines.push_back(v);
        return lines;
    }

    // Coarse ground from the grid's edges out into the fog and in the grid's chunks that were left
    // undrawn, so the land goes on to the horizon instead of ending in a stepped edge over a void.
    void apron() {
        const std::vector<float> xs = ApronLines(f_.minX(), f_.maxX()), zs = ApronLines(f_.minZ(), f_.maxZ());
        const float h = half();
        auto corner = [this](float x, float z) { return Vec3(x, f_.extendedHeightAt(x, z), z); };
        // Tells whether a point lies on a chunk that was drawn finely. Points on or beyond the
        // grid's border count as not drawn, and ruling them out first also keeps the cell numbers
        // below from going negative.
        auto insideDrawn = [this](float x, float z) {
            if (x <= f_.minX() || z <= f_.minZ() || x >= f_.maxX() || z >= f_.maxZ()) return false;
            const int cellX = int((x - f_.origin.x) / kCell), cellZ = int((z - f_.origin.z) / kCell);
            return chunkDrawn_.count(ChunkKey(cellX, cellZ)) != 0;
        };
        const int columns = int(xs.size()) - 1, rows = int(zs.size()) - 1;
        // Squares are gathered into blocks of kApronBlock a side, one mesh per block, so that a
        // block out of view can be culled without giving each square its own object.
        for (int bz = 0; bz < rows; bz += kApronBlock)
            for (int bx = 0; bx < columns; bx += kApronBlock) {
                MeshBuilder b;
                bool any = false;
                for (int j = bz; j < std::min(bz + kApronBlock, rows); ++j)
                    for (int i = bx; i < std::min(bx + kApronBlock, columns); ++i) {
                        const float x0 = xs[size_t(i)], x1 = xs[size_t(i) + 1], z0 = zs[size_t(j)],
                                    z1 = zs[size_t(j) + 1];
                        const float mx = (x0 + x1) * 0.5f, mz = (z0 + z1) * 0.5f;
                        // Testing the centre settles it for the whole square, because the lines
                        // fall on the chunk edges and a square therefore lies in one chunk.
                        if (insideDrawn(mx, mz)) continue;
                        const Vec3 a = corner(x0, z0), bb = corner(x1, z0), c = corner(x1, z1), d = corner(x0, z1);
                        // The square is cut along the diagonal from a to c, and each half gets its
                        // own flat normal and colour.
                        for (const auto& [p, q, r] : {std::tuple{a, d, c}, std::tuple{a, c, bb}}) {
                            Vec3 n = glm::cross(q - p, r - p);
                            // A triangle without area has no direction to normalize, so it takes
                            // straight up instead of NaN.
                            n = glm::length(n) > 0 ? glm::normalize(n) : Vec3(0, 1, 0);
                            if (n.y < 0) n = -n;
                            const Vec3 centre = (p + q + r) / 3.0f;
                            // The grid's own distance plus how far the centre lies outside the
                            // grid: a centre 30 m beyond one edge and 40 m beyond the other adds
                            // 50 m. Inside the grid the clamp changes nothing and the added part
                            // is 0.
                            const float fromTrack = f_.distanceAt(centre.x, centre.z) +
                                                    std::hypot(centre.x - std::clamp(centre.x, f_.minX(), f_.maxX()),
                                                               centre.z - std::clamp(centre.z, f_.minZ(), f_.maxZ()));
                            b.setColor(style_.paintGround(centre, n, fromTrack, h)).triangle(p, q, r, n);
                        }
                        any = true;
                    }
                // A block that lies entirely on drawn chunks has no triangles and gets no object.
                if (any) AddMesh(Child(*ground_, "TerrainApron"), b, GroundMaterial(), false, false);
            }
    }

    void creeks() {
        const float h = half();
        // Creeks under the bridges: water in the forest, ice in the mountains, a dry bed in the desert.
        for (const LevelBridge& bridge : level_.bridges) {
            const auto mid = path_.frameAt(bridge.at + bridge.length * 0.5f);
            MeshBuilder w;
            w.setColor(style_.water);
            // Flattened to the horizontal so that the water is level even where the bridge climbs.
            const Vec3 along = glm::normalize(Vec3(mid.forward.x, 0, mid.forward.z));
            const Vec3 across(along.z, 0, -along.x);
            const Vec3 c = mid.center - Vec3(0, TerrainField::kRavineDepth - 0.9f, 0);
            // The water ends 3 m short of the bridge at both ends and runs 30 m past the deck on
            // both sides, so under a 20 m bridge it is 14 m long.
            const float a = bridge.length * 0.5f - 3, s = h + 30;
            w.quad(c - along * a - across * s, c + along * a - across * s, c + along * a + across * s,
                   c - along * a + across * s, Vec3(0, 1, 0));
            auto material = engine::Material::lit();
            AddMesh(Child(root_, "Creek"), w, material, false, false);
        }
    }

    // The deck: a band along the track with low kerbs, following ditches. It is drawn around the
    // bridges, but ridden straight through them: one collider, with its edges shared, so a wheel
    // rolling onto a bridge meets no seam between two meshes.
    void deckBegin() {
        // Prepares two separate meshes, one to look at and one to ride on. They live in members
        // because deckSpans may need several calls to fill them.
        track_ = &Child(root_, "Track");
        deckLook_ = std::make_unique<MeshBuilder>();
        deckRidden_ = std::make_unique<MeshBuilder>();
        deckAt_ = 0;
    }

    // The deck's quads, a metre and a half of track at a time; true when it reaches the end.
    bool deckSpans(Clock::time_point until) {
        MeshBuilder &b = *deckLook_, &ridden = *deckRidden_;
        const float h = half();
        // Seven points across the track bound six strips, and the first and last strip are the
        // kerbs. A 6 m track gives -3.35, -3, -1.5, 0, 1.5, 3 and 3.35.
        const float sides[] = {-h - 0.35f, -h, -h * 0.5f, 0, h * 0.5f, h, h + 0.35f};
        const float length = path_.length();
        auto onBridge = [&](float d) {
            for (const LevelBridge& br : level_.bridges)
                if (d > br.at && d < br.at + br.length) return true;
            return false;
        };
        const float step = 1.5f;
        for (int made = 0; deckAt_ < length - 0.01f; deckAt_ += step, ++made) {
            // Reads the clock once in 16 spans. The count restarts with every call, so a call
            // makes 15 spans before it can stop, even when the deadline has already passed.
            // deckAt_ still points at the span not yet made.
            if (made % 16 == 15 && Clock::now() >= until) return false;
            const float d = deckAt_;
            // The end is the same sum that becomes the next span's start, so neighbours meet in
            // identical points without a crack. The last span is cut at the track's end: on 100 m
            // it runs from 99 to 100.
            const float e = std::min(d + step, length);
            // The middle of the span decides which side of a bridge's end it belongs to. For a
            // bridge from 30 m, the span 28.5 to 30 counts as track and the span 30 to 31.5 as
            // bridge.
            if (onBridge(d + step * 0.5f)) {
                // Here the surface goes into the ridden mesh alone, without kerbs or ditches;
                // bridges() draws the planks over it.
                for (int k = 0; k + 1 < 7; ++k)
                    ridden.quad(path_.pointAt(d, sides[k]), path_.pointAt(d, sides[k + 1]),
                                path_.pointAt(e, sides[k + 1]), path_.pointAt(e, sides[k]), path_.frameAt(d).up);
                continue;
            }
            // One slight change of brightness per span, the same across the deck: a noise value of
            // 0.75 gives 0.02.
            const float shade = (Mathf::PerlinNoise(d * 0.11f, 3.3f) - 0.5f) * 0.08f;
            for (int k = 0; k + 1 < 7; ++k) {
                const bool kerb = k == 0 || k == 5;
                // The outer edge of each kerb stands 12 cm proud of the deck.
                auto edge = [&](float at, int side) {
                    const float raise = side == 0 || side == 6 ? 0.12f : 0.0f;
                    return path_.pointAt(at, sides[side], raise) - Vec3(0, ditch(at), 0);
                };
                const Vec3 a = edge(d, k), bb = edge(d, k + 1), c = edge(e, k + 1), dd = edge(e, k);
                // The kerbs change colour every 3 m, which is two spans: those starting at 0 and
                // 1.5 are light, those at 3 and 4.5 take the style's edge colour.
                const Color col = kerb ? (int(d / 3) % 2 ? style_.deckEdge : rgb(235, 235, 230))
                                       : EnvironmentStyle::Shade(style_.deck, shade);
                b.setColor(col).quad(a, bb, c, dd, path_.frameAt(d).up);
                ridden.quad(a, bb, c, dd, path_.frameAt(d).up);
            }
            // Banks slope from the deck's edges down into the ground, hiding the gap below them and
            // letting a bicycle that has left the deck ride back up onto it.
            for (float s : {-h - 0.35f, h + 0.35f}) {
                // Starts at the raised outer edge of the kerb, lowered by the ditch just like the
                // deck, so bank and kerb share that edge.
                const Vec3 a = path_.pointAt(d, s, 0.12f) - Vec3(0, ditch(d), 0),
                           c = path_.pointAt(e, s, 0.12f) - Vec3(0, ditch(e), 0);
                const float sign = s > 0 ? 1.0f : -1.0f;
                const Vec3 outA = path_.frameAt(d).right * sign, outC = path_.frameAt(e).right * sign;
                // The drop grows with the ditch nearby, so the foot still ends down in the ground
                // where the ground itself is lower.
                const float dropA = 1.2f + TerrainField::DitchAround(level_, d),
                            dropC = 1.2f + TerrainField::DitchAround(level_, e);
                const Vec3 footA = a + Vec3(outA.x, 0, outA.z) * (dropA * kBankRun) - Vec3(0, dropA, 0),
                           footC = c + Vec3(outC.x, 0, outC.z) * (dropC * kBankRun) - Vec3(0, dropC, 0);
                // A surface that falls 1 for every kBankRun outwards has its normal 1 outwards and
                // kBankRun up.
                const Vec3 normal = glm::normalize(outA + Vec3(0, kBankRun, 0));
                b.setColor(style_.deckEdge).quad(a, c, footC, footA, normal);
                ridden.quad(a, c, footC, footA, normal);
            }
        }
        return true;
    }

    // Turns the two gathered meshes into components. It may run only after deckSpans has reached
    // the end, since both builders are dropped here.
    void deckEnd() {
        AddMesh(*track_, *deckLook_, GroundMaterial(), false);
        const auto surface = deckRidden_->build();
        track_->addComponent<engine::MeshCollider>().setMesh(surface->positions, surface->indices);
        deckLook_.reset();
        deckRidden_.reset();
    }

    void ramps() {
        for (size_t i = 0; i < level_.ramps.size(); ++i) {
            const LevelRamp& r = level_.ramps[i];
            GameObject& g = Child(root_, "Ramp_" + std::to_string(i));
            MeshBuilder b;
            const float l = r.side - r.width * 0.5f, rr = r.side + r.width * 0.5f;
            auto top = [&](float d, float side) {
                // Lifted 2 cm so the kicker does not lie in the same plane as the deck, and
                // lowered by the ditch so it follows the track down into one.
                return path_.pointAt(d, side, TrackProfile::RampRise(r, d - r.at) + 0.02f) - Vec3(0, ditch(d), 0);
            };
            // The sides start 5 cm below the deck, which leaves no slit of light under the ramp.
            auto base = [&](float d, float side) { return path_.pointAt(d, side, -0.05f) - Vec3(0, ditch(d), 0); };
            // A strip of the ridden surface from d0 to d1, with the kicker's sides below it.
            auto strip = [&](float d0, float d1, const Color& colour, const Vec3& normal) {
                // The frame at the start of the strip supplies the side normals for its whole
                // length, which is close enough because strips are short.
                const auto f = path_.frameAt(d0);
                b.setColor(colour).quad(top(d0, l), top(d0, rr), top(d1, rr), top(d1, l), normal);
                b.setColor(style_.deckEdge);
                b.quad(base(d0, rr), base(d1, rr), top(d1, rr), top(d0, rr), f.right);
                b.quad(base(d0, l), base(d1, l), top(d1, l), top(d0, l), -f.right);
            };
            const int steps = 16;
            // Alternating the wood's brightness from strip to strip makes the slats visible; the
            // shape still comes from RampRise alone.
            for (int s = 0; s < steps; ++s) {
                const float d0 = r.at + r.length * float(s) / steps, d1 = r.at + r.length * float(s + 1) / steps;
                const Color slat = s % 2
                                       ? style_.wood
                                       : Color{style_.wood.r * 0.88f, style_.wood.g * 0.88f, style_.wood.b * 0.88f, 1};
                strip(d0, d1, slat, path_.frameAt(d0).up);
            }
            // The back slopes down from the lip, so a rider that tops the kicker too slow to fly
            // rolls down it instead of hanging on the edge over the ditch.
            const float lip = r.at + r.length, back = TrackProfile::BackRun(r);
            const int backSteps = 4;
            for (int s = 0; s < backSteps; ++s) {
                // Past the lip top() keeps asking RampRise for the height, so the back's shape is
                // decided in TrackProfile, and BackRun has to agree with it on the length.
                const float d0 = lip + back * float(s) / backSteps, d1 = lip + back * float(s + 1) / backSteps;
                const auto f = path_.frameAt(d0);
                // Falling by the ramp's height over the length of the back tilts the normal
                // forwards by that ratio: 1 m over 2 m adds half a forward vector to up.
                strip(d0, d1, style_.wood, glm::normalize(f.up + f.forward * (r.height / back)));
            }
            // One mesh is both drawn and ridden here, unlike the deck.
            AddMesh(g, b, engine::Material::lit(), true);
        }
    }

    void bridges() {
        for (size_t i = 0; i < level_.bridges.size(); ++i) {
            const LevelBridge& br = level_.bridges[i];
            GameObject& g = Child(root_, "Bridge_" + std::to_string(i));
            MeshBuilder deck, posts;
            const float h = half() + 0.3f;
            const float step = 0.8f;
            const Color gap{style_.wood.r * 0.4f, style_.wood.g * 0.4f, style_.wood.b * 0.4f, 1};
            // The planks begin half a metre before the bridge and run about as far past its end,
            // which covers the joint with the deck.
            for (float d = br.at - 0.5f; d < br.at + br.length + 0.5f; d += step) {
                // A plank fills 90 percent of its step: 72 cm of wood and then an 8 cm gap.
                const float e = d + step * 0.9f;
                const auto f = path_.frameAt(d);
                const Color plank = int(d / step) % 3 == 0
                                        ? style_.wood
                                        : Color{style_.wood.r * 0.9f, style_.wood.g * 0.9f, style_.wood.b * 0.92f, 1};
                // A few centimetres over the track's own deck, which runs on under the bridge.
                const Vec3 lift = f.up * 0.05f;
                const Vec3 a = path_.pointAt(d, -h) + lift, b = path_.pointAt(d, h) + lift,
                           c = path_.pointAt(e, h) + lift, dd = path_.pointAt(e, -h) + lift;
                deck.setColor(plank).quad(a, b, c, dd, f.up);
                // The plank's own thickness, in shadow: seen in the gap before each plank.
                deck.setColor(gap).quad(a - f.up * 0.05f, b - f.up * 0.05f, b, a, -f.forward);
                // Dark boards just under the planks and over the track's deck, so the gaps between
                // the planks show shadow instead of the deck's paint.
                const Vec3 under = -f.up * 0.03f;
                // These boards run the full step up to the next plank, so they close the gap.
                // Being 3 cm under planks that are raised by 5 cm, they still lie 2 cm above the
                // track's surface.
                const Vec3 c2 = path_.pointAt(d + step, h) + lift, d2 = path_.pointAt(d + step, -h) + lift;
                deck.setColor(gap).quad(a + under, b + under, c2 + under, d2 + under, f.up);
            }
            // Beams under the planks, railings and posts down into the creek.
            for (float d = br.at; d <= br.at + br.length + 0.01f; d += 3) {
                const float e = std::min(d + 3, br.at + br.length);
                for (float s : {-h, h}) {
                    const Vec3 p = path_.pointAt(d, s), q = path_.pointAt(e, s);
                    posts.setColor(style_.deckEdge).tube(p - Vec3(0, 0.15f, 0), p + Vec3(0, 1.1f, 0), 0.08f, 5);
                    // Where the last post falls exactly on the bridge's end, the piece after it
                    // has no length, so it gets neither beam nor railing.
                    if (e > d)
                        posts.setColor(style_.wood)
                            .tube(p + Vec3(0, 1.0f, 0), q + Vec3(0, 1.0f, 0), 0.06f, 5)
                            .tube(p - Vec3(0, 0.2f, 0), q - Vec3(0, 0.2f, 0), 0.12f, 5);
                    if (std::fmod(d - br.at, 9.0f) < 0.01f)
                        posts.setColor(style_.deckEdge)
                            .tube(p - Vec3(0, TerrainField::kRavineDepth + 1, 0), p - Vec3(0, 0.2f, 0), 0.2f, 6);
                    if (e > d) {
                        // Invisible railing, so the deck cannot be ridden off.
                        const auto mid = path_.frameAt((d + e) * 0.5f);
                        GameObject& rail = Child(g, "Railing");
                        // A box 1.2 m high, centred 55 cm up, reaches from 5 cm below the edge to
                        // 1.15 m above it. The extra 10 cm of length makes neighbouring boxes
                        // overlap, leaving no gap at the posts.
                        rail.transform().setPositionAndRotation((p + q) * 0.5f + Vec3(0, 0.55f, 0), Facing(mid));
                        rail.addComponent<engine::BoxCollider>().setSize(Vec3(0.2f, 1.2f, glm::length(q - p) + 0.1f));
                    }
                }
            }
            // The planks are only drawn: the track's deck collider runs on under them.
            AddMesh(g, deck, engine::Material::lit(), false);
            AddMesh(Child(g, "Posts"), posts, engine::Material::lit(), false);
            // The wooden surface sound plays while inside these volumes.
            for (float d = br.at; d < br.at + br.length - 0.01f; d += 10) {
                const float e = std::min(d + 10, br.at + br.length);
                const auto mid = path_.frameAt((d + e) * 0.5f);
                Trigger(g, "WoodVolume", "Wood", mid.center + mid.up * 1.2f, DeckFacing(mid),
                        Vec3(h * 2 + 1, 3, e - d + 0.2f));
            }
        }
    }

    void obstacles() {
        GameObject& group = Child(root_, "Obstacles");
        for (size_t i = 0; i < level_.obstacles.size(); ++i) {
            const LevelObstacle& o = level_.obstacles[i];
            const auto f = path_.frameAt(o.at);
            GameObject& g = Child(group, "Obstacle_" + std::to_string(i));
            g.setTag("Obstacle");
            // Placed on the ridden surface, so an obstacle in a ditch or on a ramp sits on it
            // rather than at the plain height of the path.
            g.transform().setPositionAndRotation(surface(o.at, o.side), DeckFacing(f));
            auto& box = g.addComponent<engine::BoxCollider>();
            if (o.kind == ObstacleKind::Low) {
                // The log's model is drawn at half its width, and its box with it.
                g.transform().setLocalScale(Vec3(0.5f, 1, 1));
                box.setCenter(Vec3(0, 0.3f, 0));
                // The object's scale halves the box too, so four half-widths here end up as two: a
                // half-width of 1 m is entered as 4 m and becomes a box 2 m wide.
                box.setSize(Vec3(4 * TrackProfile::ObstacleHalfWidth(o.kind), 0.6f, 0.6f));
                g.addComponent<engine::MeshRenderer>(style_.lowObstacle, engine::Material::lit());
            } else {
                const float size = 2 * TrackProfile::ObstacleHalfWidth(o.kind);
                // The cube's origin is at its base, so raising the centre by half the size makes
                // it stand on the deck.
                box.setCenter(Vec3(0, size * 0.5f, 0));
                box.setSize(Vec3(size, size, size));
                g.addComponent<engine::MeshRenderer>(style_.blockObstacle, engine::Material::lit());
            }
        }
    }

    // Adds an idle bob that swings back and forth, and two tweens that wait because autoplay is
    // off. Those two, a shrink to nothing and a rise of 1.5 m, share an id and a duration so they
    // can play as one effect.
    static void CollectEffect(GameObject& g, float idleHeight) {
        auto& idle = g.addComponent<engine::TweenAnimation>();
        idle.id = "Idle";
        idle.kind = engine::TweenAnimationKind::Move;
        idle.isRelative = true;
        idle.endValue = Vec3(0, idleHeight, 0);
        idle.duration = 0.8f;
        idle.loops = -1;
        idle.loopType = engine::LoopType::Yoyo;
        idle.ease = engine::Ease::InOutSine;
        auto& shrink = g.addComponent<engine::TweenAnimation>();
        shrink.id = "Collect";
        shrink.kind = engine::TweenAnimationKind::Scale;
        shrink.endValue = Vec3(0);
        shrink.duration = 0.35f;
        shrink.autoplay = false;
        auto& rise = g.addComponent<engine::TweenAnimation>();
        rise.id = "Collect";
        rise.kind = engine::TweenAnimationKind::Move;
        rise.isRelative = true;
        rise.endValue = Vec3(0, 1.5f, 0);
        rise.duration = 0.35f;
        rise.autoplay = false;
    }

    void pickups() {
        GameObject& coins = Child(root_, "CoinRows");
        auto coinMaterial = engine::Material::lit();
        for (const LevelCoinRow& row : level_.coins)
            for (int k = 0; k < row.count; ++k) {
                // Runs from 0 at the first coin to 1 at the last. A single coin stays at the row's
                // start, which also avoids a division by zero.
                const float t = row.count > 1 ? float(k) / float(row.count - 1) : 0.0f;
                const float d = row.at + row.length * t;
                // A parabola that is 0 at both ends and reaches the full arc in the middle. Five
                // coins with an arc of 2 hang at 0.9, 2.4, 2.9, 2.4 and 0.9 m.
                const float lift = 0.9f + row.arc * 4 * t * (1 - t);
                GameObject& coin = Child(coins, "Coin");
                coin.setTag("Coins");
                Vec3 at = surface(d, row.side, lift);
                // An arched row spans a ditch instead of dipping into it: whichever is higher
                // wins, the ridden surface or the plain path. Flat rows follow the surface down.
                if (row.arc > 0) at.y = std::max(at.y, path_.pointAt(d, row.side, lift).y);
                coin.transform().setPositionAndRotation(at, Facing(path_.frameAt(d)));
                coin.transform().setLocalScale(Vec3(kPickupScale));
                auto& box = coin.addComponent<engine::BoxCollider>();
                // Dividing by the drawn scale cancels it, so the coin still reaches 0.9 m although
                // it looks smaller.
                box.setSize(Vec3(0.9f / kPickupScale));
                box.setTrigger(true);
                coin.addComponent<engine::MeshRenderer>(EnvironmentStyle::CoinMesh(), coinMaterial)
                    .setCastShadows(false);
                coin.addComponent<Rotate>();
                CollectEffect(coin, 0.15f);
            }
        GameObject& gems = Child(root_, "Gems");
        auto gemMaterial = engine::Material::lit();
        for (const LevelGem& gem : level_.gems) {
            GameObject& g = Child(gems, "Gem");
            g.setTag("Gems");
            // A gem set below 2 m goes down with the ditch so it can be reached from the bottom; a
            // higher one keeps its height above the path, for riders who jump.
            g.transform().setPosition(path_.pointAt(gem.at, gem.side, gem.height) -
                                      Vec3(0, gem.height < 2 ? ditch(gem.at) : 0, 0));
            g.transform().setLocalScale(Vec3(kPickupScale));
            auto& box = g.addComponent<engine::BoxCollider>();
            box.setSize(Vec3(1.0f / kPickupScale));
            box.setTrigger(true);
            g.addComponent<engine::MeshRenderer>(EnvironmentStyle::GemMesh(), gemMaterial).setCastShadows(false);
            g.addComponent<Rotate>();
            CollectEffect(g, 0.2f);
        }
        MeshBuilder pad;
        pad.setColor(rgb(30, 34, 40)).box(Vec3(0, 0.03f, 0), Vec3(2.4f, 0.06f, 3.0f));
        pad.setColor(rgb(255, 120, 20));
        // Three chevrons 80 cm apart, starting at -0.9, -0.1 and 0.7. The last tip ends at 0.7 +
        // 0.8 = 1.5, the front edge of the 3 m pad. They lie 1 cm above its top so that the two
        // surfaces do not flicker.
        for (int c = 0; c < 3; ++c) {
            const float z = -0.9f + float(c) * 0.8f;
            pad.quad(Vec3(-0.9f, 0.07f, z), Vec3(0, 0.07f, z + 0.5f), Vec3(0, 0.07f, z + 0.8f),
                     Vec3(-0.9f, 0.07f, z + 0.3f), Vec3(0, 1, 0));
            pad.quad(Vec3(0, 0.07f, z + 0.5f), Vec3(0.9f, 0.07f, z), Vec3(0.9f, 0.07f, z + 0.3f),
                     Vec3(0, 0.07f, z + 0.8f), Vec3(0, 1, 0));
        }
        // Built once and shared by the boosters, which differ just in where they stand.
        auto padMesh = pad.build();
        auto padMaterial = engine::Material::unlit();
        for (const LevelBooster& booster : level_.boosters) {
            const auto f = path_.frameAt(booster.at);
            GameObject& g = Child(root_, "Booster");
            g.setTag("Booster");
            g.transform().setPositionAndRotation(surface(booster.at, booster.side, 0.01f), DeckFacing(f));
            auto& box = g.addComponent<engine::BoxCollider>();
            box.setCenter(Vec3(0, 0.6f, 0));
            box.setSize(Vec3(2.4f, 1.2f, 3.0f));
            box.setTrigger(true);
            g.addComponent<engine::MeshRenderer>(padMesh, padMaterial).setCastShadows(false);
        }
    }

    // A trigger wall across the track. Centred 3 m above the surface and 14 m high, it reaches
    // from 4 m below to 10 m above, and 2 m past the track on both sides, so jumping riders and
    // riders beside the deck cross it too.
    GameObject& plane(const std::string& name, const std::string& tag, float d, float thickness = 1.0f) {
        const auto f = path_.frameAt(d);
        return Trigger(root_, name, tag, surface(d, 0, 3), Facing(f), Vec3(level_.track.width + 4, 14, thickness));
    }

    void gate(const std::string& name, float d, bool finish) {
        const auto f = path_.frameAt(d);
        const Vec3 at = path_.pointAt(d, 0);
        const Quat facing = Facing(f);
        const float w = level_.track.width + 1.2f;
        // The posts stand clear of the deck: on a 6 m track w is 7.2 and postX is 3.9, which
        // leaves 90 cm between the deck's edge and the middle of a post.
        const float postX = w * 0.5f + 0.3f, postTop = 4.2f, rise = 1.3f;
        // The membrane the riders pass through, inside the arch; it dissolves when they reach the
        // dissolve trigger. Strongest along the arch and nearly clear in the middle, and the
        // dissolving surface fades out close to the camera, so it never covers the view.
        GameObject& sheet = Child(root_, name);
        sheet.transform().setPositionAndRotation(at, facing);
        MeshBuilder s;
        const int columns = 8, rows = 5;
        const float left = -postX + 0.3f, width = 2 * postX - 0.6f;
        auto alphaAt = [&](int c, int r) {
            const float u = std::fabs(float(c) / columns * 2 - 1), v = float(r) / rows;
            // The strongest of three closenesses: to the sides, to the top and to the ground, the
            // last fading out by a quarter of the height. Cubing keeps the middle faint: halfway
            // across and two fifths up, the edge value is 0.4 and the opacity about 0.06, against
            // 0.36 at the rim.
            const float edge = std::max({u, v, 1 - v * 4});
            return 0.04f + 0.32f * edge * edge * edge;
        };
        // Up to just under the bow.
        auto corner = [&](int c, int r) {
            const float x = left + width * float(c) / columns;
            // Follows the same sine as the bow below, 30 cm lower: 3.9 m high at the posts and 5.2
            // m in the middle.
            const float top = postTop - 0.3f + rise * std::sin((x + postX) / (2 * postX) * 3.14159265f);
            return Vec3(x, top * float(r) / rows, 0);
        };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c) {
                // A quad has one colour, so it takes the mean opacity of its four corners.
                const float a = (alphaAt(c, r) + alphaAt(c + 1, r) + alphaAt(c, r + 1) + alphaAt(c + 1, r + 1)) * 0.25f;
                const Vec3 p0 = corner(c, r), p1 = corner(c + 1, r), p2 = corner(c + 1, r + 1), p3 = corner(c, r + 1);
                // Both faces: it is seen from either side.
                s.setColor(Color{1, 1, 1, a}).quad(p0, p1, p2, p3, Vec3(0, 0, -1)).quad(p3, p2, p1, p0, Vec3(0, 0, 1));
            }
        auto material = engine::Material::dissolve(finish ? rgb(250, 250, 250) : rgb(120, 220, 255),
                                                   rgb(255, 240, 120));
        material->transparent = true;
        sheet.addComponent<engine::MeshRenderer>(s.build(), material).setCastShadows(false);
        // The arch around it: round posts on feet, and a bow of banner segments over the track.
        GameObject& arch = Child(root_, finish ? "FinishArch" : "StartArch");
        arch.transform().setPositionAndRotation(at, facing);
        MeshBuilder a;
        const Color post = finish ? rgb(30, 30, 34) : rgb(220, 60, 40);
        const Color foot = finish ? rgb(70, 70, 76) : rgb(170, 44, 30);
        for (float side : {-1.0f, 1.0f}) {
            a.setColor(foot).box(Vec3(side * postX, 0.2f, 0), Vec3(0.9f, 0.4f, 0.9f));
            a.setColor(post).tube(Vec3(side * postX, 0, 0), Vec3(side * postX, postTop, 0), 0.28f, 12);
        }
        const int segments = 14;
        // Points along the banner from one post's top to the other's. Neighbouring segments share
        // a point, so the tubes join up.
        auto bow = [&](int i) {
            const float t = float(i) / segments;
            const float x = -postX + 2 * postX * t;
            return Vec3(x, postTop + rise * std::sin(t * 3.14159265f), 0);
        };
        for (int i = 0; i < segments; ++i) {
            const Color c = finish ? ((i % 2) ? rgb(20, 20, 20) : rgb(245, 245, 245))
                                   : ((i % 2) ? rgb(255, 210, 40) : rgb(220, 60, 40));
            a.setColor(c).tube(bow(i), bow(i + 1), 0.42f, 10, false);
        }
        // Balls as thick as the bow hide the joint between it and the thinner posts.
        a.setColor(post).sphere(Vec3(-postX, postTop, 0), 0.42f, 3, 10).sphere(Vec3(postX, postTop, 0), 0.42f, 3, 10);
        AddMesh(arch, a, engine::Material::lit(), false);
        // Only the posts block a rider, with boxes from the ground to 4.6 m; the bow and the
        // membrane have no collider. The positions are local, so the boxes turn with the arch.
        for (float side : {-1.0f, 1.0f}) {
            GameObject& p = Child(arch, "GatePost");
            p.transform().setLocalPosition(Vec3(side * postX, 2.3f, 0));
            p.addComponent<engine::BoxCollider>().setSize(Vec3(0.5f, 4.6f, 0.5f));
        }
    }

    void volumes() {
        for (size_t i = 0; i < level_.respawns.size(); ++i) {
            const float d = level_.respawns[i];
            const auto f = path_.frameAt(d);
            Trigger(root_, "Respawn_" + std::to_string(i), "Respawn", surface(d, 0, 0.6f), Facing(f),
                    Vec3(level_.track.width + 2, 5, 2));
        }
        // The start mark furthest along the track.
        const float frontMark = std::max({level_.playerStart.at, level_.ai1Start.at, level_.ai2Start.at});
        plane("EntryPlane", "EntryPlane", level_.startGate - 0.5f);
        plane("DestinationPlane", "DestinationPlane", level_.finishGate);
        plane("DestinationWPFinish", "DestinationWPFinish", level_.finishGate + 18);
        // Halfway between the foremost start mark and the gate: with a mark at 10 and the gate at
        // 30 it stands at 20, so riders reach it before the membrane.
        plane("StartDissolve", "StartDissolve", (frontMark + level_.startGate) * 0.5f);
        plane("EndDissolve", "EndDissolve", level_.finishGate - 6);
        gate("Start_Plane", level_.startGate, false);
        gate("Finish_Plane", level_.finishGate, true);

        GameObject& progress = Child(root_, "DistancePath");
        auto& detail = root_.addComponent<LevelDetail>();
        const float span = level_.finishGate - level_.startGate;
        // Rounds to whole intervals and adds one for the far end: 110 m at a spacing of 25 gives 4
        // intervals and 5 waypoints. At least two are made, which keeps the division by count - 1
        // below valid.
        const int count = std::max(2, int(std::round(span / level_.progressSpacing)) + 1);
        for (int i = 0; i < count; ++i) {
            // Stretches the intervals so that the first waypoint is on the start gate and the last
            // on the finish gate; in the 110 m case they are 27.5 m apart.
            const float d = level_.startGate + span * float(i) / float(count - 1);
            const auto f = path_.frameAt(d);
            GameObject& wp = Trigger(progress, "DistanceWP_" + std::to_string(i), "DistanceWP", surface(d, 0, 3),
                                     Facing(f), Vec3(level_.track.width + 4, 14, 1.5f));
            // Appended in track order, so the list runs from start to finish.
            detail.distanceWaypoints.emplace_back(&wp);
        }
    }

    // Makes a marker object and returns the same pose, so the caller of the generator gets it
    // without searching for the object by name.
    StartPose mark(const std::string& name, const LevelMark& m) {
        const auto f = path_.frameAt(m.at);
        GameObject& g = Child(root_, name);
        StartPose pose{surface(m.at, m.side, 0.1f), Facing(f)};
        g.transform().setPositionAndRotation(pose.position, pose.rotation);
        return pose;
    }

    // A braced list is evaluated from left to right, so the markers are created as player, AI1 and
    // AI2, and StartMarks must keep its members in that order.
    StartMarks startMarks() {
        return {mark("PlayerStart", level_.playerStart), mark("AI1Start", level_.ai1Start),
                mark("AI2Start", level_.ai2Start)};
    }

    void guidance() {
        const WaypointPlanner planner(level_, path_);
        // Waypoint1_ leads AI2, Waypoint2_ leads AI1.
        const LevelMark* starts[] = {&level_.ai2Start, &level_.ai1Start};
        // The index p ties together a path's name, its start mark and its lane list, so the three
        // must be changed together.
        for (int p = 0; p < 2; ++p) {
            const std::string name = p == 0 ? "Waypoint1_" : "Waypoint2_";
            GameObject& pathObject = Child(root_, name);
            auto& component = pathObject.addComponent<WaypointPath>();
            component.setEnabled(false);
            int n = 0;
            for (const Vec3& at : planner.Plan(*starts[p], level_.waypointLanes[size_t(p)])) {
                GameObject& wp = Child(pathObject, "WP" + std::to_string(p + 1) + "_" + std::to_string(n++));
                wp.transform().setPosition(at);
                component.waypoints.emplace_back(&wp);
            }
        }
    }

    void decoration() {
        GameObject& group = Child(root_, "Decoration");
        const float areaX = float(f_.countX - 1) * kCell, areaZ = float(f_.countZ - 1) * kCell;
        float totalWeight = 0;
        // The sum lets the weights be plain proportions that need not add up to 1.
        for (const PropKind& k : style_.props) totalWeight += k.weight;
        // Props within reach of the track only; beyond it the fog hides them anyway.
        const float reachArea = path_.length() * 2 * 120;
        // The area is a strip 120 m wide on both sides of the track, in hectares. 1000 m of track
        // is 24 hectares, so 50 props per hectare at density 1 makes 1200 candidates, of which
        // some are rejected below.
        const int candidates = int(reachArea / 10000.0f * style_.propsPerHectare * level_.decorationDensity);
        // Props are grouped in squares of two by two terrain chunks, which keeps the renderers few
        // while far groups can still be culled.
        constexpr float chunk = kCell * kChunkCells * 2;
        std::map<std::pair<int, size_t>, std::vector<Mat4>> placed;
        for (int i = 0; i < candidates; ++i) {
            const float along = rng_.next() * path_.length();
            const float sideways = (rng_.next() * 2 - 1) * 125;
            const auto f = path_.frameAt(along);
            Vec3 flatRight = glm::cross(Vec3(0, 1, 0), f.forward);
            flatRight = glm::normalize(Vec3(flatRight.x, 0, flatRight.z));
            const Vec3 p = f.center + flatRight * sideways;
            if (p.x < f_.origin.x || p.z < f_.origin.z || p.x > f_.origin.x + areaX || p.z > f_.origin.z + areaZ)
                continue;
            // Measured to the nearest stretch of track, not the one the candidate was drawn from,
            // because the track may bend back towards it.
            const float fromEdge = f_.distanceAt(p.x, p.z) - half();
            float pick = rng_.next() * totalWeight;
            size_t kind = 0;
            // Walks through the kinds, taking off their weights: with weights 3, 1 and 1 a pick of
            // 3.5 leaves 0.5 and lands on the second. The last kind takes whatever rounding leaves
            // over.
            while (kind + 1 < style_.props.size() && pick > style_.props[kind].weight)
                pick -= style_.props[kind++].weight;
            const PropKind& k = style_.props[kind];
            const float scale = rng_.range(k.minScale, k.maxScale);
            const float yaw = rng_.next() * 360;
            // Rejected only after its scale and yaw have been drawn, so changing a kind's
            // distances does not shift the random values of later candidates.
            if (fromEdge < k.nearest || fromEdge > k.farthest || nearGate(p)) continue;
            add(placed, p, kind, scale, yaw, chunk);
        }
        for (size_t li = 0; li < style_.landmarks.size(); ++li) {
            const PropKind& k = style_.landmarks[li];
            // One per 220 m of track times the weight, but never fewer than two: 1100 m at weight
            // 1 asks for 5.
            const int count = int(std::max(2.0f, path_.length() / 220 * k.weight));
            // i counts landmarks placed and tries counts attempts. The limit of 20 tries for each
            // one ends the loop on a winding track where few places fit, and then fewer are
            // placed.
            for (int i = 0, tries = 0; i < count && tries < count * 20; ++tries) {
                const float along = rng_.next() * path_.length();
                const float sideways = (rng_.next() < 0.5f ? -1 : 1) * rng_.range(k.nearest, k.farthest);
                const auto f = path_.frameAt(along);
                Vec3 flatRight = glm::normalize(Vec3(f.forward.z, 0, -f.forward.x));
                const Vec3 p = f.center + flatRight * sideways;
                float fromCentre = 0;
                path_.nearest(p, fromCentre);
                // The sideways distance holds for the chosen stretch alone, so this catches points
                // that land near another bend. A landmark meant to be 100 m away is refused within
                // 80 m.
                if (fromCentre < k.nearest * 0.8f) continue;
                // Landmark kinds are numbered on after the props, which is how the loop below
                // tells the two lists apart.
                add(placed, p, style_.props.size() + li, rng_.range(k.minScale, k.maxScale), rng_.next() * 360, chunk);
                ++i;
            }
        }
        // Each pair of square and kind becomes one instanced renderer, so many copies of a mesh
        // share one object.
        for (auto& [key, poses] : placed) {
            const size_t kind = key.second;
            const PropKind& k = kind < style_.props.size() ? style_.props[kind]
                                                           : style_.landmarks[kind - style_.props.size()];
            GameObject& g = Child(group, "Props");
            auto& r = g.addComponent<engine::MeshRenderer>(k.mesh, engine::Material::lit());
            r.setInstances(std::move(poses));
            // Landmarks and kinds that may stand further out than 130 m cast no shadows.
            r.setCastShadows(kind < style_.props.size() && k.farthest <= 130);
        }
    }

    // Compares horizontal distance alone, so a slope cannot make a prop seem further from the gate
    // than it is.
    bool nearGate(const Vec3& p) const {
        for (float d : {level_.startGate, level_.finishGate})
            if (glm::length(Vec3(p.x, 0, p.z) - Vec3(path_.pointAt(d, 0).x, 0, path_.pointAt(d, 0).z)) < half() + 3)
                return true;
        return false;
    }

    void add(std::map<std::pair<int, size_t>, std::vector<Mat4>>& placed, const Vec3& p, size_t kind, float scale,
             float yaw, float chunk) {
        Vec3 at(p.x, f_.extendedHeightAt(p.x, p.z), p.z);
        // Sunk 10 cm so that no edge of the base floats on sloping ground. The matrices multiply
        // so that scaling comes first, then the turn, then the move; another order would scale or
        // swing the position as well.
        Mat4 m = glm::translate(Mat4(1), at - Vec3(0, 0.1f, 0));
        m = glm::rotate(m, yaw * Mathf::Deg2Rad, Vec3(0, 1, 0));
        m = glm::scale(m, Vec3(scale));
        // Rounds down instead of towards zero, because landmarks can lie outside the grid: half a
        // square below the origin belongs to -1, not 0. Here the x cell is the multiplied one, so
        // this number is not interchangeable with ChunkKey.
        const int cell = int(std::floor((p.x - f_.origin.x) / chunk)) * 4096 +
                         int(std::floor((p.z - f_.origin.z) / chunk));
        placed[{cell, kind}].push_back(m);
    }

    // step() goes through these by adding one, so the order is a dependency list: TerrainChunks
    // needs the object made by Terrain, and DeckSpans needs the builders made by Deck.
    enum class Part {
        Terrain,
        TerrainChunks,
        Creeks,
        Deck,
        DeckSpans,
        DeckEnd,
        Ramps,
        Bridges,
        Obstacles,
        Pickups,
        Volumes,
        StartMarks,
        Guidance,
        Decoration,
        Done
    };

    const LevelData& level_;
    GameObject& root_;
    TrackPath path_;
    const EnvironmentStyle& style_;
    Scatter rng_;
    // Must stay declared after the level, path and style, since members are initialised in
    // declaration order and its constructor is handed those three.
    TerrainField f_;
    std::set<int> chunkDrawn_;  // the grid's chunks that were drawn, by ChunkKey
    // Where a part left off.
    Part part_ = Part::Terrain;
    StartMarks marks_;
    GameObject* ground_ = nullptr;
    int chunkX_ = 0, chunkZ_ = 0;
    GameObject* track_ = nullptr;
    // Exist only from deckBegin to deckEnd.
    std::unique_ptr<MeshBuilder> deckLook_, deckRidden_;
    float deckAt_ = 0;
};

}  // namespace

// Ten percent beyond the end of the fog, so 300 m of fog gives 330 m and things are fully fogged
// before they reach this distance.
float LevelGenerator::ViewDistance(int map) { return EnvironmentStyle::ForMap(map).fogEnd * 1.1f; }

StartMarks LevelGenerator::Generate(const LevelData& level, GameObject& root) {
    Builder builder(level, root);
    // A deadline that never comes lets the long parts finish in one call, so the loop runs once
    // per part.
    while (!builder.step(Clock::time_point::max())) {
    }
    return builder.marks();
}

// Owns what the builder merely refers to. The builder is declared last and so destroyed first,
// while the level it refers to is still held.
struct LevelGeneration::Work {
    std::shared_ptr<const LevelData> level;
    engine::Ref<GameObject> root;
    std::unique_ptr<Builder> builder;
};

LevelGeneration::LevelGeneration(std::shared_ptr<const LevelData> level, GameObject& root)
    : work_(std::make_unique<Work>()) {
    work_->level = std::move(level);
    work_->root = &root;
}

// Defaulted here, where Work is a complete type, because the unique_ptr needs its full definition
// to delete it.
LevelGeneration::~LevelGeneration() = default;

// Does a slice of the work and returns true when there is nothing more to do, which includes
// failure, so a caller has to check for failure separately.
bool LevelGeneration::Step(double budgetSeconds) {
    if (done_) return true;
    // The root may have been destroyed between two calls, for instance with its scene. Building
    // stops for good then, before the builder touches its reference to it.
    if (!work_->root || !work_->level) {
        done_ = true;
        failed_ = true;
        return true;
    }
    const Clock::time_point start = Clock::now();
    const Clock::time_point until = start + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(budgetSeconds));
    // With a budget of 4 ms, new parts begin during the first 2 ms, while a long part already
    // running may go on until the full 4.
    const Clock::time_point lastStart = start + (until - start) / 2;
    if (!work_->builder) {
        // The track's path and the ground's grid are worked out first, in one go.
        work_->builder = std::make_unique<Builder>(*work_->level, *work_->root);
        if (Clock::now() >= lastStart) return false;
    }
    // A new part is begun only in the first half of the budget: one part may take a few ms.
    do {
        // At least one step is attempted in a call that reaches this loop, however small the
        // budget.
        if (work_->builder->step(until)) {
            // Taken before the reset, because marks() returns a reference into the builder.
            marks_ = work_->builder->marks();
            work_->builder.reset();
            done_ = true;
            return true;
        }
    } while (Clock::now() < lastStart);
    return false;
}

}  // namespace game
