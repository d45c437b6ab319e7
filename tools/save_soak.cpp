// save_soak [--game PATH] [--kills N] [--seed S] [--dir DIR]: kills the game with SIGKILL at random
// moments while a script writes to its save every frame, N times, and checks the save after each
// kill: it must open (`--print-save` exits 0 with JSON, and the store opens without being moved
// aside, which runs SQLite's integrity check) and hold exactly what the last committed frame wrote.
//
// Frame F of the script stores F under "SoakCounter" and under "SoakSlot<F mod 64>", in one frame
// and so in one transaction. A save whose counter reads C must therefore hold, in every slot, the
// largest number up to C that falls in it, and C may never go down from one kill to the next (each
// run carries on from the counter the last one left).
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/prefs/PreferencesStore.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSlots = 64;
constexpr int kFramesPerRun = 6000;
const std::string kCounterKey = "SoakCounter";
const std::string kSlotKey = "SoakSlot";

struct Options {
    std::string game = "build/bikestunt";
    int kills = 50;
    unsigned seed = std::random_device{}();
    std::string dir;
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--game" && hasValue) o.game = argv[++i];
        else if (a == "--kills" && hasValue) o.kills = std::atoi(argv[++i]);
        else if (a == "--seed" && hasValue) o.seed = unsigned(std::strtoul(argv[++i], nullptr, 10));
        else if (a == "--dir" && hasValue) o.dir = argv[++i];
        else {
            std::fprintf(stderr, "usage: save_soak [--game PATH] [--kills N] [--seed S] [--dir DIR]\n");
            return false;
        }
    }
    if (o.kills < 1) {
        std::fprintf(stderr, "save_soak: --kills must be at least 1\n");
        return false;
    }
    return true;
}

// Frames first+1 .. first+kFramesPerRun, one transaction each.
fs::path WriteScript(const fs::path& dir, int64_t first) {
    const fs::path file = dir / "soak.txt";
    std::ofstream out(file);
    for (int64_t f = first + 1; f <= first + kFramesPerRun; ++f)
        out << "set int " << kSlotKey << f % kSlots << ' ' << f << "\nset int " << kCounterKey << ' ' << f
            << "\nframes 1\n";
    return file;
}

pid_t Start(const std::vector<std::string>& args, int outFd) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(outFd, STDOUT_FILENO);
        const int devNull = ::open("/dev/null", O_WRONLY);
        if (devNull >= 0) dup2(devNull, STDERR_FILENO);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

int Wait(pid_t pid) {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return status;
}

std::vector<std::string> GameRun(const Options& o, const fs::path& script, const fs::path& data) {
    return {o.game, "--headless", "--fixed-dt", "0.02", "--script", script.string(), "--data-dir", data.string()};
}

// The keys of ours that `--print-save` lists, or a message saying why the save did not print.
std::optional<std::map<std::string, int64_t>> PrintedSave(const Options& o, const fs::path& data,
                                                          std::string& problem) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        problem = std::string("pipe: ") + std::strerror(errno);
        return std::nullopt;
    }
    const pid_t pid = Start({o.game, "--print-save", "--data-dir", data.string()}, pipeFds[1]);
    close(pipeFds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        text.append(buf, size_t(n));
    }
    close(pipeFds[0]);
    const int status = Wait(pid);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        problem = "--print-save exited with status " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1);
        return std::nullopt;
    }
    if (text.size() < 3 || text.front() != '{' || text.substr(text.size() - 2) != "}\n") {
        problem = "--print-save did not print a JSON object";
        return std::nullopt;
    }
    std::map<std::string, int64_t> values;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        const std::string lead = "  \"Soak";
        if (line.compare(0, lead.size(), lead) != 0) continue;
        const size_t keyEnd = line.find('"', 3);
        const size_t value = line.find("\"type\": \"int\", \"value\": ");
        if (keyEnd == std::string::npos || value == std::string::npos) {
            problem = "--print-save printed an unexpected line: " + line;
            return std::nullopt;
        }
        values[line.substr(3, keyEnd - 3)] = std::strtoll(line.c_str() + value + 24, nullptr, 10);
    }
    return values;
}

// Opens the save as the game does (integrity check included) and reads our keys from it.
std::optional<std::map<std::string, int64_t>> OpenedSave(const fs::path& data, std::string& problem) {
    const engine::PrefsOpenResult opened = engine::PreferencesStore::open(data);
    std::optional<std::map<std::string, int64_t>> values;
    if (opened.status != engine::PrefsOpenStatus::Opened) {
        problem = "the save did not open cleanly: " + opened.message;
    } else {
        const engine::PreferencesStore& store = engine::PreferencesStore::current();
        values.emplace();
        if (store.hasKey(kCounterKey)) (*values)[kCounterKey] = store.getInt(kCounterKey, -1);
        for (int s = 0; s < kSlots; ++s) {
            const std::string key = kSlotKey + std::to_string(s);
            if (store.hasKey(key)) (*values)[key] = store.getInt(key, -1);
        }
    }
    engine::PreferencesStore::close();
    return values;
}

