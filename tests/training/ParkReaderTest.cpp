// The stunt park's file: the shipped park reads, and a faulty one is refused with its field.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "game/training/ParkReader.h"

namespace {

using game::ContentError;
using game::ParkPieceKind;
namespace ParkReader = game::ParkReader;

TEST(ParkFile, TheShippedParkHasEveryKindOfPieceInsideIt) {
    ContentError error;
    const auto park = ParkReader::Read(ParkReader::ParkFile(std::filesystem::path(BIKESTUNT_SOURCE_DIR) / "content"),
                                       error);
    // Stops the test when the read failed, since the loop below dereferences park; the reader's
    // message then tells why.
    ASSERT_TRUE(park) << error.message();
    // The kinds are listed by hand, so a kind added to the enum goes unchecked until it is added
    // here too.
    for (ParkPieceKind kind :
         {ParkPieceKind::Kicker, ParkPieceKind::Table, ParkPieceKind::Landing, ParkPieceKind::HalfPipe,
          ParkPieceKind::Wood, ParkPieceKind::LogRail, ParkPieceKind::Circuit, ParkPieceKind::Respawn}) {
        bool found = false;
        for (const auto& piece : park->pieces) found = found || piece.kind == kind;
        EXPECT_TRUE(found) << "kind " << int(kind);
    }
}

TEST(ParkFile, AFaultyParkIsRefusedNamingTheField) {
    // A valid opening that stops inside the pieces array. Each case adds its pieces and "]}", so
    // whatever the parser refuses lies in the pieces.
    const std::string head = R"({"name": "P", "environment": 1, "size": 100, "start": {"at": [0, 0]}, "pieces": [)";
    struct Case {
        std::string pieces;
        std::string field;
        std::string problem;
    };
    // The third case puts a good kicker first, so the reported index must be 1 and not 0. The
    // fourth misspells a key, which must be refused by name rather than passed over.
    for (const Case& c : {Case{R"({"kind": "ramp", "at": [0, 0]})", "pieces[0].kind", "no piece kind"},
                          {R"({"kind": "kicker", "at": [0, 60]})", "pieces[0].at[1]", "between"},
                          {R"({"kind": "kicker", "at": [0, 0]}, {"kind": "logs", "at": [1, 1], "count": 9})",
                           "pieces[1].count", "between"},
                          {R"({"kind": "table", "at": [0, 0], "hieght": 2})", "pieces[0].hieght", ""},
                          {R"({"kind": "halfpipe", "at": [0, 0], "height": 0})", "pieces[0].height", "between"}}) {
        ContentError error;
        EXPECT_FALSE(ParkReader::Parse(head + c.pieces + "]}", "park.json", error)) << c.pieces;
        EXPECT_EQ(error.field, c.field) << c.pieces;
        // An empty problem is found at position 0 of any text, so the misspelt key is checked by
        // its field alone.
        EXPECT_NE(error.problem.find(c.problem), std::string::npos) << error.message();
    }
}

}  // namespace
