#pragma once
// The folder that holds the player's saves and clock files.
#include <filesystem>
#include <string>

namespace engine {

class DataFolder {
public:
    // `--data-dir DIR` when given, else $XDG_DATA_HOME/bikestunt, else ~/.local/share/bikestunt.
    static std::filesystem::path resolve(const std::string& override);
    // Creates the folder when missing; on failure returns a message naming the folder and the problem.
    static std::string ensureExists(const std::filesystem::path& folder);

    // The folder of this run, as set by the program at start-up (empty until then).
    static void setCurrent(const std::filesystem::path& folder);
    // The folder as text, without a trailing slash: file names that begin with a slash append directly.
    static std::string persistentDataPath();
};

}  // namespace engine
