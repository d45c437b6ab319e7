#pragma once
// The start-up choice of quality by the machine's memory: low, medium or high class, each with its
// stored quality, engine quality level and particle switch. It lives for the whole program run
// (it survives scene loads) and chooses once, when it starts. A quality the player chose in the
// settings panel is kept: the check then only says what it found.
#include <cstdint>
#include <functional>

#include "engine/core/Component.h"

namespace game {

class RAMCheck : public engine::Component {
public:
    int lowSpecThreshold = 4;     // gigabytes
    int mediumSpecThreshold = 6;  // gigabytes
    bool isVerylow = false;

    // The machine's memory in megabytes; tests stand in their own. Empty reads the system's.
    static inline std::function<int64_t()> memorySource;

    // The check of this run, made on first use and kept across scene loads.
    static RAMCheck& Ensure();

    void awake() override;
    void start() override;
    // In the race scene: switches the dust and trail particles of the three race bicycles.
    void CheckParticles(bool isOn);

private:
    static int64_t MemoryMegabytes();
};

}  // namespace game
