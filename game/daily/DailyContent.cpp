/*
 * Turns the two JSON files of the daily content into lists for the menu, falling back to built-in
 * lists. Load starts from BuiltIn and replaces a list only when its file has been read and parsed
 * in full, so the two files succeed or fail independently. Inside a parser, any bad value throws
 * JsonRefusal; the parser catches it and turns it into a ContentError that names the file, the
 * field and the problem. Load hands that error to Report, and no refusal raised by these readers
 * leaves the parsers.
 */
#include "game/daily/DailyContent.h"

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "game/content/JsonFields.h"

namespace game {

namespace {

using json = nlohmann::json;

// Limits for what a designer may enter: the longest text field, and the largest amount of coins or
// gems for one reward.
constexpr size_t kTextLength = 60;
constexpr int kMostCoins = 100000;

// Builds the path shown in error messages, for example "missions[4]" for the fifth mission.
std::string Entry(const std::string& list, size_t i) { return list + "[" + std::to_string(i) + "]"; }

// The empty field name in the refusal stands for the document as a whole, as there is no field to
// point at yet.
JsonFields Root(const json& root) {
    if (!root.is_object()) throw JsonRefusal{"", std::string("must be an object, not ") + JsonFields::TypeName(root)};
    return JsonFields(root, "");
}

// Checks the type before wrapping the element, so a bare number in the list is reported with its
// position, such as "entries[2]".
JsonFields EntryFields(const json& list, size_t i, const std::string& name) {
    if (!list[i].is_object())
        throw JsonRefusal{Entry(name, i), std::string("must be an object, not ") + JsonFields::TypeName(list[i])};
    return JsonFields(list[i], Entry(name, i));
}

// One of the named words, as its position.
int Word(JsonFields& f, const std::string& key, const std::vector<std::string>& words) {
    // Callers cast the returned position to an enum, so the order of `words` has to match the
    // order of that enum's values.
    const std::string word = f.text(key, kTextLength);
    for (size_t i = 0; i < words.size(); ++i)
        if (words[i] == word) return int(i);
    // Lists the permitted words in the message: for the word "gold" in a calendar entry it reads:
    // must be one of "gems", "coins", "bikes", not "gold".
    std::string allowed;
    for (const auto& w : words) allowed += (allowed.empty() ? "\"" : ", \"") + w + "\"";
    throw JsonRefusal{f.pathOf(key), "must be one of " + allowed + ", not \"" + word + "\""};
}

CalendarEntry ReadCalendarEntry(JsonFields f) {
    CalendarEntry entry;
    entry.type = DailyRewardsType(Word(f, "type", {"gems", "coins", "bikes"}));
    // A bicycle entry keeps the default amount of 0, and an "amount" field is not read for it.
    if (entry.type != DailyRewardsType::bikes) entry.amount = f.integer("amount", 1, kMostCoins);
    f.finish();
    return entry;
}

// The index comes from the position in the file and not from a field. Reordering the missions in
// the JSON therefore ties them to different race counters.
MissionData ReadMission(JsonFields f, int index) {
    MissionData m;
    m.missionIndex = index;
    m.missionInfo = f.text("info", kTextLength);
    m.missionType = MissionType(Word(f, "type", {"race", "stunt", "death"}));
    // The target must be at least 1, because the mission manager divides the count by it to fill
    // the progress bar.
    m.totalCount = f.integer("target", 1, 1000);
    m.rewardCoinCount = f.integer("reward", 1, kMostCoins);
    f.finish();
    return m;
}

DailyMissionData ReadPopUpMission(JsonFields f) {
    DailyMissionData m;
    m.MissionDiscriptions = f.text("description", kTextLength);
    m.MissionRewards = f.integer("reward", 1, kMostCoins);
    m.MissionProgress = float(f.integer("target", 1, 1000));
    // The starting progress is the one optional field; it is 0 when left out.
    m.CurrentMissionProgress = f.has("progress") ? float(f.integer("progress", 0, 1000)) : 0.0f;
    m.MissionTypeInt = f.integer("icon", 0, 2);
    f.finish();
    return m;
}

MissionData Mission(int index, const char* info, MissionType type, int target, int reward) {
    MissionData m;
    m.missionIndex = index;
    m.missionInfo = info;
    m.missionType = type;
    m.totalCount = target;
    m.rewardCoinCount = reward;
    return m;
}

DailyMissionData PopUpMission(const char* text, int reward, float target, int icon) {
    DailyMissionData m;
    m.MissionDiscriptions = text;
    m.MissionRewards = reward;
    m.MissionProgress = target;
    m.MissionTypeInt = icon;
    return m;
}

// Logs every problem, and also collects it when the caller passed a list; `errors` may be null.
void Report(const ContentError& error, std::vector<ContentError>* errors) {
    engine::Debug::logError("Daily content: " + error.message() + "; the built-in list is used");
    if (errors) errors->push_back(error);
}

}  // namespace

DailyContent DailyContent::BuiltIn() {
    DailyContent c;
    using T = DailyRewardsType;
    c.calendar = {{T::coins, 100}, {T::gems, 5},  {T::coins, 250}, {T::gems, 10},
                  {T::coins, 500}, {T::gems, 20}, {T::bikes, 0}};
    using M = MissionType;
    // The order is fixed by the race's counters: a finished race advances missions 0 to 2, back
    // flips 3, front flips 4 and side flips 5. A mission moved to another place would count the
    // wrong event.
    c.missions = {Mission(0, "Finish 3 races", M::raceType, 3, 150),
                  Mission(1, "Finish 5 races", M::raceType, 5, 250),
                  Mission(2, "Reach the finish 8 times", M::deathType, 8, 400),
                  Mission(3, "Land 3 back flips", M::stuntType, 3, 200),
                  Mission(4, "Land 3 front flips", M::stuntType, 3, 200),
                  Mission(5, "Land 4 side flips", M::stuntType, 4, 250)};
    c.popUpMissions = {PopUpMission("Finish 2 races", 100, 2, 0),    PopUpMission("Land 5 front flips", 150, 5, 1),
                       PopUpMission("Finish 3 races", 150, 3, 2),    PopUpMission("Land 5 back flips", 150, 5, 1),
                       PopUpMission("Land 6 side flips", 200, 6, 1), PopUpMission("Finish 5 races", 250, 5, 2)};
    return c;
}

std::optional<std::vector<CalendarEntry>> DailyContent::ParseCalendar(const std::string& text,
                                                                      const std::string& fileName,
                                                                      ContentError& error) {
    const auto root = JsonFields::ParseText(text, fileName, error);
    if (!root) return std::nullopt;
    try {
        JsonFields f = Root(*root);
        // Minimum and maximum are the same, so a calendar with six or eight entries is refused.
        const json& list = f.list("entries", kCalendarDays, kCalendarDays);
        std::vector<CalendarEntry> entries;
        for (size_t i = 0; i < list.size(); ++i) entries.push_back(ReadCalendarEntry(EntryFields(list, i, "entries")));
        f.finish();
        return entries;
    } catch (const JsonRefusal& refusal) {
        // The refusal knows only the field and the problem; the file name is added here.
        error = {fileName, refusal.field, refusal.problem};
        return std::nullopt;
    }
}

bool DailyContent::ParseMissions(const std::string& text, const std::string& fileName, ContentError& error,
                                 std::vector<MissionData>& missions, std::vector<DailyMissionData>& popUpMissions) {
    const auto root = JsonFields::ParseText(text, fileName, error);
    if (!root) return false;
    try {
        JsonFields f = Root(*root);
        const json& pool = f.list("missions", kPoolSize, kPoolSize);
        // Both pools are read into local lists first and moved out only after the last check. A
        // fault in the final pop-up mission thus leaves the caller's lists, built-in missions
        // included, untouched.
        std::vector<MissionData> readPool;
        for (size_t i = 0; i < pool.size(); ++i)
            readPool.push_back(ReadMission(EntryFields(pool, i, "missions"), int(i)));
        // The pop-up pool may vary in length, from one mission per slot up to 12.
        const json& popUps = f.list("popUpMissions", kPopUpSlots, 12);
        std::vector<DailyMissionData> readPopUps;
        for (size_t i = 0; i < popUps.size(); ++i)
            readPopUps.push_back(ReadPopUpMission(EntryFields(popUps, i, "popUpMissions")));
        f.finish();
        missions = std::move(readPool);
        popUpMissions = std::move(readPopUps);
        return true;
    } catch (const JsonRefusal& refusal) {
        error = {fileName, refusal.field, refusal.problem};
        return false;
    }
}

DailyContent DailyContent::Load(const std::filesystem::path& contentFolder, std::vector<ContentError>* errors) {
    // Every failure below simply leaves the matching built-in list in place.
    DailyContent c = BuiltIn();
    ContentError error;
    const std::filesystem::path calendarFile = contentFolder / "daily" / "calendar.json";
    if (const auto text = JsonFields::ReadFile(calendarFile, error)) {
        if (auto entries = ParseCalendar(*text, calendarFile.string(), error)) c.calendar = std::move(*entries);
        else Report(error, errors);
    } else {
        Report(error, errors);
    }
    const std::filesystem::path missionsFile = contentFolder / "daily" / "missions.json";
    if (const auto text = JsonFields::ReadFile(missionsFile, error)) {
        if (!ParseMissions(*text, missionsFile.string(), error, c.missions, c.popUpMissions)) Report(error, errors);
    } else {
        Report(error, errors);
    }
    return c;
}

}  // namespace game
