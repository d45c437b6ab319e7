// A child process changes values every frame and is killed at random moments; every reopen must be
// clean and hold every value of every frame the child completed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <random>

#include "engine/core/Engine.h"
#include "engine/prefs/PreferencesStore.h"
#include "engine/prefs/Prefs.h"
#include "tests/prefs/TempFolder.h"

namespace {

using engine::PreferencesStore;
using engine::Prefs;
using engine::PrefsOpenStatus;

// What frame `n` writes; frames only ever add to what earlier ones wrote.
void writeFrame(int n) {
    Prefs::SetInt("frame", n);
    Prefs::SetInt("slot" + std::to_string(n % 10), n);
    Prefs::SetFloat("half", float(n) * 0.5f);
    Prefs::SetString("text", "frame " + std::to_string(n));
    if (n % 7 == 0) Prefs::DeleteKey("seven");
    else Prefs::SetInt("seven", n);
}

[[noreturn]] void runChild(const std::filesystem::path& folder, int reportFd) {
    if (PreferencesStore::open(folder).status != PrefsOpenStatus::Opened) _exit(3);
    engine::Engine e;
    for (int n = Prefs::GetInt("frame", 0) + 1;; ++n) {
        writeFrame(n);
        e.runFrame(1.0 / 60);
        if (write(reportFd, &n, sizeof n) != sizeof n) _exit(4);
    }
}

void expectFrame(int n) {
    EXPECT_EQ(Prefs::GetInt("frame", -1), n);
    for (int slot = 0; slot < 10; ++slot) {
        int last = n - ((n - slot) % 10 + 10) % 10;  // the latest frame <= n that wrote this slot
        if (last <= 0) EXPECT_FALSE(Prefs::HasKey("slot" + std::to_string(slot)));
        else EXPECT_EQ(Prefs::GetInt("slot" + std::to_string(slot), -1), last) << slot;
    }
    EXPECT_EQ(Prefs::GetFloat("half", -1), float(n) * 0.5f);
    EXPECT_EQ(Prefs::GetString("text", ""), "frame " + std::to_string(n));
    if (n % 7 == 0) EXPECT_FALSE(Prefs::HasKey("seven"));
    else EXPECT_EQ(Prefs::GetInt("seven", -1), n);
}

TEST(Durability, KilledAtRandomMomentsTheSaveHoldsEveryCompletedFrame) {
    test::TempFolder dir;
    PreferencesStore::close();
    std::mt19937 rng(12345);
    int completed = 0;
    for (int round = 0; round < 100; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            runChild(dir.path(), fds[1]);
        }
        close(fds[1]);
        // Let it run a random number of frames, then kill it a random moment later.
        const int framesBeforeKill = std::uniform_int_distribution<int>(1, 60)(rng);
        int n = 0;
        for (int i = 0; i < framesBeforeKill && read(fds[0], &n, sizeof n) == sizeof n; ++i) completed = n;
        usleep(useconds_t(std::uniform_int_distribution<int>(0, 3000)(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "child ended by itself with " << WEXITSTATUS(status);
        while (read(fds[0], &n, sizeof n) == sizeof n) completed = n;
        close(fds[0]);

        ASSERT_EQ(PreferencesStore::open(dir.path()).status, PrefsOpenStatus::Opened) << "round " << round;
        const int stored = Prefs::GetInt("frame", 0);
        // The frame being written when the kill came may have been committed without being reported.
        ASSERT_TRUE(stored == completed || stored == completed + 1)
            << "stored " << stored << ", completed " << completed;
        expectFrame(stored);
        completed = stored;
        PreferencesStore::close();
    }
    EXPECT_GT(completed, 40);
}

}  // namespace
