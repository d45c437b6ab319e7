#pragma once
// Reads one bicycle file of content/bicycles/ and checks every value and how the values fit
// together, so that a bicycle built from it can be simulated and drawn.
#include <filesystem>
#include <optional>

#include "game/content/BicycleTemplate.h"
#include "game/content/ContentError.h"

namespace game {

namespace BicycleTemplateReader {

// The template, or nothing with `error` naming the field and the problem.
std::optional<BicycleTemplate> Read(const std::filesystem::path& file, ContentError& error);
// The same for text already in memory; `fileName` is only used in messages.
std::optional<BicycleTemplate> Parse(const std::string& text, const std::string& fileName, ContentError& error);

}  // namespace BicycleTemplateReader

}  // namespace game
