/*
 * Checks the preferences store by writing through Prefs, closing and opening the same folder, and
 * reading back what reached the disk. Prefs calls name no store: they act on the current one,
 * which open() or openInMemory() puts in place for the whole process. The Store fixture opens a
 * store before each of its tests and closes it after; the StoreLock and StoreFailure tests do
 * their own opening and closing. The lock test also needs a second process, which forkHolder
 * provides and the test has to kill and wait for.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/Prefs.h"
#include "tests/prefs/TempFolder.h"

namespace {

using engine::PreferencesStore;
using engine::Prefs;
using engine::PrefsOpenStatus;

// The folder is a member, so it is removed when the fixture is destroyed, after TearDown has
// closed the store that keeps its file there.
class Store : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(PreferencesStore::open(dir.path()).status, PrefsOpenStatus::Opened); }
    void TearDown() override { PreferencesStore::close(); }
    // Closing writes whatever is still pending, so tests may call this without Save or a frame. A
    // failed ASSERT here leaves only this function; the calling test carries on.
    void reopen() {
        PreferencesStore::close();
        ASSERT_EQ(PreferencesStore::open(dir.path()).status, PrefsOpenStatus::Opened);
    }
    test::TempFolder dir;
};

// Floats are compared exactly: 0.1f has no exact binary form, so a store that rounded it on the
// way would fail. INT32_MIN covers the lowest end of the int range.
TEST_F(Store, TypedValuesReadBackAfterReopenAndAnotherTypeReadsAsTheDefault) {
    Prefs::SetInt("Coins", -7);
    Prefs::SetFloat("Volume", 0.1f);
    Prefs::SetString("Name", "Rider");
    Prefs::SetInt("Limits", INT32_MIN);
    reopen();
    EXPECT_EQ(Prefs::GetInt("Coins", 5), -7);
    EXPECT_EQ(Prefs::GetFloat("Volume", 5), 0.1f);
    EXPECT_EQ(Prefs::GetString("Name", "x"), "Rider");
    EXPECT_EQ(Prefs::GetInt("Limits", 0), INT32_MIN);
    // The same key asked for with another type reads as the default.
    EXPECT_EQ(Prefs::GetFloat("Coins", 2.5f), 2.5f);
    EXPECT_EQ(Prefs::GetString("Coins", "none"), "none");
    // Volume holds 0.1, so a conversion would give 0; getting 9 shows that the default is returned
    // instead.
    EXPECT_EQ(Prefs::GetInt("Volume", 9), 9);
    EXPECT_EQ(Prefs::GetInt("Missing", 3), 3);
    // Keys are exact and case-sensitive.
    EXPECT_FALSE(Prefs::HasKey("coins"));
    EXPECT_FALSE(Prefs::HasKey("Coins "));
    EXPECT_TRUE(Prefs::HasKey("Coins"));
}

TEST_F(Store, KeysAndTextsWithSqlCharactersAreStoredVerbatim) {
    // Each entry is stored under itself with the next entry as its text, and index 6 wraps round
    // to 0, so every string is tried both as key and as value. The last one needs its explicit
    // length 6, or it would end at the zero byte.
    const std::string keys[] = {"it's", "a\"b",      "x'); DROP TABLE prefs; --", "%_*",
                                "",     "tab\there", std::string("nul\0in", 6)};
    for (size_t i = 0; i < std::size(keys); ++i) Prefs::SetString(keys[i], keys[(i + 1) % std::size(keys)]);
    reopen();
    for (size_t i = 0; i < std::size(keys); ++i)
        EXPECT_EQ(Prefs::GetString(keys[i], "?"), keys[(i + 1) % std::size(keys)]) << i;
    // A key cut off at its zero byte would have been stored under this name.
    EXPECT_FALSE(Prefs::HasKey("nul"));
}

TEST_F(Store, DeleteAndDeleteAllReachTheFile) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::Save();
    Prefs::DeleteKey("a");
    EXPECT_FALSE(Prefs::HasKey("a"));
    reopen();
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("b", 0), 2);

    // Wiped and written again in one batch: only what came after the wipe survives.
    Prefs::SetInt("before", 1);
    // The wipe has to cover both kinds of key: "b" is already in the file, while "before" is still
    // pending.
    Prefs::DeleteAll();
    Prefs::SetInt("after", 3);
    // Set, deleted and set again without a save between: the order must be kept, since a delete
    // applied last would lose the key and the read below would give 0 instead of 4.
    Prefs::DeleteKey("after");
    Prefs::SetInt("after", 4);
    reopen();
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("before"));
    EXPECT_EQ(Prefs::GetInt("after", 0), 4);
}

TEST_F(Store, ChangesAreWrittenAtTheEndOfEachFrameAndWhenTheEngineEnds) {
    // This reference is for the store open now, so it is not used after the reopen further down.
    PreferencesStore& store = PreferencesStore::current();
    {
        engine::Engine e;
        Prefs::SetInt("k1", 1);
        Prefs::SetInt("k2", 2);
        Prefs::SetInt("k1", 3);
        // Three calls but two keys: the second write to k1 replaces the first one's pending
        // change.
        EXPECT_EQ(store.pendingChanges(), 2u);
        e.runFrame(1.0 / 60);
        EXPECT_EQ(store.pendingChanges(), 0u);
        // No frame follows this change, so only the engine's end, at the closing brace, can write
        // it.
        Prefs::SetInt("late", 9);
    }
    EXPECT_EQ(store.pendingChanges(), 0u);
    // A later engine picks the store up again.
    engine::Engine e2;
    Prefs::SetInt("k3", 5);
    e2.runFrame(1.0 / 60);
    EXPECT_EQ(store.pendingChanges(), 0u);
    reopen();
    EXPECT_EQ(Prefs::GetInt("k1", 0), 3);
    EXPECT_EQ(Prefs::GetInt("late", 0), 9);
    EXPECT_EQ(Prefs::GetInt("k3", 0), 5);
}

TEST_F(Store, PrintSaveListsEveryKeyWithItsTypeAndValueSortedByKey) {
    Prefs::SetInt("b", 1);
    Prefs::SetFloat("a", 0.1f);
    Prefs::SetString("c \"q\"", "x\ny");
    // printSave is given a folder, not the open store, so the values have to be in the file first.
    Prefs::Save();
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    EXPECT_EQ(PreferencesStore::printSave(dir.path(), out, err), 0);
    // The stream was just written to, so it must be moved back to its start before it is read.
    std::rewind(out);
    char buf[1024] = {};
    const size_t n = std::fread(buf, 1, sizeof buf - 1, out);
    EXPECT_EQ(std::string(buf, n),
              "{\n"
              "  \"a\": {\"type\": \"float\", \"value\": 0.1},\n"
              "  \"b\": {\"type\": \"int\", \"value\": 1},\n"
              "  \"c \\\"q\\\"\": {\"type\": \"string\", \"value\": \"x\\ny\"}\n"
              "}\n");
    std::fclose(out);
    std::fclose(err);
}

// Runs `child` in a forked process that holds its own store; the parent gets the pipe's read end.
pid_t forkHolder(const std::filesystem::path& folder, int& readEnd) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    // The child never returns into the test program: it keeps its store open in pause() until it
    // is killed, and _exit would end it without running the parent's clean-up code.
    if (pid == 0) {
        close(fds[0]);
        const bool opened = PreferencesStore::open(folder).status == PrefsOpenStatus::Opened;
        // One byte tells the parent that the attempt to open is over and how it went.
        const char ok = opened ? 'y' : 'n';
        (void)!write(fds[1], &ok, 1);
        pause();
        _exit(0);
    }
    // With the parent's copy of the write end closed, a child that dies early makes the parent's
    // read return 0 instead of waiting for ever.
    close(fds[1]);
    readEnd = fds[0];
    return pid;
}

TEST(StoreLock, ASecondRunningCopyIsRefusedUntilTheFirstEnds) {
    test::TempFolder dir;
    // Gives this process a current store, with a value to recognise it by, before the refused
    // attempt.
    PreferencesStore::openInMemory();
    engine::Prefs::SetInt("mine", 1);
    int readEnd = -1;
    const pid_t holder = forkHolder(dir.path(), readEnd);
    ASSERT_GT(holder, 0);
    char opened = 0;
    // Waits until the child has the folder; without this the parent might open it first.
    ASSERT_EQ(read(readEnd, &opened, 1), 1);
    ASSERT_EQ(opened, 'y');

    const auto refused = PreferencesStore::open(dir.path());
    EXPECT_EQ(refused.status, PrefsOpenStatus::InUse);
    EXPECT_NE(refused.message.find("another copy of the game"), std::string::npos) << refused.message;
    EXPECT_NE(refused.message.find(dir.path().string()), std::string::npos);
    // The store in use before the refused attempt stays current.
    EXPECT_EQ(engine::Prefs::GetInt("mine", 0), 1);

    // SIGKILL leaves the holder no chance to close its store, so the folder has to come free
    // through the process ending.
    kill(holder, SIGKILL);
    // kill only sends the signal. Waiting makes sure the holder is gone before the folder is
    // opened again.
    waitpid(holder, nullptr, 0);
    close(readEnd);
    EXPECT_EQ(PreferencesStore::open(dir.path()).status, PrefsOpenStatus::Opened);
    PreferencesStore::close();
}

TEST(StoreFailure, AnUnusableFolderOrFileFallsBackToMemoryAndTouchesNothing) {
    test::TempFolder dir;
    // A plain file stands where a parent folder is needed, so "data" cannot be created below it.
    test::TempFolder::write(dir / "plainfile", "x");
    const auto underFile = PreferencesStore::open(dir / "plainfile" / "data");
    EXPECT_EQ(underFile.status, PrefsOpenStatus::Failed);
    EXPECT_NE(underFile.message.find((dir / "plainfile" / "data").string()), std::string::npos) << underFile.message;
    engine::Prefs::SetInt("k", 4);
    EXPECT_EQ(engine::Prefs::GetInt("k", 0), 4);
    EXPECT_FALSE(PreferencesStore::current().persistent());

    // A save that cannot be opened for another reason than damage is left where it is.
    std::filesystem::create_directory(dir / "save.db");
    const auto blocked = PreferencesStore::open(dir.path());
    EXPECT_EQ(blocked.status, PrefsOpenStatus::Failed);
    EXPECT_NE(blocked.message.find("save.db"), std::string::npos) << blocked.message;
    EXPECT_TRUE(std::filesystem::is_directory(dir / "save.db"));
    // The two entries are "plainfile" and "save.db"; a copy moved aside or a leftover file would
    // make it three.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path())) ++entries;
    EXPECT_EQ(entries, 2);
    PreferencesStore::close();
}

}  // namespace
