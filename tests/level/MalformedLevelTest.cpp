// A faulty mission file is refused with the file, the field and the problem; the faults range from
// broken JSON to parts of the track that do not fit together.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "game/level/LevelReader.h"
#include "game/level/LevelScene.h"

namespace {

using json = nlohmann::json;
namespace fs = std::filesystem;

// Every case below starts from this file, and many address its parts by index (ramps[0],
// bridges[0], obstacles[0]) or count on their places, so moving parts in the mission can break
// cases here.
const fs::path kShipped = fs::path(BIKESTUNT_SOURCE_DIR) / "content" / "levels" / "forest_0.json";

// Parses the file anew on each call, so a caller may spoil its copy without touching another case.
// A file that is missing or not JSON makes parse throw, which fails the test by exception.
json Shipped() {
    std::ifstream in(kShipped);
    return json::parse(in);
}

// Puts a single kicker at 280 m with a ditch right after it.
void AddJump(json& level, double gapLength) {
    // Replaces the shipped ramps instead of adding to them, so the kicker is certain to be
    // ramps[0] and the ditch gaps[0] in the expected fields. The kicker's lip is at 280 + 6 = 286
    // m.
    level["ramps"] = json::array({{{"at", 280}, {"length", 6}, {"height", 2}, {"width", 4.5}}});
    // The ditch starts at 286.5 m, half a metre past the lip, and ends at 286.5 + gapLength: a
    // length of 8 puts its far edge at 294.5 m.
    level["gaps"] = json::array({{{"at", 286.5}, {"length", gapLength}, {"depth", 1.2}}});
}

// One way to break a sound mission. The field has to match exactly, while the problem need only
// occur somewhere in the reported text.
struct Fault {
    const char* what;
    std::function<void(json&)> spoil;
    const char* field;
    const char* problem;
};

// GoogleTest finds this by argument-dependent lookup and prints a case by its description; without
// it the struct would be shown as raw bytes.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.what; }

class RefusedLevel : public ::testing::TestWithParam<Fault> {};

TEST_P(RefusedLevel, NamesFileFieldAndProblem) {
    const Fault& fault = GetParam();
    json level = Shipped();
    fault.spoil(level);
    game::ContentError error;
    // An accepted level leaves nothing to compare in the error, so the test stops here. The path
    // is only a label for the text passed in, and must come back as error.file.
    ASSERT_FALSE(game::LevelReader::Parse(level.dump(2), "levels/forest_0.json", error)) << fault.what;
    EXPECT_EQ(error.file, "levels/forest_0.json");
    EXPECT_EQ(error.field, fault.field);
    EXPECT_NE(error.problem.find(fault.problem), std::string::npos) << error.message();
    // rfind with position 0 can match only at the very start, so a result of 0 means the message
    // begins with the prefix, such as "levels/forest_0.json: track: ".
    EXPECT_EQ(error.message().rfind("levels/forest_0.json: " + std::string(fault.field) + ": ", 0), 0u)
        << error.message();
}

// Cases have no name generator and are numbered by their place, so inserting one renumbers those
// after it. The expected field also pins down which check speaks when a change could upset
// several.
const Fault kFaults[] = {
    {"missing track", [](json& l) { l.erase("track"); }, "track", "missing"},
    {"points all in one place",
     [](json& l) {
         // All points coincide, so the first pair is already 0 m apart; the fault is reported at
         // the second point of that pair, hence index 1.
         for (auto& point : l["track"]["points"]) point = {5, 0, 5};
     },
     "track.points[1]", "closer than 4 m"},
    {"misspelt field", [](json& l) { l["rampz"] = json::array(); }, "rampz", "unknown field"},
    {"too few points",
     [](json& l) {
         // The two points are 100 m apart, well over the 4 m minimum, so only their number is at
         // fault.
         l["track"]["points"] = {{0, 0, 0}, {0, 0, 100}};
     },
     "track.points", "between 3 and 200"},
    {"point as text", [](json& l) { l["track"]["points"][1][2] = "far"; }, "track.points[1][2]",
     "must be a number, not text"},
    {"too steep", [](json& l) { l["track"]["points"][3][1] = 40; }, "track.points", "too steeply"},
    {"crosses itself",
     [](json& l) {
         // The first leg runs along x = 0 from z = 0 to 120. The straight line from (80, 40) to
         // (-40, 60) meets x = 0 at z = 40 + 20 × 80/120, about 53, at the same height.
         l["track"]["points"] = {{0, 0, 0},   {0, 0, 120},  {80, 0, 200}, {160, 0, 120},
                                 {80, 0, 40}, {-40, 0, 60}, {-60, 0, 200}};
     },
     "track.points", "run into themselves"},
    {"ramp past the end", [](json& l) { l["ramps"][0]["at"] = 5000; }, "ramps[0].at", "between 0 and 3000"},
    {"ramp over the edge", [](json& l) { l["ramps"][0]["side"] = 3.5; }, "ramps[0].side", "over the edge"},
    {"gap without a ramp",
     [](json& l) {
         // The shipped ramps stay in place here, so the case also relies on none of them serving a
         // ditch at 300 m.
         l["gaps"] = {{{"at", 300}, {"length", 5}, {"depth", 0.8}}};
     },
     "gaps[0]", "needs a ramp"},
    {"gap too long for its ramp", [](json& l) { AddJump(l, 24); }, "gaps[0].length", "longer than its ramp can clear"},
    {"ditch too deep",
     [](json& l) {
         // A 5 m ditch gets past the length check, so the depth raised from 1.2 to 3 is what is
         // refused.
         AddJump(l, 5);
         l["gaps"][0]["depth"] = 3;
     },
     "gaps[0].depth", "too deep to ride out"},
    {"bridge over a ramp", [](json& l) { l["bridges"][0]["at"] = 60; }, "bridges[0]", "overlaps ramps[0]"},
    {"obstacle in a rider's lane", [](json& l) { l["obstacles"][0]["side"] = 1.5; }, "obstacles[0].side",
     "lane of Waypoint2_"},
    {"obstacle on a kicker's back", [](json& l) { l["obstacles"][0]["at"] = 71.5; }, "obstacles[0]",
     "lies on ramps[0]"},
    {"unknown obstacle", [](json& l) { l["obstacles"][0]["kind"] = "tree"; }, "obstacles[0].kind",
     "must be \"low\" or \"block\""},
    {"respawn in a ditch",
     [](json& l) {
         // The ditch covers 286.5 to 294.5 m, so the respawn at 288 lies inside it. The one at 10
         // comes first, which makes the faulty one respawns[1].
         AddJump(l, 8);
         l["respawns"] = {10, 288};
     },
     "respawns[1]", "lies on gaps[0]"},
    {"respawn just before a ramp",
     [](json& l) {
         // 275 is 5 m short of the kicker's foot at 280.
         AddJump(l, 8);
         l["respawns"] = {10, 275};
     },
     "respawns[1]", "lies on or just before ramps[0]"},
    {"respawn without a run-up to a ramp",
     [](json& l) {
         // 30 m before the kicker is far enough to pass the "just before" check, yet too short a
         // run-up.
         AddJump(l, 8);
         l["respawns"] = {10, 250};
     },
     "respawns[1]", "to get up speed before ramps[0]"},
    {"respawn points too far apart",
     [](json& l) {
         // From 10 to 170 is 160 m, over the 150 m allowed, and the later point of the pair is
         // named. The next stretch, 78 m, is within bounds.
         l["respawns"] = {10, 170, 248};
     },
     "respawns[1]", "150 m after the respawn point or start gate before it"},
    {"last respawn point far from the finish",
     [](json& l) {
         // The stretches between the points are 85, 75 and 78 m, all allowed. Only the last one
         // fails: 185 m from 248 puts the finish gate at 433. No single point is to blame, so the
         // whole list is the field.
         l["respawns"] = {10, 95, 170, 248};
     },
     "respawns", "185 m from the last respawn point to the finish gate"},
    {"respawn right before an obstacle", [](json& l) { l["respawns"] = {10, 95, 170, 248, 308, 400}; }, "respawns[5]",
     "only 12 m before obstacles[0]"},
    {"kicker at the top of a climb", [](json& l) { l["track"]["points"][2][1] = 4.5; }, "ramps[0].at",
     "run-up that climbs"},
    {"start mark beyond the gate", [](json& l) { l["start"]["player"]["at"] = 19; }, "start.player",
     "before the start gate"},
    {"start marks on top of each other",
     [](json& l) {
         // Relies on the shipped player mark being within 2 m of 8 m along and 0.5 m to the side.
         l["start"]["ai1"] = {{"at", 8}, {"side", 0.5}};
     },
     "start.ai1", "within 2 m of start.player"},
    {"finish past the run-out", [](json& l) { l["finish"]["gate"] = 2000; }, "finish.gate",
     "at least 30 m of track after it"},
    {"waypoints too close", [](json& l) { l["waypoints"]["spacing"] = 8; }, "waypoints.spacing", "between 11 and 40"},
    {"one lane", [](json& l) { l["waypoints"]["lanes"] = {0}; }, "waypoints.lanes", "between 2 and 2"},
    {"no respawn points", [](json& l) { l["respawns"] = json::array(); }, "respawns", "between 1 and 40"},
};

INSTANTIATE_TEST_SUITE_P(Faults, RefusedLevel, ::testing::ValuesIn(kFaults));

TEST(MalformedLevel, BrokenJsonAndMissingFilesAreRefused) {
    game::ContentError error;
    // The text stops after a key, before its value.
    EXPECT_FALSE(game::LevelReader::Parse("{\"name\": ", "levels/x.json", error));
    EXPECT_EQ(error.file, "levels/x.json");
    EXPECT_NE(error.problem.find("is not valid JSON"), std::string::npos);
    EXPECT_FALSE(game::LevelReader::Read("/nonexistent/level.json", error));
    EXPECT_EQ(error.problem, "cannot be opened");
}

// 1e999 is correct JSON grammar but overflows a double, and nlohmann reports that as out_of_range,
// not as parse_error. The reader must turn both into the same refusal.
TEST(MalformedLevel, NumbersBeyondADoubleAreRefusedAsBadJson) {
    // The faults are spliced into text because a json value holding infinity is dumped as null.
    // dump() without an indent writes no spaces, which the search strings depend on.
    const std::string shipped = Shipped().dump();
    const std::pair<std::string, std::string> texts[] = {
        {"\"width\":", "\"width\":1e999,\"x\":"},
        {"\"points\":[[", "\"points\":[[1e400,"},
        {"\"spacing\":", "\"spacing\":-1e999,\"y\":"},
    };
    for (const auto& [from, to] : texts) {
        std::string text = shipped;
        // Without this guard a key that is not found would hand npos to replace, which throws. The
        // old value moves to a spare key: "width":10 becomes "width":1e999,"x":10.
        ASSERT_NE(text.find(from), std::string::npos) << from;
        text.replace(text.find(from), from.size(), to);
        game::ContentError error;
        EXPECT_FALSE(game::LevelReader::Parse(text, "levels/x.json", error)) << to;
        EXPECT_NE(error.problem.find("is not valid JSON"), std::string::npos) << to << ": " << error.message();
    }
}

TEST(MalformedLevel, OnlyARegularFileOfAtMostAMebibyteIsRead) {
    const fs::path folder = fs::temp_directory_path() /
                            ("levels-special-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // The seed may be the same in two runs, and mkfifo fails on a name that already exists, so
    // leftovers are cleared first.
    fs::remove_all(folder);
    fs::create_directories(folder / "folder.json");
    // Opening a pipe to read blocks until someone writes, so a reader that opened it before
    // checking its kind would hang here.
    ASSERT_EQ(::mkfifo((folder / "pipe.json").c_str(), 0600), 0);
    // The link has to be judged by its target: /dev/zero never reaches an end.
    fs::create_symlink("/dev/zero", folder / "zero.json");
    // 1,048,577 spaces, one byte over the limit. The unnamed stream closes at the end of the
    // statement, so the whole size is on disk before the read.
    std::ofstream(folder / "huge.json") << std::string((1 << 20) + 1, ' ');
    const std::pair<const char*, const char*> files[] = {{"folder.json", "is a folder"},
                                                         {"pipe.json", "is a pipe"},
                                                         {"zero.json", "is a device"},
                                                         {"huge.json", "is larger than 1 MiB"}};
    for (const auto& [name, problem] : files) {
        game::ContentError error;
        EXPECT_FALSE(game::LevelReader::Read(folder / name, error)) << name;
        EXPECT_EQ(error.file, (folder / name).string());
        EXPECT_NE(error.problem.find(problem), std::string::npos) << name << ": " << error.message();
    }
    fs::remove_all(folder);
}

TEST(MalformedLevel, AFileInTheWrongSlotIsRefused) {
    const fs::path folder = fs::temp_directory_path() /
                            ("levels-slot-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    fs::create_directories(folder / "levels");
    json level = Shipped();
    // Only the number inside the file changes; it is still saved under the name of mission 0,
    // which is the slot asked for below.
    level["mission"] = 4;
    std::ofstream(folder / "levels" / "forest_0.json") << level.dump(2);
    game::ContentError error;
    EXPECT_FALSE(game::LevelScene::Load(folder, 0, 0, error));
    EXPECT_EQ(error.field, "mission");
    EXPECT_NE(error.problem.find("says map 0 mission 4"), std::string::npos) << error.message();
    fs::remove_all(folder);
}

TEST(MalformedLevel, TheShippedFileReadsWhole) {
    game::ContentError error;
    const auto level = game::LevelReader::Read(kShipped, error);
    ASSERT_TRUE(level) << error.message();
    const json data = Shipped();
    EXPECT_EQ(level->name, data["name"].get<std::string>());
    EXPECT_EQ(level->respawns.size(), data["respawns"].size());
    EXPECT_EQ(level->ramps.size(), data["ramps"].size());
    // The designer's gap may be as long as the reader says the ramp clears, and no longer.
    game::LevelRamp kicker{280, 6, 2, 4.5f, 0};
    json spoiled = Shipped();
    // Rounds down to a tenth of a metre, so 12.37 would become 12.3 and never exceed the limit.
    // The kicker above must keep the measurements AddJump writes, or the limit belongs to another
    // ramp.
    AddJump(spoiled, std::floor(game::LevelReader::ClearableGap(kicker) * 10) / 10);
    spoiled["gaps"][0]["depth"] = 1.0;
    // 230 leaves a 50 m run-up to the kicker at 280, and 305 lies beyond the ditch. The longest
    // stretch is 85 m, so no respawn rule hides the result for the gap.
    spoiled["respawns"] = {10, 95, 170, 230, 305, 368};
    const bool read = bool(game::LevelReader::Parse(spoiled.dump(), "levels/forest_0.json", error));
    EXPECT_TRUE(read) << error.message();
}

}  // namespace
