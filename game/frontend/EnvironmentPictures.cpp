#include "game/frontend/EnvironmentPictures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <memory>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Image.h"
#include "engine/ui/Texture.h"
#include "game/frontend/LandscapePainter.h"
#include "game/level/LevelPicture.h"
#include "game/level/LevelScene.h"

namespace game {

namespace {

struct Store {
    std::array<std::shared_ptr<engine::ui::Texture>, LevelScene::kMaps> drawn;
    bool failed = false;
};

Store& Pictures() {
    static Store store;
    return store;
}

std::shared_ptr<engine::ui::Texture> ToTexture(const engine::Image& image) {
    auto texture = std::make_shared<engine::ui::Texture>(image.width(), image.height());
    std::memcpy(texture->pixels(), image.pixels().data(), image.pixels().size() * sizeof(engine::Rgba8));
    texture->markChanged();
    return texture;
}

// The picture engine's level, meshes and drawing context leave tens of megabytes free in the
// heap, which the allocator keeps unless told to hand them back.
void GiveBackFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

}  // namespace

engine::ui::Sprite EnvironmentPictures::For(int map) {
    if (Drawn(map)) return engine::ui::Sprite::whole(Pictures().drawn[size_t(map)]);
    return engine::ui::Sprite::whole(LandscapePainter::Paint(map, 640, 300));
}

bool EnvironmentPictures::Drawn(int map) {
    return map >= 0 && map < LevelScene::kMaps && Pictures().drawn[size_t(map)] != nullptr;
}

EnvironmentPictures::EnvironmentPictures() = default;

EnvironmentPictures::~EnvironmentPictures() = default;

EnvironmentPictures::PictureSize EnvironmentPictures::SizeFor(int screenHeight) {
    const float scale = std::clamp(float(screenHeight) / float(kFullHeightScreen), kSmallest, 1.0f);
    return {int(std::lround(float(kWidth) * scale)), int(std::lround(float(kHeight) * scale))};
}

int EnvironmentPictures::NextToDraw() {
    const Store& store = Pictures();
    int map = 0;
    while (map < LevelScene::kMaps && store.drawn[size_t(map)]) ++map;
    return map;
}

bool EnvironmentPictures::DrawSome(double budgetSeconds) {
    Store& store = Pictures();
    const int map = NextToDraw();
    if (store.failed || map == LevelScene::kMaps) {
        if (picture_ || pictureMap_ >= 0) GiveBackFreedMemory();
        picture_.reset();
        return false;
    }
    // One engine and drawing context for all the pictures: what it built for one serves the next.
    if (!picture_) {
        const PictureSize size = SizeFor(engine::Screen::height());
        picture_ = std::make_unique<LevelPicture>(map, 0, content, size.width, size.height);
    } else if (pictureMap_ != map) picture_->Restart(map, 0);
    pictureMap_ = map;
    if (!picture_->Step(budgetSeconds)) return true;
    if (!picture_->error().empty()) {
        store.failed = true;
        engine::Debug::logWarning("Environment pictures: " + picture_->error() + "; the painted ones stand in");
        picture_.reset();
        return false;
    }
    store.drawn[size_t(map)] = ToTexture(picture_->image());
    // The engine and its context go as soon as the last picture is made; the memory they leave is
    // handed back a frame later, so that frame is not held up twice.
    if (NextToDraw() == LevelScene::kMaps) picture_.reset();
    return true;
}

void EnvironmentPictures::update() {
    // Not before the first frame is up, so the splash shows at once. The loading screens'
    // paintings come first (they are shown next), then the drawn pictures.
    if (engine::Engine::current().time().frameCount() < 2) return;
    for (int map = 0; map < LandscapePainter::kPictures; ++map)
        if (!LandscapePainter::Painted(map)) {
            LandscapePainter::Paint(map);
            return;
        }
    if (!DrawSome(kSliceSeconds)) setEnabled(false);
}

}  // namespace game
