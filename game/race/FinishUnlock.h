#pragma once
// What a win opens: the map's next mission, or after a map's last mission the next map with its
// first mission, which becomes the current map. The desert is the last map: winning its last
// mission opens nothing further and leaves the desert current.
#include <optional>

namespace game {

class FinishUnlock {
public:
    struct Unlocked {
        int map = 0;
        int mission = 0;
        bool newMap = false;
        bool operator==(const Unlocked&) const = default;
    };

    // Unlocks after a win of the current mission of the current map; what it opened, if anything.
    static std::optional<Unlocked> AfterWin();
    // The mission a win of (map, mission) leads to, without touching the save.
    static std::optional<Unlocked> Next(int map, int mission);
};

}  // namespace game
