/*
 * Chooses, creates and remembers the folder for the player's files. Resolving only computes a path
 * and ensureExists is the step that touches the disk, while setCurrent stores a path that
 * persistentDataPath reads back as text.
 */
#include "engine/platform/DataFolder.h"

#include <pwd.h>
#include <unistd.h>
#include <cstdlib>
#include <system_error>

namespace engine {

namespace {

constexpr const char* kAppFolder = "bikestunt";

// Built at first use, so it is ready whatever order the program's statics are initialised in.
std::filesystem::path& currentFolder() {
    static std::filesystem::path folder;
    return folder;
}

std::string homeFolder() {
    // An empty HOME counts as unset; the password database is asked next, and the current
    // directory is the last resort.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return ".";
}

}  // namespace

std::filesystem::path DataFolder::resolve(const std::string& override) {
    if (!override.empty()) return override;
    // The XDG rules ignore a relative value.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::filesystem::path(xdg) / kAppFolder;
    return std::filesystem::path(homeFolder()) / ".local" / "share" / kAppFolder;
}

std::string DataFolder::ensureExists(const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return {};
    std::filesystem::create_directories(folder, ec);
    if (ec) return "cannot create the data folder " + folder.string() + ": " + ec.message();
    if (!std::filesystem::is_directory(folder, ec)) return "the data folder " + folder.string() + " is not a folder";
    return {};
}

void DataFolder::setCurrent(const std::filesystem::path& folder) { currentFolder() = folder; }

std::string DataFolder::persistentDataPath() {
    // "/data/saves//" becomes "/data/saves", while a lone "/" is kept by the size test.
    std::string text = currentFolder().string();
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

}  // namespace engine
