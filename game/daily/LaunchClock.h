#pragma once
// The local clock as the day tracker reads it. Within one run of the program it never gets ahead
// of the time that really passed since its last reading, so a player who sets the clock forward
// and back while the game runs gains no days; it follows a clock set back at once.
#include <cstdint>
#include <functional>

namespace game {

class LaunchClock {
public:
    // Local ticks, held back to the last reading plus the real time since.
    static int64_t Now();
    // Forgets the readings, as at the start of a run.
    static void Reset();
    // Replaces the steady clock, in ticks (tests); an empty function restores the real one.
    static void setSteadySource(std::function<int64_t()> source);
};

}  // namespace game
