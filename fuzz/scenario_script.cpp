// Feeds arbitrary text to the scenario script parser: a script is accepted or refused with a line
// number, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/ScenarioScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ui::ScenarioParseError error{0, {}};
    const auto script = engine::ui::ScenarioParser().parse(text, "fuzz.txt", error);
    if (!script && (error.line < 0 || error.message.empty())) __builtin_trap();
    if (script)
        for (const engine::ui::ScenarioLine& line : script->lines)
            if (line.number < 1 || line.command.empty()) __builtin_trap();
    return 0;
}
