// The designer's files of the daily bonus and missions: the shipped ones read, a faulty one is
// refused naming the file, the field and the problem, and the built-in lists stand in for it.
#include <gtest/gtest.h>

#include "engine/core/Debug.h"
#include "game/daily/DailyContent.h"
#include "tests/prefs/TempFolder.h"

namespace {

using game::ContentError;
using game::DailyContent;

TEST(DailyContentTest, TheShippedFilesMatchTheBuiltInLists) {
    std::vector<ContentError> errors;
    const DailyContent shipped = DailyContent::Load(BIKESTUNT_SOURCE_DIR "/content", &errors);
    // Each load error has to fail the test by itself: the built-in lists replace a refused file,
    // so the comparisons below would pass even if the shipped file were faulty.
    for (const auto& e : errors) ADD_FAILURE() << e.message();
    const DailyContent builtIn = DailyContent::BuiltIn();
    // An assertion that stops the test, since the loop below indexes seven entries.
    ASSERT_EQ(shipped.calendar.size(), 7u);
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(shipped.calendar[i].type, builtIn.calendar[i].type) << i;
        EXPECT_EQ(shipped.calendar[i].amount, builtIn.calendar[i].amount) << i;
    }
    ASSERT_EQ(shipped.missions.size(), 6u);
    for (size_t j = 0; j < 6; ++j) {
        EXPECT_EQ(shipped.missions[j].missionInfo, builtIn.missions[j].missionInfo);
        EXPECT_EQ(shipped.missions[j].totalCount, builtIn.missions[j].totalCount);
        EXPECT_EQ(shipped.missions[j].rewardCoinCount, builtIn.missions[j].rewardCoinCount);
        EXPECT_EQ(shipped.missions[j].missionType, builtIn.missions[j].missionType);
        // The index is the mission's place in the list, so it is compared with j and not with the
        // built-in value.
        EXPECT_EQ(shipped.missions[j].missionIndex, int(j));
    }
    ASSERT_EQ(shipped.popUpMissions.size(), builtIn.popUpMissions.size());
    for (size_t j = 0; j < shipped.popUpMissions.size(); ++j) {
        EXPECT_EQ(shipped.popUpMissions[j].MissionDiscriptions, builtIn.popUpMissions[j].MissionDiscriptions);
        EXPECT_EQ(shipped.popUpMissions[j].MissionProgress, builtIn.popUpMissions[j].MissionProgress);
        EXPECT_EQ(shipped.popUpMissions[j].MissionRewards, builtIn.popUpMissions[j].MissionRewards);
    }
}

TEST(DailyContentTest, AFaultyCalendarIsRefusedNamingTheFieldAndTheProblem) {
    const std::string day = R"({"type":"coins","amount":100})";
    // Six valid days, one short of a week. Most rows add a seventh entry that carries the fault,
    // so the count is right and the fault is the one thing left to report.
    const std::string six = day + "," + day + "," + day + "," + day + "," + day + "," + day;
    // File and field must match exactly, while the problem is a fragment looked for anywhere in
    // the message.
    const struct {
        std::string text, field, problem;
    } cases[] = {
        {"{", "", "is not valid JSON"},
        {"[]", "", "must be an object"},
        {"{\"entries\":[" + six + "]}", "entries", "between 7 and 7 entries, not 6"},
        {"{\"entries\":[" + six + ",{\"type\":\"stars\",\"amount\":1}]}", "entries[6].type", "must be one of"},
        {"{\"entries\":[" + six + ",{\"type\":\"gems\"}]}", "entries[6].amount", ""},
        {"{\"entries\":[" + six + ",{\"type\":\"gems\",\"amount\":0}]}", "entries[6].amount", ""},
        {"{\"entries\":[" + six + ",{\"type\":\"bikes\",\"colour\":1}]}", "entries[6].colour", "unknown field"},
        {"{\"entries\":[" + six + ",7]}", "entries[6]", "must be an object"},
        {"{\"entries\":[" + six + "," + day + "],\"extra\":1}", "extra", "unknown field"},
    };
    for (const auto& c : cases) {
        // Prints the row's JSON with a failure, which tells the rows apart.
        SCOPED_TRACE(c.text);
        ContentError error;
        EXPECT_FALSE(DailyContent::ParseCalendar(c.text, "daily/calendar.json", error));
        EXPECT_EQ(error.file, "daily/calendar.json");
        EXPECT_EQ(error.field, c.field);
        EXPECT_NE(error.problem.find(c.problem), std::string::npos) << error.problem;
    }
}

