// Faulty bicycle files are refused with a message that names the file, the field and the fault,
// and a faulty folder leaves the catalog empty instead of half-filled.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "game/content/BicycleCatalog.h"
#include "game/content/BicycleTemplateReader.h"

using game::BicycleCatalog;
using json = nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Only ever read: the tests spoil a parsed copy in memory or a copied folder.
const fs::path kShipped = fs::path(BIKESTUNT_SOURCE_DIR) / "content" / "bicycles";

// Throws on text that is not JSON, so it suits only files known to be well formed.
json ReadJson(const fs::path& file) {
    std::ifstream in(file);
    return json::parse(in);
}

// Replaces the whole file. The temporary stream closes at the end of the statement, so the text is
// on file before a catalog reads it.
void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

// A scratch copy of the shipped folder that a test may spoil.
class BicycleFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together give each test its own folder, even when
        // several run at once.
        folder_ = fs::temp_directory_path() / ("bicycles-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an interrupted run may have left under the same name; copy_file fails on a
        // file that already exists.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        for (const auto& entry : fs::directory_iterator(kShipped))
            fs::copy_file(entry.path(), folder_ / entry.path().filename());
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Pads the index to two digits as the shipped names do, so 7 gives bicycle_07.json.
    fs::path file(int index) const {
        char name[32];
        std::snprintf(name, sizeof name, "bicycle_%02d.json", index);
        return folder_ / name;
    }
    // The file is parsed, changed and written back whole, so it stays valid JSON and any refusal
    // comes from the change itself.
    void edit(int index, const std::function<void(json&)>& change) {
        json data = ReadJson(file(index));
        change(data);
        WriteText(file(index), data.dump(2));
    }

    fs::path folder_;
};

// One way to spoil a good bicycle, with the refusal it must bring.
struct Fault {
    const char* what;
    std::function<void(json&)> spoil;
    // The full path of the field, compared exactly; list entries count from zero in brackets.
    const char* field;
    // Only a part of the message, so its wording may change around it.
    const char* problem;
};

// The test library finds this by its argument's type, so it has to stay in the same namespace as
// Fault. Without it a failing case would be shown as raw bytes.
void PrintTo(const Fault& fault, std::ostream* out) { *out << fault.what; }

class RefusedFile : public ::testing::TestWithParam<Fault> {};

// Starts from a bicycle that is accepted and spoils it, so the fault reported is the one put in.
// Parse gets the text and the file's name separately; here the name serves only for the message.
TEST_P(RefusedFile, NamesFileFieldAndProblem) {
    const Fault& fault = GetParam();
    json data = ReadJson(kShipped / "bicycle_00.json");
    fault.spoil(data);
    game::ContentError error;
    const auto bicycle = game::BicycleTemplateReader::Parse(data.dump(2), "bicycles/bicycle_00.json", error);
    // Fatal, because the error is worth reading only after a refusal.
    ASSERT_FALSE(bicycle) << fault.what;
    EXPECT_EQ(error.file, "bicycles/bicycle_00.json");
    EXPECT_EQ(error.field, fault.field) << error.message();
    EXPECT_NE(error.problem.find(fault.problem), std::string::npos) << error.message();
    const std::string message = error.message();
    EXPECT_NE(message.find("bicycle_00.json"), std::string::npos);
    EXPECT_NE(message.find(fault.field), std::string::npos);
}

