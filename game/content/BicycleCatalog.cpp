/*
 * Loads a folder of bicycle files as one unit: list, read, check the set, sort, then replace
 * bicycles_. Faults gather in errors_, so one Load() can report several bad files, and a single
 * fault keeps the new set from being taken over. errors_ is cleared at the start of each Load(),
 * so it tells of the latest attempt while bicycles_ may still hold an earlier one.
 */
#include "game/content/BicycleCatalog.h"

#include <algorithm>
#include <map>

#include "engine/core/Debug.h"
#include "game/content/BicycleTemplateReader.h"

namespace game {

bool BicycleCatalog::Load(const std::filesystem::path& folder) {
    errors_.clear();
    const std::vector<std::filesystem::path> files = ListFiles(folder);
    // A folder that cannot be listed ends here; going on would add a second message about the
    // number of files.
    if (!errors_.empty()) return Refuse();

    std::vector<BicycleTemplate> read;
    for (const auto& file : files) {
        ContentError error;
        if (auto bicycle = BicycleTemplateReader::Read(file, error)) read.push_back(std::move(*bicycle));
        else errors_.push_back(error);
    }
    if (int(files.size()) != BicycleTemplate::kBicycleCount)
        errors_.push_back({folder.string(), "",
                           "expected " + std::to_string(BicycleTemplate::kBicycleCount) + " bicycle files, found " +
                               std::to_string(files.size())});
    CheckIndices(read, folder.string());
    CheckComputerRiderChoice(read, folder.string());
    if (!errors_.empty()) return Refuse();

    std::sort(read.begin(), read.end(),
              [](const BicycleTemplate& a, const BicycleTemplate& b) { return a.index < b.index; });
    // Replaces the whole set, so pointers from Find() must not be kept across a successful Load().
    bicycles_ = std::move(read);
    return true;
}

bool BicycleCatalog::Refuse() const {
    for (const auto& error : errors_) engine::Debug::logError(error.message());
    return false;
}

std::vector<std::filesystem::path> BicycleCatalog::ListFiles(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    std::error_code failure;
    if (!std::filesystem::is_directory(folder, failure)) {
        errors_.push_back({folder.string(), "", "is not a folder of bicycle files"});
        return files;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    if (failure) errors_.push_back({folder.string(), "", "cannot be listed: " + failure.message()});
    // The order of a directory listing is unspecified; sorting makes the messages, and which file
    // counts as first owner of a doubled index, repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

void BicycleCatalog::CheckIndices(const std::vector<BicycleTemplate>& read, const std::string& folder) {
    std::map<int, std::string> owner;
    for (const auto& bicycle : read) {
        // emplace leaves the first owner in place, so a doubled index is reported against the
        // later file and names the earlier one.
        auto [at, fresh] = owner.emplace(bicycle.index, bicycle.sourceFile);
        if (!fresh)
            errors_.push_back({bicycle.sourceFile, "index",
                               "index " + std::to_string(bicycle.index) + " is already used by " + at->second});
    }
    // Missing indices only say something new when every file was readable.
    if (int(read.size()) != BicycleTemplate::kBicycleCount) return;
    // With 18 files read, a doubled index also leaves a gap: two files with index 4 and none with
    // 7 give two messages.
    for (int index = 0; index < BicycleTemplate::kBicycleCount; ++index)
        if (!owner.count(index)) errors_.push_back({folder, "index", "no bicycle has index " + std::to_string(index)});
}

void BicycleCatalog::CheckComputerRiderChoice(const std::vector<BicycleTemplate>& read, const std::string& folder) {
    // With a file unread, the count could fall short merely because of a fault already reported.
    if (int(read.size()) != BicycleTemplate::kBicycleCount) return;
    const auto nonPremium = std::count_if(read.begin(), read.end(),
                                          [](const BicycleTemplate& b) { return !b.controller.isPremium; });
    if (nonPremium < kMinimumNonPremium)
        errors_.push_back({folder, "controller.isPremium",
                           "only " + std::to_string(nonPremium) +
                               " bicycles are not premium; the computer riders need " +
                               std::to_string(kMinimumNonPremium)});
}

const BicycleTemplate* BicycleCatalog::Find(int index) const {
    for (const auto& bicycle : bicycles_)
        if (bicycle.index == index) return &bicycle;
    return nullptr;
}

std::string BicycleCatalog::errorText() const {
    std::string text;
    for (const auto& error : errors_) text += error.message() + "\n";
    return text;
}

}  // namespace game
