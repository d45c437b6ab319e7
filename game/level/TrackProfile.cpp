#include "game/level/TrackProfile.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Mathf.h"

namespace game {

using engine::Mathf;
using engine::Vec3;

namespace {

constexpr float kRampCurve = 2;  // metres of a kicker's foot that curve up out of the deck

// A short kicker curves over its first half at most.
float CurveLength(const LevelRamp& ramp) { return std::min(kRampCurve, ramp.length * 0.5f); }

}  // namespace

namespace TrackProfile {
namespace {

// Where a rider off a kicker is down again: past the ditch it clears, if any.
float Landing(const LevelData& level, const LevelRamp& ramp) {
    float landing = ramp.at + ramp.length + 8;
    for (const LevelGap& g : level.gaps)
        if (Clears(ramp, g)) landing = g.at + g.length + 8;
    return landing;
}

// A lane steps aside, on its own side, around an obstacle in its way: from well before it, since a
// rider aims 10 m and more ahead and takes a while to come across, until the waypoint it aims at
// while passing is behind it too; but it is back on its line by the time it is drawn in toward a
// kicker ahead.
float AroundObstacles(const LevelData& level, float d, float lane, float side) {
    constexpr float kBefore = 32, kEase = 14, kAfter = 24, kAfterAtLeast = 12, kClearOfRamp = 30;
    const float edge = level.track.width * 0.5f - kLaneEdgeMargin;
    for (const LevelObstacle& o : level.obstacles) {
        if (d <= o.at - kBefore || d >= o.at + kAfter) continue;
        float after = kAfter;
        for (const LevelRamp& r : level.ramps)
            if (r.at > o.at) after = std::min(after, std::max(kAfterAtLeast, r.at - kClearOfRamp - o.at));
        const float w = std::min(Mathf::SmoothStep(0, 1, (d - (o.at - kBefore)) / kEase),
                                 Mathf::SmoothStep(0, 1, (o.at + after - d) / 8));
        if (w <= 0) continue;
        const float clear = ObstacleHalfWidth(o.kind) + kObstacleClearance;
        if (std::fabs(side - o.side) >= clear) continue;
        const float target = std::clamp(o.side + (lane >= o.side ? clear : -clear), -edge, edge);
        side += (target - side) * w;
    }
    return side;
}

}  // namespace
}  // namespace TrackProfile

float TrackProfile::DitchDepth(const LevelData& level, float d) {
    float depth = 0;
    for (const LevelGap& g : level.gaps) {
        if (d <= g.at || d >= g.at + g.length) continue;
        const float in = std::clamp((d - g.at) / 1.0f, 0.0f, 1.0f);
        const float out = std::clamp((g.at + g.length - d) * kDitchExitSlope / g.depth, 0.0f, 1.0f);
        depth = std::max(depth, g.depth * std::min(in, out));
    }
    return depth;
}

// A rider's own lane, drawn toward the middle of a ramp from well before it until it has landed,
// so that it takes the jump square. A rider drifts a metre or so wide in a bend, so it is drawn
// well inside a ramp's edges, and early enough to have settled on its line before the foot.
float TrackProfile::LaneAt(const LevelData& level, float d, float lane) {
    constexpr float kLaneRampMargin = 1.5f;
    constexpr float kLaneDrawIn = 30;
    float out = lane;
    for (const LevelRamp& r : level.ramps) {
        const float landing = Landing(level, r);
        const float w = std::min(Mathf::SmoothStep(0, 1, (d - (r.at - kLaneDrawIn)) / (kLaneDrawIn * 0.5f)),
                                 Mathf::SmoothStep(0, 1, (landing + 8 - d) / 8));
        if (w <= 0) continue;
        const float room = std::max(0.0f, r.width * 0.5f - kLaneRampMargin);
        const float target = r.side + std::clamp(lane - r.side, -room, room);
        out += (target - out) * w;
    }
    // Up a kicker and out to its take-off waypoint the rider keeps to the kicker: stepping aside
    // there for an obstacle past the landing would lead it toward the kicker's edge.
    for (const LevelRamp& r : level.ramps)
        if (d >= r.at && d <= r.at + r.length + kTakeOffReach + 2) return out;
    return AroundObstacles(level, d, lane, out);
}

bool TrackProfile::Clears(const LevelRamp& ramp, const LevelGap& gap) {
    const float lip = ramp.at + ramp.length;
    return gap.at >= lip - 0.01f && gap.at <= lip + 3;
}

float TrackProfile::ObstacleHalfWidth(ObstacleKind kind) { return kind == ObstacleKind::Low ? 0.8f : 0.6f; }

float TrackProfile::RampHeight(const LevelData& level, float d, float side) {
    for (const LevelRamp& r : level.ramps) {
        if (std::fabs(side - r.side) > r.width * 0.5f) continue;
        if (d >= r.at && d < r.at + r.length + BackRun(r)) return RampRise(r, d - r.at);
    }
    return 0;
}

float TrackProfile::BackRun(const LevelRamp& ramp) { return ramp.height * kBackRunPerRise; }

// The curve bends evenly (a parabola) over its metres; a rider at speed meets it over several
// physics steps, where a sharp foot jolts the front wheel up in one.
float TrackProfile::RampRise(const LevelRamp& ramp, float x) {
    const float curve = CurveLength(ramp);
    const float slope = LipSlope(ramp);
    if (x > ramp.length) return ramp.height * std::max(0.0f, 1 - (x - ramp.length) / BackRun(ramp));
    x = std::max(x, 0.0f);
    return x < curve ? slope * x * x / (2 * curve) : slope * (x - curve * 0.5f);
}

float TrackProfile::LipSlope(const LevelRamp& ramp) { return ramp.height / (ramp.length - CurveLength(ramp) * 0.5f); }

Vec3 TrackProfile::Surface(const LevelData& level, const TrackPath& path, float d, float side, float lift) {
    return path.pointAt(d, side, lift + RampHeight(level, d, side)) - Vec3(0, DitchDepth(level, d), 0);
}

}  // namespace game
