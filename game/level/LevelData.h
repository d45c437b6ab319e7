#pragma once
// One mission's track recipe as the designer wrote it in content/levels/. Everything on the track
// is placed by its distance along the track (`at`, metres from the first point) and its offset
// across it (`side`, metres right of the centre line), so a feature always sits on the track.
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace game {

// A kicker on the deck: it rises from 0 at `at` to `height` at `at + length`.
struct LevelRamp {
    float at = 0;
    float length = 6;
    float height = 1.5f;
    float width = 4;
    float side = 0;
};

// A ditch across the track, jumped from the ramp that ends where it begins.
struct LevelGap {
    float at = 0;
    float length = 6;
    float depth = 2;
};

// A wooden deck over a creek or ravine.
struct LevelBridge {
    float at = 0;
    float length = 20;
};

enum class ObstacleKind { Low, Block };

struct LevelObstacle {
    float at = 0;
    float side = 0;
    ObstacleKind kind = ObstacleKind::Block;
};

// A line of coins, or an arc over a jump when `arc` (its peak above the deck) is above zero.
struct LevelCoinRow {
    float at = 0;
    float length = 10;
    float side = 0;
    int count = 5;
    float arc = 0;
};

struct LevelGem {
    float at = 0;
    float side = 0;
    float height = 1;
};

struct LevelBooster {
    float at = 0;
    float side = 0;
};

struct LevelMark {
    float at = 0;
    float side = 0;
};

struct LevelTrack {
    float width = 8;
    std::vector<engine::Vec3> points;   // control points (x, height, z)
    std::vector<engine::Vec2> banking;  // (distance, degrees), blended between keys
};

struct LevelData {
    std::string file;  // where it was read from, for messages
    std::string name;
    int map = 0;
    int mission = 0;
    LevelTrack track;
    std::vector<LevelRamp> ramps;
    std::vector<LevelGap> gaps;
    std::vector<LevelBridge> bridges;
    std::vector<LevelObstacle> obstacles;
    std::vector<LevelCoinRow> coins;
    std::vector<LevelGem> gems;
    std::vector<LevelBooster> boosters;
    std::vector<float> respawns;
    LevelMark playerStart, ai1Start, ai2Start;
    float startGate = 20;
    float finishGate = 300;
    float waypointSpacing = 15;
    std::vector<float> waypointLanes{-1.5f, 1.5f};  // Waypoint1_, Waypoint2_
    float progressSpacing = 25;
    float decorationDensity = 1;
    unsigned decorationSeed = 1;
};

}  // namespace game
