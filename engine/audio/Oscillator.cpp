/*
 * Fills one sine cycle plus a closing entry, so interpolating from the last slot stays in bounds.
 */
#include "engine/audio/Oscillator.h"

namespace engine::detail {

std::array<float, kSineTableSize + 1> makeSineTable() {
    std::array<float, kSineTableSize + 1> t{};
    for (int i = 0; i <= kSineTableSize; ++i) t[size_t(i)] = float(std::sin(2 * 3.14159265358979 * i / kSineTableSize));
    return t;
}

}  // namespace engine::detail
