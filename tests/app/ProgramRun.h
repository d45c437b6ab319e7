#pragma once
// Runs the real `bikestunt` program in a data folder of its own.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace apptest {

struct ProgramRun {
    int status;
    std::string output;
};

// A fresh data folder per test, so runs never touch the player's save or each other.
class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        folder_ = std::filesystem::temp_directory_path() /
                  ("bikestunt-app-" + std::to_string(getpid()) + "-" + info->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // Runs the program with `args` and --data-dir (standard error folded into the output).
    ProgramRun run(const std::string& args) const {
        const std::string command = std::string(BIKESTUNT_BINARY_DIR) + "/bikestunt --data-dir " + data().string() +
                                    " " + args + " 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        std::string out;
        std::array<char, 4096> buf{};
        while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
        const int raw = pclose(pipe);
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, out};
    }

    std::filesystem::path data() const { return folder_ / "data"; }
    std::filesystem::path file(const std::string& name) const { return folder_ / name; }
    std::filesystem::path writeFile(const std::string& name, const std::string& text) const {
        std::ofstream(file(name)) << text;
        return file(name);
    }

private:
    std::filesystem::path folder_;
};

}  // namespace apptest
