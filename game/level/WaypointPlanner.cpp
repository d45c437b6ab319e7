#include "game/level/WaypointPlanner.h"

#include <algorithm>
#include <cmath>

#include "game/level/TrackProfile.h"

namespace game {

using engine::Vec2;
using engine::Vec3;

void WaypointPlanner::Trail::put(float at, const Vec3& position) {
    points.push_back(position);
    last = position;
    lastAt = at;
}

std::vector<Vec3> WaypointPlanner::Plan(const LevelMark& start, float lane) const {
    const float end = std::min(path_.length() - 2, level_.finishGate + 34);
    Trail trail;
    trail.last = surface(start.at, start.side);
    trail.lastAt = start.at;
    auto place = [&](float d) { trail.put(d, surface(d, aimAt(d, lane), 0.3f)); };
    for (float d = start.at + 10; d <= end; d += 1) {
        const Vec3 at = surface(d, aimAt(d, lane), 0.3f);
        const float chord = glm::length(at - trail.last);
        if (const LevelRamp* ramp = rampStartingAt(d)) {
            d = takeOff(*ramp, lane, trail);
            continue;
        }
        if (skipped(d)) {
            // One just before a ditch, so the line over it starts straight.
            const Vec3 before = surface(d - 1, laneAt(d - 1, lane), 0.3f);
            if (!skipped(d - 1) && glm::length(before - trail.last) > 10.5f) place(d - 1);
            continue;
        }
        // Closer together in bends, so the straight line between two stays on the deck.
        const bool bend = chord > 10.5f && chordDeviation(trail.lastAt, d, lane, trail.last, at) > 0.9f;
        if (chord >= level_.waypointSpacing || bend) trail.put(d, at);
    }
    // The last one at the end of the run-out, so the riders cross every finish trigger.
    if (glm::length(surface(end, lane, 0.3f) - trail.last) > 10.5f) place(end);
    return std::move(trail.points);
}

Vec3 WaypointPlanner::surface(float d, float side, float lift) const {
    return TrackProfile::Surface(level_, path_, d, side, lift);
}

float WaypointPlanner::laneAt(float d, float lane) const { return TrackProfile::LaneAt(level_, d, lane); }

// Where to put a waypoint so that the rider rides its lane. A rider turns to face its waypoint
// and takes the next one 10 m short of it, so in a bend it cuts toward the inside by about
// (lookahead)^2 / (2 x radius); the waypoint is set out by as much.
float WaypointPlanner::aimAt(float d, float lane) const {
    const float lookahead = 10 + level_.waypointSpacing * 0.5f;
    const Vec3 before = path_.frameAt(d - kBendSpan).forward, after = path_.frameAt(d + kBendSpan).forward;
    const float turn = glm::dot(after - before, path_.frameAt(d).right) / (2 * kBendSpan);
    const float edge = level_.track.width * 0.5f - 0.6f;
    const float side = laneAt(d, lane);
    float aim = std::clamp(side - turn * lookahead * lookahead * 0.5f, -edge, edge);
    // Never set out over an obstacle, though: the waypoint itself stays clear of it.
    for (const LevelObstacle& o : level_.obstacles) {
        const float clear = TrackProfile::ObstacleHalfWidth(o.kind) + kWaypointObstacleClearance;
        if (std::fabs(o.at - d) < kWaypointObstacleReach && std::fabs(aim - o.side) < clear)
            aim = o.side + (side >= o.side ? clear : -clear);
    }
    return aim;
}

// How far the lane strays, seen from above, from the straight line between two of its points.
float WaypointPlanner::chordDeviation(float from, float to, float lane, const Vec3& a, const Vec3& b) const {
    const Vec2 a2(a.x, a.z), ab = Vec2(b.x, b.z) - a2;
    const float len = glm::length(ab);
    if (len < 1e-3f) return 0;
    float worst = 0;
    for (float d = from + 1; d < to; d += 1) {
        const Vec3 q = path_.pointAt(d, laneAt(d, lane));
        const Vec2 aq = Vec2(q.x, q.z) - a2;
        worst = std::max(worst, std::fabs(ab.x * aq.y - ab.y * aq.x) / len);
    }
    return worst;
}

// No waypoint in a ditch, where it would hang in the air above the floor.
bool WaypointPlanner::skipped(float d) const {
    for (const LevelGap& g : level_.gaps)
        if (d > g.at - 2 && d < g.at + g.length + 2) return true;
    return false;
}

// A rider turns to face its waypoint, slope and all, so a kicker needs two: one just above the
// deck, passed (within 10 m) a couple of metres before the foot, and one beyond the lip, above
// the kicker's rising line but at half its climb. The rider turns nose up toward that one while
// still on the flat, so its front wheel comes down onto the kicker instead of striking it, and
// faces it all the way up. Half the climb keeps it low enough for a rider that comes off the
// lip slowly and lands short to still pass it. The next one is down on the landing. Returns
// the distance along the track to go on from.
float WaypointPlanner::takeOff(const LevelRamp& ramp, float lane, Trail& trail) const {
    const float lip = ramp.at + ramp.length;
    const float passAt = ramp.at + kPassReach;
    // Level with the deck, ditch or not, so the approach stays level. Left out when the last
    // waypoint is too close; the rider then faces the take-off one a little earlier.
    const Vec3 pass = path_.pointAt(passAt, laneAt(passAt, lane), 0.3f);
    if (glm::length(pass - trail.last) > 10.5f) trail.put(passAt, pass);
    const float side = laneAt(lip, lane);
    const Vec3 top = surface(lip - 0.01f, side);
    // The straight upper half of the kicker, on the track's own slope.
    const Vec3 line = glm::normalize(top - surface(ramp.at + ramp.length * 0.5f, side));
    // Out along the line as seen from the side, but over the rider's lane as seen from above,
    // so a bend in the track does not carry it off the deck.
    const float flat = std::sqrt(1 - line.y * line.y);
    auto outAlong = [&](float reach) {
        Vec3 p = path_.pointAt(lip + reach * flat, laneAt(lip + reach * flat, lane));
        p.y = top.y + line.y * reach * kTakeOffRise + 0.3f;
        return p;
    };
    float reach = TrackProfile::kTakeOffReach;
    while (glm::length(outAlong(reach) - trail.last) < 11.0f) reach += 1;
    trail.put(lip, outAlong(reach));
    return lip + reach * flat;
}

// The ramp whose foot lies within the metre from `d`.
const LevelRamp* WaypointPlanner::rampStartingAt(float d) const {
    for (const LevelRamp& r : level_.ramps)
        if (r.at >= d && r.at < d + 1) return &r;
    return nullptr;
}

}  // namespace game
