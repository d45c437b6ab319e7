#pragma once
// The ground around a track as a height grid: every vertex knows its nearest point of the track
// and how far it lies from the centre line, and its height follows the track near it (cut down
// round the ditches and into a ravine under the bridges) and the environment's hills away from it.
// The level's builder draws the terrain and places its collider and props from it.
#include <vector>

#include "engine/core/Math.h"
#include "game/level/EnvironmentStyle.h"
#include "game/level/LevelData.h"
#include "game/level/TrackPath.h"

namespace game {

class TerrainField {
public:
    static constexpr float kCell = 5;         // grid spacing, metres
    static constexpr float kMargin = 115;     // ground beyond the track's extent
    static constexpr float kRavineDepth = 5;  // below the deck, under a bridge

    TerrainField(const LevelData& level, const TrackPath& path, const EnvironmentStyle& style);

    int countX = 0, countZ = 0;
    engine::Vec3 origin{0};
    std::vector<int> nearest;     // track sample index
    std::vector<float> distance;  // horizontal metres from the centre line
    std::vector<float> height;    // ground height

    size_t index(int x, int z) const { return size_t(z) * size_t(countX) + size_t(x); }
    engine::Vec3 vertex(int x, int z) const { return origin + engine::Vec3(float(x) * kCell, 0, float(z) * kCell); }
    // Bilinear, clamped to the grid.
    float heightAt(float wx, float wz) const { return sample(height, wx, wz); }
    float distanceAt(float wx, float wz) const { return sample(distance, wx, wz); }
    // The ground on beyond the grid, as far as the eye goes: the grid's edge carried outward and
    // turning, within about a hundred metres, into the environment's own hills and ridges. The
    // grid's height inside it.
    float extendedHeightAt(float wx, float wz) const;
    float minX() const { return origin.x; }
    float minZ() const { return origin.z; }
    float maxX() const { return origin.x + float(countX - 1) * kCell; }
    float maxZ() const { return origin.z + float(countZ - 1) * kCell; }

    // The ground is cut wider and deeper than a ditch itself, so that between the terrain's
    // samples it never rises through the ditch's floor: the depth of the cut at a distance along.
    static float DitchAround(const LevelData& level, float distance);

private:
    float sample(const std::vector<float>& grid, float wx, float wz) const;
    void findNearest();
    void raise();
    static void Blur(std::vector<float>& grid, int countX, int countZ, int radius);
    float half() const { return level_.track.width * 0.5f; }
    float ravine(float d, float fromCentre) const;
    float baseAt(int sample, float fromCentre) const;
    float groundAt(const engine::Vec3& v, int sample, float fromCentre, float base, float smooth) const;
    // The environment's hills alone, away from any track.
    float openGround(float wx, float wz) const;

    const LevelData& level_;
    const TrackPath& path_;
    const EnvironmentStyle& style_;
};

}  // namespace game