// The rows run from missing, mistyped and unknown fields, through values out of range, to values
// that are fine alone but disagree with others, such as a reversing speed above the top speed.
// They depend on the numbers in bicycle_00.json, so a change there can make a row harmless or set
// off another check first. For curves the later key of a bad pair is named, and two keys at one
// time count as out of order.
const Fault kFaults[] = {
    {"missing field", [](json& d) { d["controller"].erase("topSpeed"); }, "controller.topSpeed", "missing"},
    {"missing record", [](json& d) { d.erase("geometry"); }, "geometry", "missing"},
    {"flag as text", [](json& d) { d["controller"]["isPremium"] = "yes"; }, "controller.isPremium", "true or false"},
    {"price with a fraction", [](json& d) { d["price"]["prizeAmount"] = 12.5; }, "price.prizeAmount", "whole number"},
    {"number as text", [](json& d) { d["status"]["impactThreshold"] = "8"; }, "status.impactThreshold",
     "must be a number"},
    {"rating above 100", [](json& d) { d["ratings"]["speed"] = 140; }, "ratings.speed", "between 0 and 100"},
    {"index beyond the garage", [](json& d) { d["index"] = 18; }, "index", "between 0 and 17"},
    {"negative mass", [](json& d) { d["bodies"]["frame"]["mass"] = -80; }, "bodies.frame.mass", "between"},
    {"point with two numbers",
     [](json& d) {
         // The fault is in the count, so the path names the whole point and no single entry.
         d["controller"]["centerOfMassOffset"] = json::array({0, 0.5});
     },
     "controller.centerOfMassOffset", "3 numbers"},
    {"curve keys out of order", [](json& d) { d["controller"]["steerAngle"][2]["time"] = 1; },
     "controller.steerAngle[2].time", "out of order"},
    {"curve key twice at one time", [](json& d) { d["controller"]["leanCurve"][1]["time"] = -1; },
     "controller.leanCurve[1].time", "out of order"},
    {"curve missing its negative side", [](json& d) { d["controller"]["accelerationCurve"].erase(0); },
     "controller.accelerationCurve", "cover -1 to 1"},
    {"brake that pushes forward", [](json& d) { d["controller"]["accelerationCurve"][0]["value"] = -50; },
     "controller.accelerationCurve", "evaluates to"},
    {"curve key without tangent", [](json& d) { d["controller"]["leanCurve"][0].erase("inTangent"); },
     "controller.leanCurve[0].inTangent", "missing"},
    {"misspelt field", [](json& d) { d["controller"]["topSped"] = 15; }, "controller.topSped", "unknown field"},
    {"colour by name", [](json& d) { d["colours"]["frame"] = "green"; }, "colours.frame", "#RRGGBB"},
    {"colour with bad digits", [](json& d) { d["colours"]["rim"] = "#12G456"; }, "colours.rim", "#RRGGBB"},
    {"two-line description", [](json& d) { d["description"] = "Fast.\nReally fast."; }, "description", "single line"},
    {"empty name", [](json& d) { d["name"] = " "; }, "name", "empty"},
    {"two kinds at once", [](json& d) { d["controller"]["isFatBike"] = true; }, "controller.isFatBike", "at most one"},
    {"dynamic above static friction",
     [](json& d) {
         // The pair holds static friction first and dynamic second, so 0.9 after 0.5 breaks the
         // rule.
         d["controller"]["wheelFrictionSettings"]["rFriction"] = json::array({0.5, 0.9});
     },
     "controller.wheelFrictionSettings.rFriction", "must not exceed"},
    {"left pedal on the right", [](json& d) { d["controller"]["pedalAdjustments"]["lPedalOffset"][0] = 0.09; },
     "controller.pedalAdjustments.lPedalOffset[0]", "left"},
    {"template that plays back", [](json& d) { d["controller"]["wayPointSystem"]["recordingState"] = "Playback"; },
     "controller.wayPointSystem.recordingState", "\"DoNothing\" or \"Record\""},
    {"no frames between recordings", [](json& d) { d["controller"]["wayPointSystem"]["frameIncrement"] = 0; },
     "controller.wayPointSystem.frameIncrement", "between 1 and"},
    {"stunts below the airborne height", [](json& d) { d["controller"]["airTimeSettings"]["heightThreshold"] = 1.0; },
     "controller.airTimeSettings.heightThreshold", "between"},
    {"reverse faster than forward", [](json& d) { d["controller"]["reversingSpeed"] = 30; },
     "controller.reversingSpeed", "below topSpeed"},
    {"wheelbase that does not fit the wheels", [](json& d) { d["geometry"]["wheelbase"] = 1.5; }, "geometry.wheelbase",
     "wheel centres"},
    {"floating wheel", [](json& d) { d["geometry"]["frontWheel"]["centre"][1] = 0.6; }, "geometry.frontWheel.centre[1]",
     "ground"},
    {"physics wheel smaller than the tyre", [](json& d) { d["bodies"]["rearWheel"]["radius"] = 0.3; },
     "bodies.rearWheel.radius", "rear wheel"},
    {"physics wheel away from its wheel", [](json& d) { d["bodies"]["frontWheel"]["position"][2] = 0.9; },
     "bodies.frontWheel.position", "front wheel"},
    {"crank longer than its pedal circle", [](json& d) { d["geometry"]["crank"]["length"] = 0.2; },
     "geometry.crank.length", "crankRadius"},
    {"pedals in the ground", [](json& d) { d["geometry"]["crank"]["axle"][1] = 0.15; }, "geometry.crank.axle",
     "ground"},
    {"chain with one gear", [](json& d) { d["geometry"].erase("rGear"); }, "geometry.rGear", "both gears"},
    {"ring too big for its teeth", [](json& d) { d["geometry"]["fGear"]["radius"] = 0.15; }, "geometry.fGear.radius",
     "teeth"},
    {"tube of no length", [](json& d) { d["geometry"]["tubes"][0]["to"] = d["geometry"]["tubes"][0]["from"]; },
     "geometry.tubes[0].to", "at least 0.01"},
    {"too few tubes", [](json& d) { d["geometry"]["tubes"] = json::array({d["geometry"]["tubes"][0]}); },
     "geometry.tubes", "three"},
    {"rear spring without pivot",
     [](json& d) {
         // Sets the spring as well, so that a pivot is required whatever the shipped bicycle has.
         d["suspension"]["rearSpring"] = 9000;
         // Written as a JSON null with the key still there, so this tests a pivot declared absent
         // and not a missing field.
         d["suspension"]["rearPivot"] = nullptr;
     },
     "suspension.rearPivot", "pivot"},
    {"file holding a list",
     [](json& d) {
         // Well-formed JSON of the wrong shape. The fault lies in the file as a whole, so no field
         // goes with it.
         d = json::array({1, 2});
     },
     "", "one object"},
};

