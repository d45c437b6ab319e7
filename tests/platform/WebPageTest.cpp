// Outside pages open through the desktop's opener, run directly with the address as its one
// argument. A recording program stands in for xdg-open on the PATH.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "engine/platform/WebPage.h"

namespace {

namespace fs = std::filesystem;

class WebPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folders.
        folder = fs::temp_directory_path() / ("webpage-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        record = folder / "args.txt";
        // Writes each argument on a line of its own, then renames, so a reader sees it whole.
        std::ofstream script(folder / "xdg-open");
        script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << record.string() << ".part'\nmv '"
               << record.string() << ".part' '" << record.string() << "'\n";
        // Closing writes out the buffered script, so it is complete before it can be run.
        script.close();
        fs::permissions(folder / "xdg-open", fs::perms::owner_all);
        const char* old = std::getenv("PATH");
        // The old PATH stays behind the new folder, because the script still needs to find mv.
        oldPath = old ? old : "";
        ::setenv("PATH", (folder.string() + ":" + oldPath).c_str(), 1);
    }
    void TearDown() override {
        ::setenv("PATH", oldPath.c_str(), 1);
        fs::remove_all(folder);
    }
    std::string recorded() const {
        // The opener may still be running when open returns, so this polls for up to 500 × 10 ms =
        // 5 s. If nothing arrives, the text is empty and the comparison fails.
        for (int i = 0; i < 500 && !fs::exists(record); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(record);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    fs::path folder, record;
    std::string oldPath;
};

TEST_F(WebPageTest, TheAddressReachesTheOpenerAsOneArgumentUntouchedByAnyShell) {
    const std::string address = "https://example.org/a?b=1&c=$(touch%20x);d='e'";
    ASSERT_TRUE(engine::WebPage::open(address));
    // The script ends each argument with a newline, so a single line equal to the address shows
    // that it was not split.
    EXPECT_EQ(recorded(), address + "\n");
    EXPECT_FALSE(fs::exists(folder / "x"));
}

TEST_F(WebPageTest, OnlyWholeHttpAddressesAreOpened) {
    for (const char* refused : {"", "file:///etc/passwd", "--help", "https://example.org/a b", "ftp://example.org",
                                "https://example.org/\nrm"})
        EXPECT_FALSE(engine::WebPage::open(refused)) << refused;
    EXPECT_TRUE(engine::WebPage::opensAddress("http://example.org"));
    // Gives an opener started by mistake time to leave its record before the check that there is
    // none.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(fs::exists(record)) << "nothing was run";
}

}  // namespace
