/*
 * Puts unreadable saves into fresh folders and checks that opening one moves it aside unchanged,
 * reports it and goes on with a new, empty save. The damage functions each leave a different bad
 * save.db behind, and the first test takes all of them through the same steps. movedAside finds
 * the copies by the start of their names, which is how both tests count recoveries.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>
#include <fstream>

#include "engine/core/Debug.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/Prefs.h"
#include "tests/prefs/TempFolder.h"

namespace {

using engine::PreferencesStore;
using engine::PrefsOpenStatus;

// rfind with position 0 can only match at the start of the name, so it works as a "starts with"
// test. The order of the result is unspecified; callers use its size or a single entry.
std::vector<std::filesystem::path> movedAside(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().rfind("save.db.corrupt-", 0) == 0) out.push_back(entry.path());
    return out;
}

// A real save of many keys, then its third page overwritten: the file still opens but is damaged.
void writeDamagedSave(const std::filesystem::path& folder) {
    // 400 texts of 100 characters are 40,000 bytes, more than nine pages of 4096, so the third
    // page lies well inside the file.
    PreferencesStore::open(folder);
    for (int i = 0; i < 400; ++i)
        engine::Prefs::SetString("key" + std::to_string(i), std::string(100, char('a' + i % 26)));
    // The save must be complete and no longer in use before its bytes are changed from outside.
    PreferencesStore::close();
    // Opening with both in and out keeps the existing content; out alone would empty the file.
    std::fstream f(folder / "save.db", std::ios::in | std::ios::out | std::ios::binary);
    // Byte 8192 is where the third page begins. The first page, with SQLite's file header, stays
    // whole.
    f.seekp(4096 * 2);
    const std::string junk(64, '\xff');
    f.write(junk.data(), std::streamsize(junk.size()));
}

// A sound SQLite file whose table has the name prefs but other columns, so finding the name is not
// enough to accept a save.
void writeForeignDatabase(const std::filesystem::path& folder) {
    sqlite3* db = nullptr;
    sqlite3_open((folder / "save.db").c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE prefs (a INTEGER); INSERT INTO prefs VALUES (1);", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// A plain function pointer takes both the named functions and the lambdas below, as those capture
// nothing.
struct DamageCase {
    const char* name;
    void (*damage)(const std::filesystem::path&);
};

TEST(SaveRecovery, AnUnreadableSaveIsMovedAsideReportedAndPlayGoesOnFromAFreshSave) {
    const DamageCase cases[] = {
        {"not a database",
         [](const std::filesystem::path& d) { test::TempFolder::write(d / "save.db", std::string(5000, 'z')); }},
        {"damaged page", writeDamagedSave},
        {"another program's table", writeForeignDatabase},
        {"another program's database without our table",
         [](const std::filesystem::path& d) {
             // Also a sound database, but without a prefs table: it must be moved aside, not taken
             // over by adding the table.
             sqlite3* db = nullptr;
             sqlite3_open((d / "save.db").c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE photos (id INTEGER); INSERT INTO photos VALUES (7);", nullptr, nullptr,
                          nullptr);
             sqlite3_close(db);
         }},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder dir;
        c.damage(dir.path());
        const std::string original = test::TempFolder::read(dir / "save.db");
        // The log and the notice outlast a case. They are cleared after the damage is done, as
        // that may open a store itself, so what is found below comes from the open under test.
        engine::Debug::clear();
        PreferencesStore::clearRecoveryNotice();

        const auto result = PreferencesStore::open(dir.path());
        EXPECT_EQ(result.status, PrefsOpenStatus::Recovered);
        const auto moved = movedAside(dir.path());
        ASSERT_EQ(moved.size(), 1u);
        // Compared inside EXPECT_TRUE so that a failure does not print the whole binary content.
        EXPECT_TRUE(test::TempFolder::read(moved[0]) == original) << "the copy differs from the original";
        EXPECT_NE(result.message.find((dir / "save.db").string()), std::string::npos) << result.message;
        EXPECT_NE(result.message.find(moved[0].string()), std::string::npos) << result.message;
        EXPECT_TRUE(engine::Debug::contains(result.message));
        EXPECT_EQ(PreferencesStore::recoveryNotice(), result.message);

        EXPECT_FALSE(engine::Prefs::HasKey("key1"));
        engine::Prefs::SetInt("fresh", 1);
        PreferencesStore::close();
        // Opened, not Recovered: the fresh save must itself pass the checks that the old one
        // failed.
        EXPECT_EQ(PreferencesStore::open(dir.path()).status, PrefsOpenStatus::Opened);
        EXPECT_EQ(engine::Prefs::GetInt("fresh", 0), 1);
        PreferencesStore::close();
    }
}

TEST(SaveRecovery, ASecondRecoveryKeepsTheFirstCopy) {
    test::TempFolder dir;
    for (int round = 0; round < 2; ++round) {
        PreferencesStore::close();
        // The rounds write different text, and the second overwrites the fresh save that the first
        // recovery made.
        test::TempFolder::write(dir / "save.db", "garbage " + std::to_string(round) + std::string(2000, 'g'));
        EXPECT_EQ(PreferencesStore::open(dir.path()).status, PrefsOpenStatus::Recovered);
    }
    PreferencesStore::close();
    EXPECT_EQ(movedAside(dir.path()).size(), 2u);
}

}  // namespace
