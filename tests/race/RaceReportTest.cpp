// The race report: what it records of a short race (places, ranks over time, respawns, the
// finish), its file read back as written, and its errors on paths it cannot write or files that
// are not reports.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "RaceFixture.h"
#include "game/race/RaceReport.h"
#include "game/race/TimerController.h"
#include "game/state/GameData.h"

namespace {

namespace fs = std::filesystem;
using engine::Vec3;
using game::DistanceTravelled;
using game::RaceReport;
using racetest::RaceFixture;

// A short race is ridden by placing three riders by hand while a RaceReport watches their
// bicycles, and its record is compared with what the positions imply. The record then goes through
// Write or ToJson and back through Read, both whole and with parts of the text changed. Files go
// to a temporary folder named after the process. Scratch creates that folder when it is missing,
// so a test may remove it when it is done.
fs::path Scratch(const std::string& name) {
    const fs::path dir = fs::temp_directory_path() / ("bikestunt-report-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    return dir / name;
}

// Three riders from behind the entry plane over two waypoints 20 m apart to the destination
// plane at the second; the player crashes once on the way and wins, AI1 finishes, AI2 does not.
class ARace : public ::testing::Test {
protected:
    // The planes and the timer are in place, and two steps have run, before the report starts
    // watching. The order given to Watch is the order of the riders and ranks in the record:
    // player, AI1, AI2.
    void SetUp() override {
        RaceFixture::Volume("EntryPlane", "EntryPlane", {0, 0, -2});
        RaceFixture::Volume("DestinationPlane", "DestinationPlane", {0, 0, 20});
        player.gameObject().addComponent<game::TimerController>();
        race.Step(2);
        report = &engine::GameObject::create("RaceReport").addComponent<RaceReport>();
        report->Watch(Bike(player), Bike(ai1), Bike(ai2));
    }
    static game::BicycleController& Bike(DistanceTravelled& d) { return *d.getComponent<game::BicycleController>(); }
    // Keeps the rider's own x, so the three stay side by side at -3, 0 and 3, inside the 20 m wide
    // volumes.
    void To(DistanceTravelled& rider, float z) { race.Move(rider, {rider.transform().position().x, 0, z}); }
    // The order of moves makes the story. AI1 leads at 10 with the player at 5 and AI2 at 3, the
    // player crashes while second, then passes AI1 at 15 and finishes first. AI2 is left on the
    // way.
    void Ride() {
        for (auto* rider : {&player, &ai1, &ai2}) To(*rider, -2);
        for (auto [rider, z] :
             {std::pair{&ai1, 0.0f}, {&ai1, 10.0f}, {&player, 0.0f}, {&player, 5.0f}, {&ai2, 0.0f}, {&ai2, 3.0f}})
            To(*rider, z);
        Bike(player).RespawnCycle("crash");
        race.Step();
        To(player, 15);
        To(player, 20);
        To(ai1, 20);
        // These totals are added after the player's finish and must still reach the record.
        report->AddCoins(40);
        report->AddGems(2);
        report->AddFlips(1);
    }

    // This member has to stay first: the riders below are made by it, and members are initialised
    // in the order they are declared.
    RaceFixture race{{{0, 0, 0}, {0, 0, 20}}, 0, 100};
    DistanceTravelled& player = race.Rider("Player", {0, 0, -6});
    DistanceTravelled& ai1 = race.Rider("AI1", {-3, 0, -6});
    DistanceTravelled& ai2 = race.Rider("AI2", {3, 0, -6});
    RaceReport* report = nullptr;
};

TEST_F(ARace, RecordsPlacesRanksRespawnsAndTheFinish) {
    // The mission has stored stars before the ride, and storedStars still has to read 3
    // afterwards, the same as the stars of this win.
    game::GameData::SetCurrentMissionStars(0, 0, 1);
    Ride();
    const RaceReport::Record& r = report->record();
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(r.place, 1);
    EXPECT_EQ(r.stars, 3);
    EXPECT_EQ(r.storedStars, 3);
    EXPECT_GT(r.time, 0);
    // The steps for AI1's finish run after the player's, so the two agree exactly only if both
    // keep the time of the player's finish.
    EXPECT_EQ(r.time, player.getComponent<game::TimerController>()->rawTime);
    EXPECT_FLOAT_EQ(r.pathDistance, 20);
    EXPECT_EQ(r.coins, 40);
    EXPECT_EQ(r.gems, 2);
    EXPECT_EQ(r.flips, 1);

    const bool finished[] = {true, true, false};
    // AI2 stands 3 m to the side of the path, 17 m short of the waypoint ahead.
    const float progress[] = {20, 20, 20 - std::sqrt(9.0f + 17 * 17)};
    const int ranks[] = {1, 2, 3};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(r.riders[i].finished, finished[i]) << r.riders[i].name;
        // What is left to the next waypoint is measured in a straight line. For AI2 that is the
        // root of 298, about 17.26, so its progress is 2.74 and not the 3 its z suggests.
        EXPECT_FLOAT_EQ(r.riders[i].progress, progress[i]) << r.riders[i].name;
        EXPECT_EQ(r.riders[i].rank, ranks[i]) << r.riders[i].name;
        // A finished rider has passed both waypoints, while AI2 has passed just the one at z 0.
        EXPECT_EQ(r.riders[i].waypoints, finished[i] ? 2 : 1) << r.riders[i].name;
    }
    EXPECT_EQ(r.riders[0].name, "Player");
    EXPECT_GT(r.riders[1].finishTime, r.riders[0].finishTime);
    EXPECT_EQ(r.riders[0].respawns, 1);

    ASSERT_EQ(r.rankChanges.size(), 2u);
    // The values are the places of the player, AI1 and AI2 in turn, so {2, 1, 3} has AI1 in front.
    // The second entry comes when the player passes it.
    EXPECT_EQ(r.rankChanges[0].ranks, (std::array<int, 3>{2, 1, 3}));
    EXPECT_EQ(r.rankChanges[1].ranks, (std::array<int, 3>{1, 2, 3}));
    EXPECT_LT(r.rankChanges[0].t, r.rankChanges[1].t);
    ASSERT_EQ(r.respawns.size(), 1u);
    EXPECT_EQ(r.respawns[0].rider, "Player");
    EXPECT_EQ(r.respawns[0].cause, "crash");
    // The crash happens before the player takes the lead, so its time comes before the second rank
    // change.
    EXPECT_LT(r.respawns[0].t, r.rankChanges[1].t);
}

TEST_F(ARace, ItsFileReadsBackAsWritten) {
    Ride();
    const fs::path file = Scratch("race.json");
    ASSERT_EQ(report->Write(file), "");
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    std::string error;
    const auto read = RaceReport::Read(file, error);
    ASSERT_TRUE(read) << error;
    // The whole record is compared, so its times and distances must come through the text without
    // losing precision.
    EXPECT_EQ(*read, report->record());
    fs::remove_all(file.parent_path());
}

TEST_F(ARace, APathThatCannotBeWrittenGivesAnErrorAndLeavesNothingBehind) {
    const fs::path folder = Scratch("folder");
    fs::create_directories(folder);
    // Two ways to fail: the parent folder does not exist, and the target is itself a folder. In
    // both cases the error names the path and no ".tmp" file stays behind.
    for (const fs::path& file : {fs::path("/nonexistent-folder/race.json"), folder}) {
        const std::string error = report->Write(file);
        EXPECT_NE(error.find("cannot write the race report " + file.string()), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
    }
    fs::remove_all(folder.parent_path());
}

TEST(RaceReportFile, ARecordThatIsNotAReportIsRefusedNamingTheField) {
    const RaceReport::Record record;
    const std::string good = RaceReport::ToJson(record);
    // Each case swaps one piece of a good report for a bad one and gives the words the error must
    // contain. The pieces match ToJson's spacing and line breaks exactly, so a change of layout
    // there has to be followed here.
    const struct {
        std::string from, to, problem;
    } cases[] = {
        {"\"format\": 1", "\"format\": 2", "format 2 is not 1"},
        {"\"place\": 0", "\"place\": \"first\"", "place is not a number"},
        {"\"finished\": false,\n  \"place\"", "\"place\"", "finished is missing"},
        {"\"name\": \"\"", "\"name\": 3", "riders[0].name is not a text"},
        {"\"rankChanges\": []", "\"rankChanges\": [{\"t\": 1, \"ranks\": [1, 2]}]",
         "rankChanges[0].ranks is not three whole numbers"},
        {"", "[1, 2]", "the report is not an object"},
        {"}\n", "", "not JSON"},
    };
    const fs::path file = Scratch("bad.json");
    for (const auto& c : cases) {
        std::string text = c.to;  // the whole file, unless a part of a good one is replaced
        if (!c.from.empty()) {
            text = good;
            const size_t at = text.find(c.from);
            // Stops the test if the piece is not in the text, since replacing at npos would throw.
            ASSERT_NE(at, std::string::npos) << c.from;
            // Just the first match is replaced, which is why the changed name is reported as
            // riders[0].
            text.replace(at, c.from.size(), c.to);
        }
        // The unnamed stream closes at the end of this statement, so the text is in the file
        // before Read opens it.
        std::ofstream(file) << text;
        std::string error;
        EXPECT_FALSE(RaceReport::Read(file, error)) << c.problem;
        EXPECT_NE(error.find(c.problem), std::string::npos) << error;
    }
    // The unchanged text must be accepted, which shows that the refusals above come from the
    // changes.
    std::ofstream(file) << good;
    std::string error;
    EXPECT_TRUE(RaceReport::Read(file, error)) << error;
    fs::remove_all(file.parent_path());
}

TEST(RaceReportFile, TheFinishReadsBackAndAReportWrittenBeforeItHadOneStillReads) {
    RaceReport::Record record;
    RaceReport::Finish& f = record.finish;
    f.panelShown = true;
    f.coins = 120;
    f.airTime = 5;
    f.finishReward = 150;
    // The total is the sum of the three amounts above: 120 + 5 + 150 = 275.
    f.total = 275;
    f.coinsCredited = 275;
    f.unlocked = true;
    f.unlockedMap = 1;
    f.currentMap = 1;
    const fs::path file = Scratch("finish.json");
    // Both outcomes are read back, with unlockedMap 1 when a map was unlocked and 0 when not.
    for (const bool unlocked : {true, false}) {
        f.unlocked = unlocked;
        f.unlockedMap = unlocked ? 1 : 0;
        std::ofstream(file) << RaceReport::ToJson(record);
        std::string error;
        const auto read = RaceReport::Read(file, error);
        ASSERT_TRUE(read) << error;
        EXPECT_EQ(read->finish, f) << "unlocked " << unlocked;
    }
    std::string older = RaceReport::ToJson(RaceReport::Record{});
    // Cuts the text from the comma before "finish" to its end and closes the object again. This
    // gives a valid older report as long as ToJson writes "finish" last.
    older.replace(older.find(",\n  \"finish\""), std::string::npos, "\n}\n");
    std::ofstream(file) << older;
    std::string error;
    const auto read = RaceReport::Read(file, error);
    ASSERT_TRUE(read) << error << "\n" << older;
    // A report without this part is accepted and keeps the default values, unlike one without
    // "finished", which is refused.
    EXPECT_FALSE(read->finish.panelShown);
    fs::remove_all(file.parent_path());
}

}  // namespace
