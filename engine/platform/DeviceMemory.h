#pragma once
// How much memory the machine has.
#include <cstdint>

namespace engine {

class DeviceMemory {
public:
    // Physical memory in megabytes (0 when the system does not say).
    static int64_t systemMemorySize();
};

}  // namespace engine
