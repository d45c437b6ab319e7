#pragma once
// The race's connectivity test: a plain read of the configured address. The address comes from
// "connectionCheckAddress" in the data folder's "settings.json", else from the build; empty
// means no test is made.
#include <string>

namespace game {

class TestConnection {
public:
    static constexpr const char* kSettingsFile = "settings.json";
    static constexpr const char* kAddressKey = "connectionCheckAddress";

    static std::string ConfiguredAddress();
    static std::string BuildAddress();
    // The address answered within the timeout (at most 3 s).
    static bool Reachable(const std::string& address, double timeoutSeconds = 3);
};

}  // namespace game
