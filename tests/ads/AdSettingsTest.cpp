/*
 * Checks how advert settings reach the one shared AdSettings::current(), either from a JSON file
 * or from a command-line word. Both routes report through a returned string: empty means accepted,
 * otherwise it is a message to search. Each file test writes into its own temporary folder, calls
 * loadFile and then reads the shared settings back. Because those settings outlive a test, the
 * fixture puts the defaults back before and after each one.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "game/ads/AdSettings.h"
#include "tests/prefs/TempFolder.h"

namespace {

using game::AdFill;
using game::AdSettings;

class AdSettingsTest : public ::testing::Test {
protected:
    void SetUp() override { AdSettings::current() = AdSettings{}; }
    void TearDown() override { AdSettings::current() = AdSettings{}; }
    test::TempFolder dir;
};

TEST_F(AdSettingsTest, AGoodFileIsAppliedAndAMissingOneKeepsTheDefaults) {
    EXPECT_EQ(AdSettings::loadFile(dir / AdSettings::fileName), "");
    EXPECT_EQ(AdSettings::current().fill, AdFill::AfterLoading);
    test::TempFolder::write(dir / AdSettings::fileName,
                            R"({"fill":"never","rewardedSeconds":1.5,"interstitialInterval":0})");
    EXPECT_EQ(AdSettings::loadFile(dir / AdSettings::fileName), "");
    EXPECT_EQ(AdSettings::current().fill, AdFill::Never);
    EXPECT_EQ(AdSettings::current().rewardedSeconds, 1.5f);
    EXPECT_EQ(AdSettings::current().interstitialInterval, 0);
}

TEST_F(AdSettingsTest, WrongValuesAreNamedWithTheFileAndKeepTheirDefaults) {
    // Each case pairs the file's text with a fragment the message must contain. Broken JSON, a
    // wrong top level, a wrong type, a bad value and an unknown key are told apart.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"fill":"sometimes"})", "\"fill\""},
        {R"({"loadSeconds":-3})", "\"loadSeconds\""},
        {R"({"rewardedSeconds":"five"})", "\"rewardedSeconds\""},
        {R"({"fill":"always",)", "not valid JSON"},
        {R"([1,2])", "not a JSON object"},
        {R"({"fill":null})", "\"fill\" must be text"},
        {R"({"fill":{}})", "\"fill\" must be text"},
        {R"({"loadSeconds":[]})", "\"loadSeconds\" must be a number"},
        {R"({"fil":"never"})", "\"fil\" is not an advert setting"},
    };
    for (const auto& [text, named] : cases) {
        SCOPED_TRACE(text);
        // Reset per case, so a value let through by one case can't hide in the next.
        AdSettings::current() = AdSettings{};
        test::TempFolder::write(dir / AdSettings::fileName, text);
        const std::string message = AdSettings::loadFile(dir / AdSettings::fileName);
        EXPECT_NE(message.find((dir / AdSettings::fileName).string()), std::string::npos) << message;
        EXPECT_NE(message.find(named), std::string::npos) << message;
        EXPECT_EQ(AdSettings::current().fill, AdFill::AfterLoading);
        EXPECT_EQ(AdSettings::current().loadSeconds, 2);
        EXPECT_EQ(AdSettings::current().rewardedSeconds, 5);
    }
}

TEST_F(AdSettingsTest, AFolderOrPipeInThePlaceOfTheFileIsNamedAsSuch) {
    std::filesystem::create_directory(dir / AdSettings::fileName);
    EXPECT_NE(AdSettings::loadFile(dir / AdSettings::fileName).find("is a folder, not a file"), std::string::npos);
    // The folder has to go first, since the pipe takes the same path.
    std::filesystem::remove(dir / AdSettings::fileName);
    // Opening a pipe for reading normally blocks until a writer comes, so a loader that simply
    // opened this path would hang.
    ASSERT_EQ(::mkfifo((dir / AdSettings::fileName).c_str(), 0600), 0);
    EXPECT_NE(AdSettings::loadFile(dir / AdSettings::fileName).find("is a pipe"), std::string::npos);
    EXPECT_EQ(AdSettings::current().fill, AdFill::AfterLoading);
}

TEST_F(AdSettingsTest, TheCommandLineChoosesTheFill) {
    EXPECT_EQ(AdSettings::applyOverride("never"), "");
    EXPECT_EQ(AdSettings::current().fill, AdFill::Never);
    EXPECT_EQ(AdSettings::applyOverride("always"), "");
    EXPECT_EQ(AdSettings::current().fill, AdFill::Always);
    // A bare number selects AfterLoading and is also the loading time in seconds.
    EXPECT_EQ(AdSettings::applyOverride("4.5"), "");
    EXPECT_EQ(AdSettings::current().fill, AdFill::AfterLoading);
    EXPECT_EQ(AdSettings::current().loadSeconds, 4.5f);
    for (const char* bad : {"", "sometimes", "-1", "3s", "after", "nan"}) {
        EXPECT_NE(AdSettings::applyOverride(bad), "") << bad;
        // Still 4.5 from the last good override: a refused one changes nothing.
        EXPECT_EQ(AdSettings::current().loadSeconds, 4.5f) << bad;
    }
}

}  // namespace
