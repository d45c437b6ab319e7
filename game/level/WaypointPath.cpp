/*
 * Reads the live waypoints' positions at the time of the call, leaving out emptied references.
 */
#include "game/level/WaypointPath.h"

namespace game {

std::vector<engine::Vec3> WaypointPath::positions() const {
    std::vector<engine::Vec3> out;
    out.reserve(waypoints.size());
    for (const auto& w : waypoints)
        if (w) out.push_back(w->transform().position());
    return out;
}

}  // namespace game
