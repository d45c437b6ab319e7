// Feeds arbitrary text to the level reader: it must refuse or accept, never crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Debug.h"
#include "game/level/LevelReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    game::ContentError error;
    const auto level = game::LevelReader::Parse(text, "fuzz.json", error);
    // A refusal always says what is wrong.
    if (!level && error.problem.empty()) __builtin_trap();
    return 0;
}
