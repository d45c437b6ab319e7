/*
 * Keeps a stored count of watched adverts per item and answers how many the item requires. Counts
 * go to the preference store, while requirements sit in a static table in memory that grows to
 * cover the item asked about. That growth leaves the stored counts alone.
 */
#include "game/state/RewardedAdPreferences.h"

#include "engine/prefs/Prefs.h"

namespace game {

namespace {

// Item 0 requires none and item 1 requires 2; items from 18 on get the 0 that the table is padded
// with.
const std::vector<int> kRequiredAdverts{0, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 9, 9, 9, 9};

std::string watchedKey(const std::string& itemType, int itemIndex) {
    return itemType + "_" + std::to_string(itemIndex) + "_WatchedAds";
}

}  // namespace

// Must stay below kRequiredAdverts, as these statics are initialised in order of definition.
std::map<std::string, std::vector<int>> RewardedAdPreferences::defaultWatchedAdsCounts{{"Bmx", kRequiredAdverts},
                                                                                       {"Character", kRequiredAdverts}};

void RewardedAdPreferences::EnsureDefaultWatchedAdsCount(const std::string& itemType, int itemIndex) {
    const size_t wanted = itemIndex < 0 ? 0 : size_t(itemIndex) + 1;
    auto it = defaultWatchedAdsCounts.find(itemType);
    if (it == defaultWatchedAdsCounts.end()) {
        defaultWatchedAdsCounts.emplace(itemType, std::vector<int>(wanted, 0));
        return;
    }
    // Compared as int so that -1 returns here; as unsigned it would go on to resize(0) and empty
    // the table.
    if (itemIndex < int(it->second.size())) return;
    it->second.resize(wanted, 0);
}

int RewardedAdPreferences::GetWatchedAdsCount(const std::string& itemType, int itemIndex) {
    EnsureDefaultWatchedAdsCount(itemType, itemIndex);
    return engine::Prefs::GetInt(watchedKey(itemType, itemIndex), 0);
}

void RewardedAdPreferences::SetWatchedAdsCount(const std::string& itemType, int itemIndex, int count) {
    EnsureDefaultWatchedAdsCount(itemType, itemIndex);
    engine::Prefs::SetInt(watchedKey(itemType, itemIndex), count);
}

int RewardedAdPreferences::GetDefaultRequiredAdsCount(const std::string& itemType, int itemIndex) {
    EnsureDefaultWatchedAdsCount(itemType, itemIndex);
    // A negative index names no item: it requires no adverts.
    if (itemIndex < 0) return 0;
    return defaultWatchedAdsCounts[itemType][size_t(itemIndex)];
}

}  // namespace game
