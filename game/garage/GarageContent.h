#pragma once
// What the garage, the rider panel and the upgrade panel read from content/garage/garage.json: the
// type headers and the upgrades' price lists. A faulty file is refused with a message naming the
// file, the field and the problem, and the built-in values stand in.
#include <filesystem>
#include <string>
#include <vector>

#include "game/content/ContentError.h"

namespace game {

struct GarageContent {
    static constexpr const char* kFileName = "garage.json";
    static constexpr int kBicycleTypes = 4;
    static constexpr int kRiderTypes = 3;

    std::vector<std::string> bicycleTypes;
    std::vector<std::string> riderTypes;
    // Coin price of the next level by the current level; the length n makes n - 1 the top level.
    std::vector<int> speedPrices, jumpPrices, coinPrices;

    static GarageContent BuiltIn();
    // Parses the file's text; false, with `error`, when anything is wrong (then `out` is untouched).
    static bool Parse(const std::string& text, const std::string& fileName, GarageContent& out, ContentError& error);
    // Reads `contentFolder`/garage/garage.json; on a fault logs the message and returns the built-in values.
    static GarageContent Load(const std::filesystem::path& contentFolder);
};

}  // namespace game
