#include "game/frontend/EnvironmentPictures.h"

#include <array>
#include <cstring>
#include <memory>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Texture.h"
#include "game/frontend/LandscapePainter.h"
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

}  // namespace

engine::ui::Sprite EnvironmentPictures::For(int map) {
    if (Drawn(map)) return engine::ui::Sprite::whole(Pictures().drawn[size_t(map)]);
    return engine::ui::Sprite::whole(LandscapePainter::Paint(map, 640, 300));
}

bool EnvironmentPictures::Drawn(int map) {
    return map >= 0 && map < LevelScene::kMaps && Pictures().drawn[size_t(map)] != nullptr;
}

bool EnvironmentPictures::DrawNext(const std::filesystem::path& content) {
    Store& store = Pictures();
    if (store.failed) return false;
    int map = 0;
    while (map < LevelScene::kMaps && store.drawn[size_t(map)]) ++map;
    if (map == LevelScene::kMaps) return false;
    // The picture is drawn by an engine of its own: the screen's size and the game's context are
    // put back afterwards.
    const int width = engine::Screen::width(), height = engine::Screen::height();
    engine::Renderer& renderer = engine::Engine::current().service<engine::Renderer>();
    renderer.releaseCurrent();
    engine::Image image;
    const std::string error = LevelScene::PreviewImage(map, 0, image, content, kWidth, kHeight);
    engine::Screen::setSize(width, height);
    renderer.makeCurrent();
    if (!error.empty()) {
        store.failed = true;
        engine::Debug::logWarning("Environment pictures: " + error + "; the painted ones stand in");
        return false;
    }
    store.drawn[size_t(map)] = ToTexture(image);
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
    if (!DrawNext(content)) setEnabled(false);
}

}  // namespace game
