/*
 * Locates the data folder by testing candidates for a "bicycles" folder. A given folder is
 * accepted or refused outright, with no fallback; without one, the search climbs from the
 * program's folder and then from the current one. File system errors land in error codes, so a
 * failed lookup leads on to the next step instead of throwing.
 */
#include "game/content/ContentFolder.h"

namespace game {

namespace fs = std::filesystem;

bool ContentFolder::Holds(const fs::path& folder) {
    std::error_code failure;
    return fs::is_directory(folder / "bicycles", failure);
}

std::optional<fs::path> ContentFolder::SearchUpward(const fs::path& start) {
    std::error_code failure;
    // Resolving links and ".." first makes each parent_path() step below a real parent folder.
    fs::path folder = fs::weakly_canonical(start, failure);
    if (failure) folder = start;
    while (!folder.empty()) {
        if (Holds(folder / "content")) return folder / "content";
        // The root is its own parent, so without this test the climb would not end.
        if (folder == folder.parent_path()) break;
        folder = folder.parent_path();
    }
    return std::nullopt;
}

fs::path ContentFolder::ExecutableFolder() {
    std::error_code failure;
    const fs::path self = fs::read_symlink("/proc/self/exe", failure);
    return failure ? fs::path() : self.parent_path();
}

std::optional<fs::path> ContentFolder::Find(const fs::path& explicitFolder, std::string& problem) {
    if (!explicitFolder.empty()) {
        if (Holds(explicitFolder)) return explicitFolder;
        problem = explicitFolder.string() + ": not a content folder (it has no \"bicycles\" folder)";
        return std::nullopt;
    }
    const fs::path programFolder = ExecutableFolder();
    if (!programFolder.empty())
        if (auto found = SearchUpward(programFolder)) return found;
    std::error_code failure;
    const fs::path current = fs::current_path(failure);
    if (!failure)
        if (auto found = SearchUpward(current)) return found;
    problem = "no content folder found above " +
              (programFolder.empty() ? std::string("the program") : programFolder.string()) +
              " or the current folder; pass the folder explicitly";
    return std::nullopt;
}

}  // namespace game
