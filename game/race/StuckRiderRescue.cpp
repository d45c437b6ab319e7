#include "game/race/StuckRiderRescue.h"

#include "game/level/TrackProfile.h"

namespace game {

namespace {

constexpr float kBelowDeck = 3;      // metres under the deck that count as fallen
constexpr float kBesideDeck = 6;     // metres beyond the deck's edge that count as fallen
constexpr float kCapsizedUp = 0.3f;  // the frame's up axis this close to level lies on its side
constexpr double kLyingFor = 2;      // seconds on its side before it is put back
constexpr float kWaypointAhead = 2;  // metres past where it was put that its next waypoint lies

}  // namespace

float StuckRiderRescue::DeckAt(const LevelData& level, const TrackPath& path, float along) {
    return path.pointAt(along, 0).y - TrackProfile::DitchDepth(level, along);
}

std::optional<StuckRiderRescue::PutBack> StuckRiderRescue::check(double now) {
    // Put back by something else (a crash, the R key): the watch starts again from there.
    if (bike_.respawnCount != seenRespawns_) RestartWatch(now);
    const engine::Vec3 p = bike_.transform().position();
    float across = 0;
    const float along = path_.nearest(p, across);
    lastAlong_ = along;
    if (along > bestAlong_ + 1) {
        bestAlong_ = along;
        lastHeadway_ = now;
    }
    const bool fallen = p.y < DeckAt(level_, path_, along) - kBelowDeck ||
                        across > level_.track.width * 0.5f + kBesideDeck;
    const bool capsized = bike_.transform().up().y < kCapsizedUp;
    if (!capsized) uprightSince_ = now;
    const char* why = fallen                              ? "fell off"
                      : now - uprightSince_ > kLyingFor   ? "lay on its side"
                      : now - lastHeadway_ > noHeadwayFor ? "made no headway"
                                                          : nullptr;
    if (!why) return std::nullopt;
    putBack(now, why);
    return PutBack{why, along};
}

void StuckRiderRescue::putBack(double now, const char* why) {
    bike_.RespawnCycle(why);
    RestartWatch(now);
    // Nothing in a race rewinds a computer rider's path, so it takes up the path again at the
    // first waypoint ahead of where it was put.
    float unused = 0;
    for (size_t i = 0; i < bike_.waypoint.size(); ++i) {
        const auto& waypoint = bike_.waypoint[i];
        if (waypoint && path_.nearest(waypoint->position(), unused) > bestAlong_ + kWaypointAhead) {
            bike_.waypointindex = int(i);
            break;
        }
    }
}

void StuckRiderRescue::RestartWatch(double now) {
    seenRespawns_ = bike_.respawnCount;
    lastHeadway_ = uprightSince_ = now;
    float unused = 0;
    bestAlong_ = path_.nearest(bike_.transform().position(), unused);
}

}  // namespace game
