// The garage's content file: the game's own file reads, and each kind of fault is refused with the
// file and the field named.
#include <gtest/gtest.h>

#include <filesystem>

#include "game/garage/GarageContent.h"

namespace {

using game::GarageContent;

// The fault cases below edit this text by substring, so each `from` they use must occur in it word
// for word.
const std::string kGood = R"({
  "bicycleTypes": ["A", "B", "C", "D"],
  "riderTypes": ["E", "F", "G"],
  "upgrades": {"speed": [0, 10], "jump": [0, 20, 30], "coin": [5, 0, 7]}
})";

TEST(GarageContentFile, TheGamesOwnFileAndAGoodTextRead) {
    GarageContent read = GarageContent::Load(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content");
    EXPECT_EQ(read.bicycleTypes.size(), 4u);
    EXPECT_EQ(read.speedPrices.front(), 0);
    // A good text fills `read` in place, over the values the game's own file gave it.
    game::ContentError error;
    ASSERT_TRUE(GarageContent::Parse(kGood, "garage.json", read, error)) << error.message();
    EXPECT_EQ(read.riderTypes[2], "G");
    EXPECT_EQ(read.coinPrices, (std::vector<int>{5, 0, 7}));
}

TEST(GarageContentFile, FaultsNameTheFieldAndLeaveTheValuesAsTheyWere) {
    struct Case {
        std::string from, to, field;
    };
    // A wrong number of entries names the whole list, as with three bicycle types or a single
    // speed price. A bad entry is named by its index from zero: the blank third rider type gives
    // riderTypes[2]. Renaming "coin" to "coins" is reported as a fault of upgrades.coin, the key
    // that is then absent.
    const Case cases[] = {
        {R"(["A", "B", "C", "D"])", R"(["A", "B", "C"])", "bicycleTypes"},
        {R"("G"])", R"(" "])", "riderTypes[2]"},
        {"[0, 10]", "[0, 10.5]", "upgrades.speed[1]"},
        {"[0, 10]", "[0]", "upgrades.speed"},
        {"[0, 20, 30]", "[0, -20, 30]", "upgrades.jump[1]"},
        {R"("coin")", R"("coins")", "upgrades.coin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.to);
        std::string text = kGood;
        // Replaces the first match only; "[0, 10]" can match nothing but the speed list.
        text.replace(text.find(c.from), c.from.size(), c.to);
        GarageContent kept = GarageContent::BuiltIn();
        game::ContentError error;
        EXPECT_FALSE(GarageContent::Parse(text, "garage.json", kept, error));
        EXPECT_EQ(error.file, "garage.json");
        EXPECT_EQ(error.field, c.field);
        EXPECT_EQ(kept.bicycleTypes, GarageContent::BuiltIn().bicycleTypes);
    }
}

}  // namespace
