// The riders' content file: the game's own reads whole, a faulty one is refused with a message
// naming the file, the field and the problem.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/rider/RiderCatalog.h"

namespace {

using game::RiderCatalog;

// Returns the whole file as text. If it cannot be opened the result is empty, which is not valid
// JSON, so the parse in the test that uses it throws.
std::string GameFile() {
    std::ifstream in(std::string(BIKESTUNT_SOURCE_DIR) + "/content/riders/riders.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(RiderCatalog, ReadsTheTenRidersOfTheGame) {
    RiderCatalog c;
    ASSERT_TRUE(c.Load(std::string(BIKESTUNT_SOURCE_DIR) + "/content/riders")) << c.error().message();
    ASSERT_EQ(c.count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(c.Find(i)->index, i);
        EXPECT_FALSE(c.Find(i)->name.empty());
    }
    EXPECT_EQ(c.Find(0)->price.amountPrize, 0);
    // Valid indices run from 0 to 9; the first one past the end gives nullptr rather than an
    // error.
    EXPECT_EQ(c.Find(10), nullptr);
    // Indices 3 and 4 lie on either side of the boundary between the first two types.
    EXPECT_EQ(game::RiderTemplate::TypeOfIndex(3), 0);
    EXPECT_EQ(game::RiderTemplate::TypeOfIndex(4), 1);
    EXPECT_EQ(game::RiderTemplate::TypeOfIndex(9), 2);
}

TEST(RiderCatalog, FaultyFilesAreRefusedNamingFieldAndProblem) {
    // Each case spoils one thing in a copy of the good file. `field` is the beginning of the
    // expected field path and `problem` a piece of the message.
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
        const char* field;
        const char* problem;
    };
    const Case cases[] = {
        {"colour", [](auto& j) { j["riders"][2]["look"]["skin"] = "pink"; }, "riders[2].look.skin", "#RRGGBB"},
        {"choice", [](auto& j) { j["riders"][4]["look"]["build"] = "huge"; }, "riders[4].look.build", "\"slim\""},
        {"index", [](auto& j) { j["riders"][5]["index"] = 6; }, "riders[5].index", "place 5"},
        {"height", [](auto& j) { j["riders"][1]["look"]["height"] = 3.1; }, "riders[1].look.height", ""},
        {"missing", [](auto& j) { j["riders"][0]["ratings"].erase("skill"); }, "riders[0].ratings.skill", ""},
        {"unknown", [](auto& j) { j["riders"][9]["look"]["cape"] = true; }, "riders[9].look", "cape"},
        {"count", [](auto& j) { j["riders"].erase(9); }, "riders", ""},
    };
    const auto good = nlohmann::json::parse(GameFile());
    for (const Case& c : cases) {
        // A fresh copy each time, so the faults do not add up from case to case.
        auto j = good;
        c.spoil(j);
        RiderCatalog catalog;
        // Loading the good text first shows that the later refusal comes from the spoiled value,
        // and gives the catalog ten riders that a failed parse must leave in place.
        ASSERT_TRUE(catalog.Parse(good.dump(), "riders.json"));
        EXPECT_FALSE(catalog.Parse(j.dump(), "riders.json")) << c.what;
        EXPECT_EQ(catalog.error().file, "riders.json") << c.what;
        // rfind with position 0 tests for a prefix, so "riders[9].look" also accepts a longer path
        // such as "riders[9].look.cape".
        EXPECT_EQ(catalog.error().field.rfind(c.field, 0), 0u) << c.what << ": " << catalog.error().message();
        // An empty `problem` is found in any message, so those cases check the field alone.
        EXPECT_NE(catalog.error().message().find(c.problem), std::string::npos)
            << c.what << ": " << catalog.error().message();
        EXPECT_EQ(catalog.count(), 10) << "keeps what it held: " << c.what;
    }
    RiderCatalog broken;
    // Text that is not JSON at all must also come back as false with an error, not as an
    // exception.
    EXPECT_FALSE(broken.Parse("{ not json", "riders.json"));
    EXPECT_EQ(broken.error().file, "riders.json");
}

}  // namespace
