/*
 * Picks the address for the connectivity test from the settings file or the build, then probes it
 * over HTTP; an empty result from the probe counts as reachable.
 */
#include "game/race/TestConnection.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/platform/DataFolder.h"
#include "engine/platform/HttpProbe.h"

#ifndef BIKESTUNT_CONNECTION_CHECK_ADDRESS
#define BIKESTUNT_CONNECTION_CHECK_ADDRESS ""
#endif

namespace game {

std::string TestConnection::BuildAddress() { return BIKESTUNT_CONNECTION_CHECK_ADDRESS; }

// A settings file that is missing, unreadable or without the key leaves the build's address.
std::string TestConnection::ConfiguredAddress() {
    const std::string folder = engine::DataFolder::persistentDataPath();
    if (!folder.empty()) {
        std::ifstream in(folder + "/" + kSettingsFile);
        // The `false` turns exceptions off: a missing or malformed file gives a discarded value,
        // which the next test rejects, so control falls through to the build's address.
        const nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
        if (!settings.is_discarded() && settings.is_object() && settings.contains(kAddressKey) &&
            settings[kAddressKey].is_string())
            return settings[kAddressKey].get<std::string>();
    }
    return BuildAddress();
}

bool TestConnection::Reachable(const std::string& address, double timeoutSeconds) {
    return engine::HttpProbe::Read(address, timeoutSeconds).empty();
}

}  // namespace game
