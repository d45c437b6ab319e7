#pragma once
// Per item, how many rewarded adverts the player has watched toward unlocking it, and how many
// are required.
#include <map>
#include <string>
#include <vector>

namespace game {

class RewardedAdPreferences {
public:
    // Required adverts by item type ("Bmx" bicycles, "Character" riders), indexed by item number.
    static std::map<std::string, std::vector<int>> defaultWatchedAdsCounts;

    static int GetWatchedAdsCount(const std::string& itemType, int itemIndex);
    static void SetWatchedAdsCount(const std::string& itemType, int itemIndex, int count);
    static int GetDefaultRequiredAdsCount(const std::string& itemType, int itemIndex);
    // Makes room in the table for the item (zeros for unknown items); each operation calls it first.
    static void EnsureDefaultWatchedAdsCount(const std::string& itemType, int itemIndex);
};

}  // namespace game
