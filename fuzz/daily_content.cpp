// The daily bonus's and daily missions' designer files: any input is either refused with a field
// and a problem or read into lists the calendar and the mission panels can use as they are
// (abort otherwise).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "game/daily/DailyContent.h"

namespace {

using game::DailyContent;

// Ends the run with the reason and the input on stderr. The input is printed with %s, so its text
// stops at the first zero byte, though the parsers were given the whole string.
[[noreturn]] void fail(const char* what, const std::string& text) {
    std::fprintf(stderr, "daily_content: %s\ninput: %s\n", what, text.c_str());
    std::abort();
}

// A refusal counts as correct only when it carries a problem text; an accepted calendar is then
// checked entry by entry.
void checkCalendar(const std::string& text) {
    game::ContentError error;
    const auto entries = DailyContent::ParseCalendar(text, "calendar.json", error);
    if (!entries) {
        if (error.problem.empty()) fail("a calendar refused without a problem", text);
        return;
    }
    if (entries->size() != size_t(DailyContent::kCalendarDays)) fail("a calendar without seven entries", text);
    // Entries of type bikes are exempt from the amount check; the others must pay 1 to 100000, so
    // 0 and 100001 both abort.
    for (const auto& e : *entries)
        if (e.type != game::DailyRewardsType::bikes && (e.amount < 1 || e.amount > 100000))
            fail("an entry that pays nothing or too much", text);
}

void checkMissions(const std::string& text) {
    game::ContentError error;
    std::vector<game::MissionData> missions;
    std::vector<game::DailyMissionData> popUps;
    // The two lists start empty, so whatever they hold after a refusal was put there by the
    // parser. A refusal must leave both empty, or a caller could show half a file.
    if (!DailyContent::ParseMissions(text, "missions.json", error, missions, popUps)) {
        if (error.problem.empty()) fail("a mission file refused without a problem", text);
        if (!missions.empty() || !popUps.empty()) fail("a refused file left missions behind", text);
        return;
    }
    if (missions.size() != size_t(DailyContent::kPoolSize)) fail("a pool without six missions", text);
    // Only a lower bound, unlike the exact size asked of the mission pool: a longer pop-up pool is
    // accepted.
    if (popUps.size() < size_t(DailyContent::kPopUpSlots)) fail("a pop-up pool shorter than its slots", text);
    for (const auto& m : missions)
        if (m.totalCount < 1 || m.missionInfo.empty()) fail("a mission that cannot be shown or completed", text);
    for (const auto& m : popUps)
        if (!(m.MissionProgress >= 1)) fail("a pop-up mission with no target", text);
}

}  // namespace

// Each input goes to both parsers as it is, with fresh lists and a fresh error for each.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkCalendar(text);
    checkMissions(text);
    return 0;
}
