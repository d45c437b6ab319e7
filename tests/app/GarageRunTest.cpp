// A bicycle bought and equipped in the garage of the real program is the one the next race rides,
// in that run and in the next one: the purchase and the balance survive a restart.
#include <string>

#include "game/race/RaceReport.h"
#include "tests/app/ProgramRun.h"

namespace {

using GarageRun = apptest::ProgramFixture;

// Three separate processes share one data folder, which is the only link between them: the first
// buys, the second races and the third looks at the garage again. Their order matters, since the
// later two read what the first one saved.
TEST_F(GarageRun, ABicycleBoughtInTheGarageRidesTheNextRaceAndStaysBought) {
    // The balance is set before the wait so that the home panel already shows it when it appears.
    // One step to the right selects Snowplough, which the save knows as bicycle 5, and buying it
    // takes 5000 coins down to 2500 and equips it at once. The stored balance is checked 2 frames
    // after the click, the coin label only 20 frames later, a further second at 0.05 s a frame.
    // CurrentBicycleIndex is checked last, once the race scene has opened.
    const auto script = writeFile("buy.txt",
                                  "set float TotalCoins 5000\n"
                                  "wait 8\n"
                                  "expect visible HomePanel\n"
                                  "expect text CoinsText \"5000\"\n"
                                  "click BicycleTab\n"
                                  "frames 2\n"
                                  "expect visible GaragePanel\n"
                                  "key tap Right\n"
                                  "frames 2\n"
                                  "expect text GaragePanelStatCard/ItemName \"Snowplough\"\n"
                                  "expect visible GaragePanelStatButton/Buy\n"
                                  "click GaragePanelStatButton\n"
                                  "frames 2\n"
                                  "expect stored BicycleLockStatus_5 1\n"
                                  "expect stored CurrentEquipedBicycleIndex 5\n"
                                  "expect stored TotalCoins 2500\n"
                                  "expect visible GaragePanelStatButton/Equipped\n"
                                  "expect visible GaragePanelTile_5/Equipped\n"
                                  "frames 20\n"
                                  "expect text CoinsText \"2500\"\n"
                                  "click GaragePanelContinue\n"
                                  "frames 2\n"
                                  "expect visible MapPanel\n"
                                  "click PlayButton\n"
                                  "frames 3\n"
                                  "wait 5.5\n"
                                  "expect log \"Loading done: opening scene 2\"\n"
                                  "frames 3\n"
                                  "expect stored CurrentBicycleIndex 5\n"
                                  "quit\n");
    const auto bought = run("--headless --ads never --fixed-dt 0.05 --script " + script.string());
    // An assertion that stops the test, because the two later runs mean nothing without the
    // purchase.
    ASSERT_EQ(bought.status, 0) << bought.output;

    const auto report = file("race.json");
    // The command names no bicycle, so the one in the report comes from the save. Four seconds, or
    // 200 steps of 0.02 s, end the run before the 8 s countdown is over: the report only has to
    // say who rides what.
    const auto raced = run("--headless --seed 1 --fixed-dt 0.02 --seconds 4 --race 0 0 --race-report " +
                           report.string());
    std::string error;
    const auto read = game::RaceReport::Read(report, error);
    // Stops here if the report could not be read, since the lines below dereference it; the
    // reader's error and the program's output go into the failure message.
    ASSERT_TRUE(read) << error << raced.output;
    // The player's entry is the first of the riders, and the name check guards the index used for
    // the bicycle.
    EXPECT_EQ(read->riders[0].name, "Player");
    EXPECT_EQ(read->riders[0].bicycle, 5);

    // Sets no coins, unlike the first script, so the 2500 shown and stored must have come from the
    // save. It also presses no arrow key: the garage is expected to open on the equipped bicycle.
    const auto check = writeFile("check.txt",
                                 "wait 8\n"
                                 "expect stored BicycleLockStatus_5 1\n"
                                 "expect stored TotalCoins 2500\n"
                                 "expect text CoinsText \"2500\"\n"
                                 "click BicycleTab\n"
                                 "frames 2\n"
                                 "expect text GaragePanelStatCard/ItemName \"Snowplough\"\n"
                                 "expect visible GaragePanelStatButton/Equipped\n"
                                 "quit\n");
    const auto restarted = run("--headless --ads never --fixed-dt 0.05 --script " + check.string());
    EXPECT_EQ(restarted.status, 0) << restarted.output;
}

}  // namespace
