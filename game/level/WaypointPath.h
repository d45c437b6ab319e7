#pragma once
// An ordered path of waypoint objects laid along a track. A computer rider takes the list and
// rides from one waypoint to the next; the path is enabled when it is handed out.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

class WaypointPath : public engine::Component {
public:
    // In riding order; the children of the path object.
    std::vector<engine::Ref<engine::GameObject>> waypoints;

    // The positions of the live waypoints, in order.
    std::vector<engine::Vec3> positions() const;
};

}  // namespace game
