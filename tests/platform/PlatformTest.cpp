/*
 * Checks how the engine deals with the system it runs on: where data is kept, who holds that
 * folder, what the clock reads, and how records and files are read. Files are made in temporary
 * folders, so the tests do not touch a player's data. Some state is shared by the whole process,
 * namely environment variables, the current data folder and the clock's source and offset. The
 * tests put the environment and the clock back when done, since later tests in the same run would
 * otherwise see the changes.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdlib>
#include <ctime>
#include <random>

#include "engine/platform/DataFolder.h"
#include "engine/platform/DeviceMemory.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/JsonRecord.h"
#include "engine/platform/LocalClock.h"
#include "engine/platform/RegularFile.h"
#include "tests/prefs/TempFolder.h"

namespace {

using engine::JsonRecord;
using engine::LocalClock;

// Sets an environment variable for the life of the object.
class ScopedEnv {
public:
    // Only the pointer to the name is kept, so the name must outlive the object, as a literal
    // does. The old value is copied because setenv may overwrite the text getenv points to. A null
    // value removes the variable.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    // A variable that was set to an empty text is set to that again and not removed; had_ tells
    // the two apart.
    ~ScopedEnv() {
        if (had_) setenv(name_, old_.c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(DataFolderTest, TheOptionWinsThenXdgThenTheHomeFolder) {
    ScopedEnv home("HOME", "/home/rider");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/xdg/data");
        EXPECT_EQ(engine::DataFolder::resolve("/given/dir"), "/given/dir");
        EXPECT_EQ(engine::DataFolder::resolve(""), "/xdg/data/bikestunt");
    }
    // XDG_DATA_HOME counts only as an absolute path, so an empty or relative value falls back to
    // the home folder just as an unset one does.
    for (const char* ignored : {"", "relative/path"}) {
        ScopedEnv xdg("XDG_DATA_HOME", ignored);
        EXPECT_EQ(engine::DataFolder::resolve(""), "/home/rider/.local/share/bikestunt") << ignored;
    }
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(engine::DataFolder::resolve(""), "/home/rider/.local/share/bikestunt");
}

TEST(DataFolderTest, TheFolderIsCreatedWhenMissingAndAFileInTheWayIsReported) {
    test::TempFolder dir;
    EXPECT_EQ(engine::DataFolder::ensureExists(dir / "a/b/c"), "");
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a/b/c"));
    test::TempFolder::write(dir / "file", "x");
    // A folder cannot be made below a regular file, and the message must name the whole path that
    // was asked for.
    const std::string error = engine::DataFolder::ensureExists(dir / "file" / "sub");
    EXPECT_NE(error.find((dir / "file" / "sub").string()), std::string::npos) << error;
    // The trailing slash must be dropped on the way in: callers add "/" themselves, and the
    // strings compared would differ by a double slash.
    engine::DataFolder::setCurrent(dir.path().string() + "/");
    EXPECT_EQ(engine::DataFolder::persistentDataPath() + "/lastsavedtick.txt", (dir / "lastsavedtick.txt").string());
}

TEST(FolderLockTest, OnlyOneProcessHoldsTheFolder) {
    test::TempFolder dir;
    std::string error;
    bool elsewhere = false;
    auto lock = engine::FolderLock::acquire(dir.path(), error, elsewhere);
    ASSERT_TRUE(lock) << error;
    // The lock has to be tried from a second process while this one still holds it.
    const pid_t child = fork();
    if (child == 0) {
        std::string childError;
        bool childElsewhere = false;
        const bool got = engine::FolderLock::acquire(dir.path(), childError, childElsewhere) != nullptr;
        // The child reports through its exit status, 0 only if it was refused and told that
        // another process holds the lock. _exit skips destructors and exit handlers, so the child
        // does not clean up or report on the parent's behalf.
        _exit(!got && childElsewhere ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    // Destroying the lock object releases the folder, so the next attempt must succeed.
    lock.reset();
    EXPECT_TRUE(engine::FolderLock::acquire(dir.path(), error, elsewhere));
}

TEST(LocalClockTest, TicksCountFromTheFirstDayOfYearOne) {
    EXPECT_EQ(LocalClock::ticksOf(1, 1, 1), 0);
    EXPECT_EQ(LocalClock::ticksOf(1, 1, 2), LocalClock::ticksPerDay);
    EXPECT_EQ(LocalClock::ticksOf(1970, 1, 1), 621355968000000000);
    EXPECT_EQ(LocalClock::ticksOf(2000, 3, 1) - LocalClock::ticksOf(2000, 2, 28),
              2 * LocalClock::ticksPerDay);  // leap year
    // 1900 divides by 100 but not by 400, so it has no 29 February, while 2000 has one.
    EXPECT_EQ(LocalClock::ticksOf(1900, 3, 1) - LocalClock::ticksOf(1900, 2, 28), LocalClock::ticksPerDay);
    EXPECT_EQ(LocalClock::ticksOf(2026, 12, 23, 13, 30, 15) - LocalClock::ticksOf(2026, 12, 23),
              (13 * 3600 + 30 * 60 + 15) * LocalClock::ticksPerSecond);
}

TEST(LocalClockTest, NowIsTheLocalWallClock) {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    // tm_year counts from 1900 and tm_mon from 0, while ticksOf takes the full year and months
    // from 1.
    const int64_t expected = LocalClock::ticksOf(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                                                 local.tm_min, local.tm_sec);
    // The difference is taken in integers first, because a double cannot hold every tick count of
    // this size exactly. Two seconds allow for the fraction dropped by time() and for the moment
    // between the two readings.
    EXPECT_NEAR(double(LocalClock::nowTicks() - expected), 0.0, 2.0 * LocalClock::ticksPerSecond);
    LocalClock::setSource([] { return int64_t(42); });
    EXPECT_EQ(LocalClock::nowTicks(), 42);
    // A null source brings the real clock back; the fixed one would otherwise stay for later
    // tests.
    LocalClock::setSource(nullptr);
    EXPECT_GT(LocalClock::nowTicks(), LocalClock::ticksOf(2020, 1, 1));
}

TEST(LocalClockTest, DatesReadBackFromTicksAndTheOffsetShiftsEveryReading) {
    using Date = LocalClock::Date;
    for (const Date d :
         {Date{1, 1, 1}, Date{1969, 12, 31}, Date{2000, 2, 29}, Date{2026, 12, 25}, Date{9999, 12, 31}}) {
        EXPECT_EQ(LocalClock::dateOf(LocalClock::ticksOf(d.year, d.month, d.day)), d) << d.year;
        // The last second of a day must still give that day, so dateOf has to round down.
        EXPECT_EQ(LocalClock::dateOf(LocalClock::ticksOf(d.year, d.month, d.day, 23, 59, 59)), d) << d.year;
    }
    EXPECT_EQ(LocalClock::dateOf(LocalClock::maxTicks), (Date{9999, 12, 31}));
    // maxTicks is the last tick of the year 9999: one more is midnight on 1 January 10000.
    EXPECT_EQ(LocalClock::maxTicks + 1, LocalClock::ticksOf(10000, 1, 1));

    LocalClock::setSource([] { return int64_t(1000); });
    // The offset is added to whatever the source returns, and 25 hours is enough to move the date
    // as well as the time.
    LocalClock::setOffset(25 * LocalClock::ticksPerHour);
    EXPECT_EQ(LocalClock::nowTicks(), 1000 + 25 * LocalClock::ticksPerHour);
    LocalClock::setOffset(0);
    EXPECT_EQ(LocalClock::nowTicks(), 1000);
    LocalClock::setSource(nullptr);
}

TEST(JsonRecordTest, TheTickRecordIsWrittenCompactlyAndReadBack) {
    test::TempFolder dir;
    // The extremes show that whole 64-bit values survive; a path through double would round them.
    // Each round saves over the file of the one before.
    for (int64_t ticks : {int64_t(0), int64_t(639000000000000000), int64_t(-5), INT64_MAX, INT64_MIN}) {
        JsonRecord record;
        record.setInt("ticks", ticks);
        ASSERT_TRUE(record.save(dir / "lastsavedtick.txt"));
        EXPECT_EQ(test::TempFolder::read(dir / "lastsavedtick.txt"), "{\"ticks\":" + std::to_string(ticks) + "}");
        const auto back = JsonRecord::load(dir / "lastsavedtick.txt");
        ASSERT_TRUE(back);
        EXPECT_EQ(back->getInt("ticks"), ticks);
    }
    // Nothing may be left under the temporary name once the saves are done.
    EXPECT_FALSE(std::filesystem::exists(dir / "lastsavedtick.txt.tmp"));
}

TEST(JsonRecordTest, MissingMembersReadAsZeroAndBadTextIsRefusedWithAReason) {
    const auto empty = JsonRecord::parse("{}");
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getInt("ticks"), 0);
    const auto other = JsonRecord::parse(R"({"ticks":"12","x":[1],"n":1.5,"b":true})");
    ASSERT_TRUE(other);
    EXPECT_EQ(other->getInt("ticks", -1), -1);  // text is not a number
    EXPECT_FALSE(other->has("x"));
    EXPECT_EQ(other->getNumber("n"), 1.5);
    EXPECT_EQ(other->getBool("b"), true);
    EXPECT_EQ(JsonRecord::parse(R"({"ticks":18446744073709551615})")->getInt("ticks", -1),
              -1);  // beyond 64 bits signed

    // Text is refused if it is empty, cut short, followed by anything after the object, or not an
    // object at the top; each refusal must give a reason.
    for (const char* bad : {"", "{", "{\"ticks\":}", "[1]", "12", "{\"ticks\":1}x", "\xff\xfe"}) {
        std::string error;
        EXPECT_FALSE(JsonRecord::parse(bad, &error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    std::string error;
    EXPECT_FALSE(JsonRecord::load("/nonexistent/folder/nextrewardtick.txt", &error));
    EXPECT_NE(error.find("/nonexistent/folder/nextrewardtick.txt"), std::string::npos) << error;
}

TEST(JsonRecordTest, MangledRecordsNeverCrashTheReader) {
    // A fixed seed repeats the same edits on each run, so a failing round can be reproduced.
    std::mt19937 rng(99);
    const std::string seed = R"({"ticks":638712345678901234,"s":"a\"b","f":-1.5e3,"t":true})";
    for (int round = 0; round < 20000; ++round) {
        std::string text = seed;
        const int edits = std::uniform_int_distribution<int>(1, 4)(rng);
        // Erasing may empty the text, and the loop must stop then, since size() - 1 would wrap
        // round to a huge index.
        for (int i = 0; i < edits && !text.empty(); ++i) {
            const size_t at = std::uniform_int_distribution<size_t>(0, text.size() - 1)(rng);
            switch (rng() % 3) {
                case 0: text[at] = char(rng()); break;
                case 1: text.erase(at, 1); break;
                // The literal holds 11 characters, so the index runs from 0 to 10 and never picks
                // the closing null.
                default: text.insert(at, 1, "{}[]\",:0-e\\"[rng() % 11]); break;
            }
        }
        std::string error;
        // Some edits leave valid text, so either outcome will do; a parsed record is then read as
        // well, and a refused one must say why.
        if (auto record = JsonRecord::parse(text, &error)) (void)record->getInt("ticks");
        else ASSERT_FALSE(error.empty());
    }
}

TEST(JsonRecordTest, MembersOfOtherKindsAreListedAsSkipped) {
    const auto record = JsonRecord::parse(R"({"a":null,"b":{},"c":[1],"d":2})");
    ASSERT_TRUE(record);
    // Null, object and array members do not spoil the record: their names are listed and the rest
    // stays readable.
    EXPECT_EQ(record->skipped(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(record->getInt("d"), 2);
}

TEST(RegularFileTest, OnlyRegularFilesUpToTheCapAreRead) {
    test::TempFolder dir;
    test::TempFolder::write(dir / "small", "abc");
    // One byte over the cap of 64 that the reader is given below.
    test::TempFolder::write(dir / "big", std::string(65, 'x'));
    std::filesystem::create_directory(dir / "folder");
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so the
    // reader must recognise it without blocking.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    // This device never reaches an end, so it has to be refused by kind rather than read up to the
    // cap.
    std::filesystem::create_symlink("/dev/zero", dir / "zero");
    std::filesystem::create_symlink(dir / "small", dir / "link");
    struct Case {
        const char* name;
        const char* problem;  // empty: read
    };
    const Case cases[] = {{"small", ""},
                          {"link", ""},
                          {"big", "is larger than 64 bytes"},
                          {"folder", "is a folder, not a file"},
                          {"pipe", "is a pipe, not a regular file"},
                          {"zero", "is a device, not a regular file"},
                          {"missing", "cannot be opened"}};
    for (const Case& c : cases) {
        std::string problem;
        const auto text = engine::RegularFile::Read(dir / c.name, 64, problem);
        EXPECT_EQ(text.has_value(), std::string(c.problem).empty()) << c.name;
        // The wording is compared exactly, and it must stay empty when the file is read.
        EXPECT_EQ(problem, c.problem) << c.name;
        if (text) {
            EXPECT_EQ(*text, "abc");
        }
    }
    EXPECT_EQ(engine::RegularFile::ShowSize(1 << 20), "1 MiB");
    EXPECT_EQ(engine::RegularFile::ShowSize(64 << 10), "64 KiB");
}

TEST(DeviceMemoryTest, ReportsTheMachinesMemory) { EXPECT_GT(engine::DeviceMemory::systemMemorySize(), 64); }

}  // namespace