// What the save must hold once frames 1..counter are committed.
std::map<std::string, int64_t> Expected(int64_t counter) {
    std::map<std::string, int64_t> values;
    if (counter > 0) values[kCounterKey] = counter;
    for (int64_t f = std::max<int64_t>(1, counter - kSlots + 1); f <= counter; ++f)
        values[kSlotKey + std::to_string(f % kSlots)] = f;
    return values;
}

// Checks the save after a kill; returns the counter it holds, or nothing with `problem` set.
std::optional<int64_t> Verify(const Options& o, const fs::path& data, int64_t previous, std::string& problem) {
    const auto printed = PrintedSave(o, data, problem);
    if (!printed) return std::nullopt;
    const auto opened = OpenedSave(data, problem);
    if (!opened) return std::nullopt;
    if (*printed != *opened) {
        problem = "--print-save and the opened store disagree";
        return std::nullopt;
    }
    const auto counter = opened->find(kCounterKey);
    const int64_t c = counter == opened->end() ? 0 : counter->second;
    if (c < previous) {
        problem = "the counter went back from " + std::to_string(previous) + " to " + std::to_string(c);
        return std::nullopt;
    }
    if (*opened != Expected(c)) {
        problem = "the slots do not match a save committed up to frame " + std::to_string(c);
        return std::nullopt;
    }
    return c;
}

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) return 2;
    engine::Debug::setEcho(false);
    fs::path dir = o.dir;
    if (dir.empty()) {
        std::string pattern = (fs::temp_directory_path() / "bikestunt-soak-XXXXXX").string();
        if (!mkdtemp(pattern.data())) {
            std::perror("save_soak: mkdtemp");
            return 2;
        }
        dir = pattern;
    }
    const fs::path data = dir / "data";
    std::error_code ec;
    fs::remove_all(data, ec);
    fs::create_directories(data);
    const int devNull = ::open("/dev/null", O_WRONLY);
    std::mt19937 random(o.seed);
    std::printf("save_soak: %d kills of %s, seed %u, data in %s\n", o.kills, o.game.c_str(), o.seed, data.c_str());

    // One whole run first: it must pass, and its length sets the range of the kill moments.
    const Clock::time_point begin = Clock::now();
    const int whole = Wait(Start(GameRun(o, WriteScript(dir, 0), data), devNull));
    const double runSeconds = Seconds(Clock::now() - begin);
    if (!WIFEXITED(whole) || WEXITSTATUS(whole) != 0) {
        std::fprintf(stderr, "save_soak: the uninterrupted run failed (status %d)\n", whole);
        return 1;
    }
    std::string problem;
    auto counter = Verify(o, data, kFramesPerRun, problem);
    if (!counter) {
        std::fprintf(stderr, "save_soak: after the uninterrupted run: %s\n", problem.c_str());
        return 1;
    }
    std::uniform_real_distribution<double> moment(0, runSeconds * 0.9);

    int killed = 0, survived = 0, finishedFirst = 0;
    while (killed < o.kills) {
        const pid_t pid = Start(GameRun(o, WriteScript(dir, *counter), data), devNull);
        std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            ++finishedFirst;  // the run ended before the kill: no kill to count
        } else {
            kill(pid, SIGKILL);
            Wait(pid);
            ++killed;
        }
        const int64_t previous = *counter;
        counter = Verify(o, data, previous, problem);
        if (!counter) {
            std::fprintf(stderr, "save_soak: after kill %d: %s (the save is left in %s)\n", killed, problem.c_str(),
                         data.c_str());
            std::printf("save_soak: %d of %d kills survived; the save was damaged or lost values\n", survived, o.kills);
            return 1;
        }
        if (killed > survived) ++survived;
        if (finishedFirst > o.kills) {
            std::fprintf(stderr, "save_soak: the runs keep ending before the kill\n");
            return 1;
        }
    }
    std::printf(
        "save_soak: %d of %d kills survived, nothing lost (%.1f s; %lld frames committed; %d runs ended "
        "before their kill)\n",
        survived, o.kills, Seconds(Clock::now() - begin), static_cast<long long>(*counter), finishedFirst);
    if (o.dir.empty()) fs::remove_all(dir, ec);
    return 0;
}
