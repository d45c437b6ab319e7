#pragma once
// The shape of a track as its recipe describes it, in metres along and across: how deep the
// ditches drop the deck, how the kickers rise, where the computer riders' lanes run and how wide
// the obstacles are. Plain queries of the level data, shared by the level's builder, its checks
// and the riders' guidance.
#include "engine/core/Math.h"
#include "game/level/LevelData.h"
#include "game/level/TrackPath.h"

namespace game {

namespace TrackProfile {

// How far a ditch has dropped the deck below the track's height at a distance along it.
float DitchDepth(const LevelData& level, float distance);
// The side a computer rider keeps at a distance along the track, on the lane `lane`: drawn in
// toward the ramps and out around the obstacles.
float LaneAt(const LevelData& level, float distance, float lane);
// Half the width of an obstacle across the track.
float ObstacleHalfWidth(ObstacleKind kind);
// Metres between an obstacle's end and the middle of a lane that passes it.
inline constexpr float kObstacleClearance = 1.9f;
// A lane keeps this far inside the deck's edges.
inline constexpr float kLaneEdgeMargin = 1.0f;
// How far out along a ramp's rising line its take-off waypoint lies, at least: just under the
// 10 m within which a rider passes it, so that it is passed as the rider leaves the lip.
inline constexpr float kTakeOffReach = 9.5f;
// Whether a kicker is the one a ditch is jumped from: the ditch starts within 3 m of its lip.
bool Clears(const LevelRamp& ramp, const LevelGap& gap);
// Height of the ramps above the deck at a point of the track.
float RampHeight(const LevelData& level, float distance, float side);
// A kicker's height `x` metres past its foot: a short curve out of the deck, so a wheel rolls
// onto it instead of striking an edge, then straight up to the lip, then down its back.
float RampRise(const LevelRamp& ramp, float x);
// Rise per metre of the slope out of a ditch: gentle enough to ride up from a standstill.
inline constexpr float kDitchExitSlope = 0.25f;
// Metres past a kicker's lip over which its back slopes down to the deck.
float BackRun(const LevelRamp& ramp);
inline constexpr float kBackRunPerRise = 1.2f;
// The slope of a kicker's straight part, which is the line a rider leaves its lip on.
float LipSlope(const LevelRamp& ramp);
// A point on the ridden surface, ditches and ramps included, `lift` metres above it.
engine::Vec3 Surface(const LevelData& level, const TrackPath& path, float distance, float side, float lift = 0);

}  // namespace TrackProfile

}  // namespace game
