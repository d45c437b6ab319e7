#pragma once
// The designer's data of the daily bonus and the daily missions, from content/daily/: the seven
// calendar entries ("calendar.json") and the two mission pools ("missions.json"). A file that is
// missing or malformed is reported (file, field, problem) and the built-in lists stand in for it,
// so the menu always has a calendar and missions to offer.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/content/ContentError.h"
#include "game/daily/DailyMissionData.h"
#include "game/daily/DailyRewardsData.h"
#include "game/daily/MissionData.h"

namespace game {

struct CalendarEntry {
    DailyRewardsType type = DailyRewardsType::coins;
    int amount = 0;  // coins or gems; none for a bicycle
};

class DailyContent {
public:
    static constexpr int kCalendarDays = 7;
    static constexpr int kPoolSize = 6;  // the race's counters name pool missions 0..5
    static constexpr int kPopUpSlots = 3;

    std::vector<CalendarEntry> calendar;
    std::vector<MissionData> missions;
    std::vector<DailyMissionData> popUpMissions;

    static DailyContent BuiltIn();
    // Reads both files of `contentFolder`/daily; every problem is logged and added to `errors`.
    static DailyContent Load(const std::filesystem::path& contentFolder, std::vector<ContentError>* errors = nullptr);

    static std::optional<std::vector<CalendarEntry>> ParseCalendar(const std::string& text, const std::string& fileName,
                                                                   ContentError& error);
    // Both pools of "missions.json"; nothing when either is faulty.
    static bool ParseMissions(const std::string& text, const std::string& fileName, ContentError& error,
                              std::vector<MissionData>& missions, std::vector<DailyMissionData>& popUpMissions);
};

}  // namespace game