TEST(DailyContentTest, AFaultyMissionPoolIsRefusedAndTheBuiltInPoolsStandIn) {
    const std::string m = R"({"info":"Finish 3 races","type":"race","target":3,"reward":150})";
    // Five valid missions where six are needed: a row either stops here to test the count or adds
    // a sixth with the fault in it.
    const std::string five = m + "," + m + "," + m + "," + m + "," + m;
    const std::string p = R"({"description":"Finish 2 races","reward":100,"target":2,"icon":0})";
    // A valid second list, so that rows about the missions have no other fault.
    const std::string popUps = "\"popUpMissions\":[" + p + "," + p + "," + p + "]";
    const struct {
        std::string text, field, problem;
    } cases[] = {
        {"{\"missions\":[" + five + "]," + popUps + "}", "missions", "not 5"},
        {"{\"missions\":[" + five + "," + R"({"info":"","type":"race","target":3,"reward":1})" + "]," + popUps + "}",
         "missions[5].info", "must not be empty"},
        {"{\"missions\":[" + five + "," + R"({"info":"x","type":"race","target":0,"reward":1})" + "]," + popUps + "}",
         "missions[5].target", ""},
        {"{\"missions\":[" + five + "," + R"({"info":"x","type":"flip","target":1,"reward":1})" + "]," + popUps + "}",
         "missions[5].type", "must be one of \"race\", \"stunt\", \"death\""},
        {"{\"missions\":[" + five + "," + m + "],\"popUpMissions\":[" + p + "]}", "popUpMissions", "not 1"},
        {"{\"missions\":[" + five + "," + m + "]}", "popUpMissions", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ContentError error;
        // New vectors for each row, so the emptiness check below cannot be upset by an earlier
        // one.
        std::vector<game::MissionData> missions;
        std::vector<game::DailyMissionData> popUpMissions;
        EXPECT_FALSE(DailyContent::ParseMissions(c.text, "daily/missions.json", error, missions, popUpMissions));
        EXPECT_EQ(error.field, c.field);
        EXPECT_NE(error.problem.find(c.problem), std::string::npos) << error.problem;
        // Nothing is handed out from a refused file, not even in the last two rows, where all six
        // missions are valid and the pop-up list is at fault.
        EXPECT_TRUE(missions.empty());
    }

    test::TempFolder dir;
    std::filesystem::create_directories(dir / "daily");
    // Written to the daily subfolder, where Load looks for it. No calendar file is written, which
    // gives the test a missing file and a faulty one in a single load.
    test::TempFolder::write(dir / "daily" / "missions.json", "{\"missions\":[" + five + "]," + popUps + "}");
    std::vector<ContentError> errors;
    // Empties the log, so that the message looked for below can come from this load alone.
    engine::Debug::clear();
    const DailyContent loaded = DailyContent::Load(dir.path(), &errors);
    ASSERT_EQ(errors.size(), 2u) << "the calendar file is missing, the missions file faulty";
    // The calendar's error comes first and the missions' second; the checks by index depend on
    // that order.
    EXPECT_NE(errors[0].problem.find("cannot be opened"), std::string::npos) << errors[0].problem;
    EXPECT_EQ(errors[1].field, "missions");
    // The logged line joins file, field and problem with colons. A fixed count reads as "between 6
    // and 6".
    EXPECT_TRUE(engine::Debug::contains("daily/missions.json: missions: must hold between 6 and 6 entries"));
    // Both files failed, yet the content is complete: the caller gets the errors and the built-in
    // lists together.
    EXPECT_EQ(loaded.missions.size(), 6u);
    EXPECT_EQ(loaded.calendar.size(), 7u);
}

}  // namespace
