/*
 * Multiplies the system's count of physical pages by the page size, rounding down to whole
 * megabytes.
 */
#include "engine/platform/DeviceMemory.h"

#include <unistd.h>

namespace engine {

int64_t DeviceMemory::systemMemorySize() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    return int64_t(pages) * pageSize / (1024 * 1024);
}

}  // namespace engine
