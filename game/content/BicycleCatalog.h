#pragma once
// The eighteen bicycle templates of content/bicycles/, in index order. A folder with a faulty
// file, a missing or doubled index or the wrong number of files is refused as a whole, with one
// message per fault (also written to the log), so that no race starts with a bicycle that cannot
// be ridden, and the bicycles loaded before stay as they were.
#include <filesystem>
#include <string>
#include <vector>

#include "game/content/BicycleTemplate.h"
#include "game/content/ContentError.h"

namespace game {

class BicycleCatalog {
public:
    // The race needs two non-premium bicycles besides the player's for its computer riders.
    static constexpr int kMinimumNonPremium = 3;

    // Reads every .json file in `folder`. False when anything is wrong; then `errors()` says what
    // and the catalog keeps what it held before.
    bool Load(const std::filesystem::path& folder);

    bool loaded() const { return !bicycles_.empty(); }
    const std::vector<BicycleTemplate>& bicycles() const { return bicycles_; }
    // The template with this index, or null.
    const BicycleTemplate* Find(int index) const;
    int count() const { return int(bicycles_.size()); }

    const std::vector<ContentError>& errors() const { return errors_; }
    // Every fault, one line each.
    std::string errorText() const;

private:
    bool Refuse() const;
    std::vector<std::filesystem::path> ListFiles(const std::filesystem::path& folder);
    void CheckIndices(const std::vector<BicycleTemplate>& read, const std::string& folder);
    void CheckComputerRiderChoice(const std::vector<BicycleTemplate>& read, const std::string& folder);

    std::vector<BicycleTemplate> bicycles_;
    std::vector<ContentError> errors_;
};

}  // namespace game
