#pragma once
// Reads and checks the stunt park's file: every field known, every number in its range, every
// piece inside the park. A faulty file is refused with the file, the field and the problem.
#include <filesystem>
#include <optional>
#include <string>

#include "game/content/ContentError.h"
#include "game/training/ParkData.h"

namespace game::ParkReader {

// content/levels/park.json
std::filesystem::path ParkFile(const std::filesystem::path& content);
std::optional<ParkData> Read(const std::filesystem::path& file, ContentError& error);
std::optional<ParkData> Parse(const std::string& text, const std::string& fileName, ContentError& error);

}  // namespace game::ParkReader
