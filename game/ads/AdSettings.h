#pragma once
// How the house adverts behave: whether an advert is ever ready (always, never, or after some
// seconds of loading), how long each is shown and how often interstitials may appear. Read from
// "ads.json" in the data folder; the command line may override the fill policy.
#include <filesystem>
#include <string>
#include <string_view>

namespace game {

enum class AdFill { Always, Never, AfterLoading };

class AdSettings {
public:
    static constexpr const char* fileName = "ads.json";

    AdFill fill = AdFill::AfterLoading;
    float loadSeconds = 2;      // AfterLoading: time from a load request to a ready advert
    float rewardedSeconds = 5;  // how long a rewarded advert runs before it closes
    float interstitialSeconds = 3;
    float appOpenSeconds = 3;
    float interstitialInterval = 60;  // least time between two interstitials
    float afterRewardedPause = 30;    // no interstitial this soon after a rewarded advert

    static AdSettings& current();
    // Reads the file when it exists. A member with a wrong value keeps its default; the returned
    // text (also logged) names the file and every problem, and is empty when all is well.
    static std::string loadFile(const std::filesystem::path& file);
    // "always", "never" or a number of seconds of loading; returns a message when the text is none.
    static std::string applyOverride(std::string_view text);
};

}  // namespace game