// Makes each row a test of its own, so one failing row does not hide the others.
INSTANTIATE_TEST_SUITE_P(Faults, RefusedFile, ::testing::ValuesIn(kFaults));

TEST(RefusedText, BrokenJsonIsNamedWithItsFileAndWhereItBreaks) {
    game::ContentError error;
    // The text stops after 14 characters, so the parser meets its end at column 15, the place the
    // message must give.
    EXPECT_FALSE(game::BicycleTemplateReader::Parse("{ \"index\": 0, ", "bicycle_04.json", error));
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // message begins with these words.
    EXPECT_EQ(error.message().rfind("bicycle_04.json: is not valid JSON: ", 0), 0u) << error.message();
    EXPECT_NE(error.message().find("line 1, column 15"), std::string::npos) << error.message();
}

TEST(RefusedText, NumbersBeyondADoubleAreBadJsonAndAPipeIsNotRead) {
    // These follow JSON's grammar, but a double ends near 1.8e308. The last text is also a list,
    // yet the number is what gets reported, because parsing comes before the check for one object.
    for (const char* text : {"{ \"index\": 1e999 }", "{ \"tuning\": [1e400] }", "[-1e999]"}) {
        game::ContentError error;
        EXPECT_FALSE(game::BicycleTemplateReader::Parse(text, "bicycle_04.json", error)) << text;
        EXPECT_EQ(error.message().rfind("bicycle_04.json: is not valid JSON: ", 0), 0u) << error.message();
    }
    const auto pipe = std::filesystem::temp_directory_path() /
                      ("bicycle-pipe-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + ".json");
    // mkfifo fails when the name is already taken, so anything left there goes first.
    std::filesystem::remove(pipe);
    // Opening a pipe to read normally waits for a writer, and none ever comes here. Read therefore
    // has to look at the kind of file before opening it, or this test would hang.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    game::ContentError error;
    EXPECT_FALSE(game::BicycleTemplateReader::Read(pipe, error));
    EXPECT_EQ(error.message(), pipe.string() + ": is a pipe, not a regular file");
    std::filesystem::remove(pipe);
}

// The control for the tests below: an untouched copy loads, so their refusals come from what they
// change.
TEST_F(BicycleFolder, ShippedCopyLoads) {
    BicycleCatalog catalog;
    EXPECT_TRUE(catalog.Load(folder_)) << catalog.errorText();
}

TEST_F(BicycleFolder, OneFaultyFileRefusesTheWholeCatalog) {
    // Two files are spoiled to show that loading goes on past the first fault and reports both in
    // one go.
    edit(7, [](json& d) { d["geometry"]["saddle"].erase("width"); });
    edit(12, [](json& d) { d["colours"]["tyre"] = 3; });
    BicycleCatalog catalog;
    EXPECT_FALSE(catalog.Load(folder_));
    EXPECT_FALSE(catalog.loaded());
    EXPECT_TRUE(catalog.bicycles().empty());
    // Exactly two: the refused files must not also bring complaints that indexes 7 and 12 are
    // missing.
    ASSERT_EQ(catalog.errors().size(), 2u) << catalog.errorText();
    EXPECT_NE(catalog.errorText().find("bicycle_07.json: geometry.saddle.width: missing"), std::string::npos)
        << catalog.errorText();
    EXPECT_NE(catalog.errorText().find("bicycle_12.json: colours.tyre"), std::string::npos) << catalog.errorText();
}

TEST_F(BicycleFolder, DuplicateIndexNamesBothFiles) {
    edit(3, [](json& d) { d["index"] = 9; });
    BicycleCatalog catalog;
    EXPECT_FALSE(catalog.Load(folder_));
    const std::string text = catalog.errorText();
    // The file numbered 09 is blamed although 03 was edited, because it is the later one to claim
    // index 9. The message names both, as either could be wrong.
    EXPECT_NE(text.find("bicycle_09.json: index: index 9 is already used by"), std::string::npos) << text;
    EXPECT_NE(text.find("bicycle_03.json"), std::string::npos) << text;
    // Moving a bicycle to 9 also leaves a gap at 3, which is reported besides the clash.
    EXPECT_NE(text.find("no bicycle has index 3"), std::string::npos) << text;
}

TEST_F(BicycleFolder, WrongNumberOfBicyclesIsRefused) {
    // Takes out the last one, so the numbering has no hole and only the count is off.
    fs::remove(file(17));
    BicycleCatalog catalog;
    EXPECT_FALSE(catalog.Load(folder_));
    EXPECT_NE(catalog.errorText().find("expected 18 bicycle files, found 17"), std::string::npos)
        << catalog.errorText();

    // Seventeen files and two copies make 19, which tests the count from above. The copies repeat
    // indexes as well, so the test only looks for the count among the errors.
    fs::copy_file(file(16), folder_ / "bicycle_16_copy.json");
    fs::copy_file(file(15), folder_ / "bicycle_15_copy.json");
    EXPECT_FALSE(catalog.Load(folder_));
    EXPECT_NE(catalog.errorText().find("found 19"), std::string::npos) << catalog.errorText();
}

TEST_F(BicycleFolder, TooFewPlainBicyclesForTheComputerRidersIsRefused) {
    // Makes 2 to 17 premium and leaves 0 and 1 as they are, which are the two plain ones the
    // message counts.
    for (int i = 2; i < 18; ++i) edit(i, [](json& d) { d["controller"]["isPremium"] = true; });
    BicycleCatalog catalog;
    EXPECT_FALSE(catalog.Load(folder_));
    EXPECT_NE(catalog.errorText().find("controller.isPremium: only 2 bicycles are not premium"), std::string::npos)
        << catalog.errorText();
}

TEST_F(BicycleFolder, OtherFilesInTheFolderAreIgnoredButAMissingFolderIsNot) {
    // Not even JSON, so the load would fail if the catalog tried to read it.
    WriteText(folder_ / "notes.txt", "not a bicycle");
    BicycleCatalog catalog;
    EXPECT_TRUE(catalog.Load(folder_)) << catalog.errorText();
    // The path in the message must end in the missing folder's name, which tells a mistyped folder
    // from an empty one.
    EXPECT_FALSE(catalog.Load(folder_ / "missing"));
    EXPECT_NE(catalog.errorText().find("missing: is not a folder"), std::string::npos) << catalog.errorText();
}

TEST_F(BicycleFolder, FailedReloadKeepsTheBicyclesLoadedBefore) {
    BicycleCatalog catalog;
    ASSERT_TRUE(catalog.Load(folder_)) << catalog.errorText();
    // Kept as a value and not as a pointer into the catalog, since a reload may replace the list
    // it would lead to.
    const float shippedTopSpeed = catalog.Find(5)->controller.topSpeed;
    edit(5, [](json& d) { d["controller"]["topSpeed"] = 99; });
    EXPECT_FALSE(catalog.Load(folder_));
    EXPECT_NE(catalog.errorText().find("bicycle_05.json: controller.topSpeed: must be between 1 and 60, not 99"),
              std::string::npos)
        << catalog.errorText();
    // A failed load must leave the earlier list whole, so new bicycles may take its place only
    // once all of them have passed. The catalog that stayed empty after a refusal above had
    // nothing loaded before.
    ASSERT_EQ(catalog.count(), 18);
    EXPECT_EQ(catalog.Find(5)->controller.topSpeed, shippedTopSpeed);
    // The refusal has to reach the debug log too, where it can be seen without asking the catalog
    // for its errors.
    EXPECT_TRUE(engine::Debug::contains("bicycle_05.json: controller.topSpeed"));
}

}  // namespace
