// Feeds arbitrary text to the bicycle reader: it must refuse or accept, never crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/core/Debug.h"
#include "game/content/BicycleTemplateReader.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Debug::setEcho(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    game::ContentError error;
    const auto bicycle = game::BicycleTemplateReader::Parse(text, "fuzz.json", error);
    if (!bicycle && error.problem.empty()) __builtin_trap();
    return 0;
}
