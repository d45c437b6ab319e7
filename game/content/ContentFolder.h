#pragma once
// Where the game's designer data lives at run time: the `content/` folder of the source tree or of
// an installed copy, found next to the program or above it.
#include <filesystem>
#include <optional>
#include <string>

namespace game {

namespace ContentFolder {

// `explicitFolder` when it is given (it must then hold the data); otherwise the first
// "content" folder with a "bicycles" folder inside, searched from the program's folder upward
// and then from the current folder upward. Nothing, with `problem` filled, when none is found.
std::optional<std::filesystem::path> Find(const std::filesystem::path& explicitFolder, std::string& problem);

// The search of one starting folder and its parents.
std::optional<std::filesystem::path> SearchUpward(const std::filesystem::path& start);

// True for a folder that looks like the game's content folder.
bool Holds(const std::filesystem::path& folder);

// The folder of the running program, empty when it cannot be told.
std::filesystem::path ExecutableFolder();

}  // namespace ContentFolder

}  // namespace game
