/*
 * Builds the height grid in the constructor and answers height queries from it afterwards.
 * findNearest must run before raise: it sizes the grid and gives each vertex its track sample and
 * distance, from which raise works out the heights through baseAt, Blur and groundAt. Inside the
 * grid, queries interpolate between vertices; beyond it, extendedHeightAt carries on with the same
 * noise that shaped the hills. Level, path and style are kept as references and must outlive the
 * field.
 */
#include "game/level/TerrainField.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/Mathf.h"
#include "game/level/TrackProfile.h"

namespace game {

using engine::Mathf;
using engine::Vec3;

TerrainField::TerrainField(const LevelData& level, const TrackPath& path, const EnvironmentStyle& style)
    : level_(level), path_(path), style_(style) {
    findNearest();
    raise();
}

float TerrainField::sample(const std::vector<float>& grid, float wx, float wz) const {
    // Held just short of the last vertex so that x + 1 stays inside the grid: with 10 columns fx
    // ends at 8.999, which reads columns 8 and 9.
    const float fx = std::clamp((wx - origin.x) / kCell, 0.0f, float(countX - 1) - 0.001f);
    const float fz = std::clamp((wz - origin.z) / kCell, 0.0f, float(countZ - 1) - 0.001f);
    const int x = int(fx), z = int(fz);
    const float tx = fx - float(x), tz = fz - float(z);
    const float a = grid[index(x, z)], b = grid[index(x + 1, z)], c = grid[index(x, z + 1)],
                d = grid[index(x + 1, z + 1)];
    return (a * (1 - tx) + b * tx) * (1 - tz) + (c * (1 - tx) + d * tx) * tz;
}

// Scales and offsets of the noise must match those in groundAt, or the hills beyond the grid would
// not continue those inside. The ridges stand at full strength here, as they do in groundAt from
// 210 m off the track.
float TerrainField::openGround(float wx, float wz) const {
    const float n1 = Mathf::PerlinNoise(wx * style_.hillScale + 3.1f, wz * style_.hillScale + 7.7f) - 0.35f;
    const float n2 = Mathf::PerlinNoise(wx * style_.hillScale * 4 + 1.3f, wz * style_.hillScale * 4 + 5.9f) - 0.5f;
    const float n3 = Mathf::PerlinNoise(wx * 0.004f + 9.4f, wz * 0.004f + 2.2f);
    return n1 * style_.hillHeight + n2 * style_.hillHeight * 0.25f + style_.ridgeHeight * n3;
}

float TerrainField::extendedHeightAt(float wx, float wz) const {
    const float cx = std::clamp(wx, minX(), maxX()), cz = std::clamp(wz, minZ(), maxZ());
    const float edge = heightAt(cx, cz);
    const float outside = std::hypot(wx - cx, wz - cz);
    if (outside <= 0) return edge;
    const float turn = Mathf::SmoothStep(0, 1, outside / 120);
    // Only the change in open ground since the edge point is added, so the height is continuous at
    // the border, where that change is zero. It counts in full from 120 m out.
    return edge + (openGround(wx, wz) - openGround(cx, cz)) * turn;
}

float TerrainField::DitchAround(const LevelData& level, float d) {
    if (level.gaps.empty()) return 0;
    float deepest = 0;
    // Probes 7 m either way in steps of a metre, so a ditch from 100 to 110 m cuts the ground
    // between 93 and 117 m.
    for (float k = -7; k <= 7; k += 1) deepest = std::max(deepest, TrackProfile::DitchDepth(level, d + k));
    return deepest > 0 ? deepest + 0.4f : 0;
}

float TerrainField::ravine(float d, float fromCentre) const {
    float depth = 0;
    for (const LevelBridge& b : level_.bridges) {
        // Eases in over 5 m, starting a metre inside each end: a bridge from 100 to 120 m has its
        // full ravine between 106 and 114 m. One shorter than 12 m never reaches full depth.
        const float along = std::min(Mathf::SmoothStep(0, 1, (d - b.at - 1) / 5),
                                     Mathf::SmoothStep(0, 1, (b.at + b.length - 1 - d) / 5));
        // Full depth to 8 m beyond the deck's edge, gone at 22 m.
        const float across = 1 - Mathf::SmoothStep(0, 1, (fromCentre - half() - 8) / 14);
        depth = std::max(depth, kRavineDepth * along * across);
    }
    return depth;
}

// The nearest track sample of every vertex, found by stamping the track onto the grid and then
// sweeping the grid twice so every vertex inherits its neighbours' best candidate.
void TerrainField::findNearest() {
    Vec3 lo(1e9f), hi(-1e9f);
    for (const auto& f : path_.frames()) {
        lo = glm::min(lo, f.center);
        hi = glm::max(hi, f.center);
    }
    // Snapped down to a whole multiple of the cell: a track starting at x = 12 gives -103, hence
    // -105.
    origin = Vec3(std::floor((lo.x - kMargin) / kCell) * kCell, 0, std::floor((lo.z - kMargin) / kCell) * kCell);
    // One extra vertex makes up for the truncation and one for the fence post. From -105 to 227
    // there are 66.4 cells, so 68 vertices, the last at 230.
    countX = int((hi.x + kMargin - origin.x) / kCell) + 2;
    countZ = int((hi.z + kMargin - origin.z) / kCell) + 2;
    const size_t n = size_t(countX) * size_t(countZ);
    nearest.assign(n, -1);
    distance.assign(n, 1e9f);
    const auto& frames = path_.frames();
    auto consider = [&](int x, int z, int sample) {
        const Vec3 v = vertex(x, z);
        const float d = std::hypot(v.x - frames[size_t(sample)].center.x, v.z - frames[size_t(sample)].center.z);
        const size_t i = index(x, z);
        if (d < distance[i]) {
            distance[i] = d;
            nearest[i] = sample;
        }
    };
    // Comes to 4 cells, so each stamp covers 9 by 9 vertices. Every second sample is enough here,
    // as the sweeps below try the skipped ones.
    const int reach = int(24 / kCell);
    for (size_t s = 0; s < frames.size(); s += 2) {
        const int cx = int((frames[s].center.x - origin.x) / kCell), cz = int((frames[s].center.z - origin.z) / kCell);
        for (int z = std::max(0, cz - reach); z <= std::min(countZ - 1, cz + reach); ++z)
            for (int x = std::max(0, cx - reach); x <= std::min(countX - 1, cx + reach); ++x) consider(x, z, int(s));
    }
    // Refine near the track with every sample, then carry candidates outward.
    for (int pass = 0; pass < 2; ++pass) {
        const bool forward = pass == 0;
        for (int zi = 0; zi < countZ; ++zi)
            for (int xi = 0; xi < countX; ++xi) {
                // The second pass runs from the opposite corner. In either direction the four
                // neighbours looked at have already been visited in the same pass, so a candidate
                // can travel across the whole grid in one sweep.
                const int x = forward ? xi : countX - 1 - xi, z = forward ? zi : countZ - 1 - zi;
                const int dz = forward ? -1 : 1, dx = forward ? -1 : 1;
                for (const auto& [nx, nz] : {std::pair{x + dx, z}, std::pair{x, z + dz}, std::pair{x + dx, z + dz},
                                             std::pair{x - dx, z + dz}}) {
                    if (nx < 0 || nz < 0 || nx >= countX || nz >= countZ) continue;
                    const int candidate = nearest[index(nx, nz)];
                    // Still -1: no candidate has reached this neighbour yet.
                    if (candidate < 0) continue;
                    // The nearest sample shifts along the track from one vertex to the next, so
                    // the neighbour's answer is tried with two samples either side.
                    for (int s = std::max(0, candidate - 2); s <= std::min(int(frames.size()) - 1, candidate + 2); ++s)
                        consider(x, z, s);
                }
            }
    }
}

void TerrainField::raise() {
    const size_t n = nearest.size();
    // The track's height under every vertex, and a smoothed copy for the ground far from it,
    // so two stretches of different height meet in a slope instead of a step.
    std::vector<float> base(n), smooth;
    for (size_t i = 0; i < n; ++i) base[i] = baseAt(nearest[i], distance[i]);
    smooth = base;
    // Six vertices are 30 m each way; repeating the box average rounds off its hard edges.
    for (int pass = 0; pass < 3; ++pass) Blur(smooth, countX, countZ, 6);
    height.resize(n);
    for (int z = 0; z < countZ; ++z)
        for (int x = 0; x < countX; ++x) {
            const size_t i = index(x, z);
            height[i] = groundAt(vertex(x, z), nearest[i], distance[i], base[i], smooth[i]);
        }
}

// A box average along rows, then along columns. A running sum makes the cost independent of the
// radius, and dividing by the number of cells actually in the window keeps the borders from
// sinking: with radius 6 the first cell averages 7 values, one well inside 13.
void TerrainField::Blur(std::vector<float>& grid, int countX, int countZ, int radius) {
    std::vector<float> out(grid.size());
    auto run = [&](bool alongX) {
        const int lines = alongX ? countZ : countX, length = alongX ? countX : countZ;
        for (int line = 0; line < lines; ++line) {
            auto at = [&](int i) -> float& {
                return alongX ? grid[size_t(line) * size_t(countX) + size_t(i)]
                              : grid[size_t(i) * size_t(countX) + size_t(line)];
            };
            auto put = [&](int i) -> float& {
                return alongX ? out[size_t(line) * size_t(countX) + size_t(i)]
                              : out[size_t(i) * size_t(countX) + size_t(line)];
            };
            float sum = 0;
            int count = 0;
            // Loads the cells before index `radius`; the loop below adds the one at i + radius
            // before it writes.
            for (int i = 0; i < std::min(radius, length); ++i) sum += at(i), ++count;
            for (int i = 0; i < length; ++i) {
                if (i + radius < length) sum += at(i + radius), ++count;
                if (i - radius - 1 >= 0) sum -= at(i - radius - 1), --count;
                put(i) = sum / float(count);
            }
        }
        // The result becomes the input of the next run, which overwrites all of the old grid left
        // in `out`.
        grid.swap(out);
    };
    run(true);
    run(false);
}

float TerrainField::baseAt(int sample, float fromCentre) const {
    const auto& f = path_.frames()[size_t(std::max(sample, 0))];
    const float d = float(sample) * TrackPath::kStep;
    // Banking lowers one edge of the deck, and the ground must stay under that edge too: a 10 m
    // deck tilted 30 degrees drops 2.5 m, so the ground lies 2.8 m below the centre.
    const float bankDrop = std::fabs(std::sin(f.bank * Mathf::Deg2Rad)) * half();
    return f.center.y - 0.3f - bankDrop - (fromCentre < half() + 8 ? DitchAround(level_, d) : 0);
}

float TerrainField::groundAt(const Vec3& v, int sample, float fromCentre, float base, float smooth) const {
    const float d = float(std::max(sample, 0)) * TrackPath::kStep;
    const float n1 = Mathf::PerlinNoise(v.x * style_.hillScale + 3.1f, v.z * style_.hillScale + 7.7f) - 0.35f;
    const float n2 = Mathf::PerlinNoise(v.x * style_.hillScale * 4 + 1.3f, v.z * style_.hillScale * 4 + 5.9f) - 0.5f;
    const float n3 = Mathf::PerlinNoise(v.x * 0.004f + 9.4f, v.z * 0.004f + 2.2f);
    // Ridges fade in between 50 and 210 m from the centre line, which keeps them from towering
    // over the track.
    const float hills = n1 * style_.hillHeight + n2 * style_.hillHeight * 0.25f +
                        style_.ridgeHeight * n3 * Mathf::SmoothStep(0, 1, (fromCentre - 50) / 160);
    // Hills start 1.5 m beyond the deck's edge and count in full 22 m further out.
    const float blend = Mathf::SmoothStep(0, 1, (fromCentre - half() - 1.5f) / 22);
    // Near the deck the exact track height holds; from 4 to 34 m beyond its edge the blurred one
    // takes over.
    const float under = base + (smooth - base) * Mathf::SmoothStep(0, 1, (fromCentre - half() - 4) / 30);
    // Hollows are limited to a metre. The ravine is subtracted outside the blend, which is zero
    // under the deck, where the cut is needed most.
    return under + std::max(hills, -1.0f) * blend - ravine(d, fromCentre);
}

}  // namespace game
