#include "game/scenes/SceneContext.h"

#include <utility>

#include "game/content/ContentFolder.h"
#include "game/rider/RiderCatalog.h"

namespace game {

SceneContext SceneContext::Open(const std::filesystem::path& contentHint, Options options,
                                engine::SceneManager* loader) {
    SceneContext context;
    context.options_ = std::move(options);
    context.loader_ = loader;
    if (const auto folder = ContentFolder::Find(contentHint, context.contentProblem_)) {
        context.content_ = *folder;
        // The riders are read from the same folder, the first time a bicycle needs them.
        RiderCatalog::UseContentFolder(*folder);
        if (!context.bicycles_.Load(*folder / "bicycles")) context.bicycleProblem_ = context.bicycles_.errorText();
    } else {
        context.bicycleProblem_ = context.contentProblem_;
    }
    return context;
}

}  // namespace game
