#pragma once
// The ten riders of content/riders/riders.json, in index order. The file is refused as a whole at
// its first fault, with a message that names the file, the field and the problem.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/content/ContentError.h"
#include "game/rider/RiderTemplate.h"

namespace game {

class RiderCatalog {
public:
    static constexpr const char* kFileName = "riders.json";

    // Reads `folder`/riders.json (the content folder's riders/). False, with `error()`, when
    // anything is wrong; the catalog then keeps what it held.
    bool Load(const std::filesystem::path& folder);
    // The same for text in memory; `fileName` is only used in messages.
    bool Parse(const std::string& text, const std::string& fileName);

    const std::vector<RiderTemplate>& riders() const { return riders_; }
    const RiderTemplate* Find(int index) const;
    int count() const { return int(riders_.size()); }
    const ContentError& error() const { return error_; }

    // The catalog of the game's content folder, read on first use (empty if it cannot be read):
    // the folder given to `UseContentFolder` before that, else the one found next to the program.
    static const RiderCatalog& Shared();
    static void UseContentFolder(std::filesystem::path folder);

private:
    std::vector<RiderTemplate> riders_;
    ContentError error_;
};

}  // namespace game
