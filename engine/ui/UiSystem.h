#pragma once
// The interface service: every frame, before the game's updates, it lays out every canvas (rects,
// layout groups, masks) and turns touches into widget events; when the frame is drawn it lays out
// again (the game may have changed things) and draws every canvas over the 3D scene.
#include <memory>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Rect.h"
#include "engine/ui/UiBatch.h"

namespace engine {
class Engine;
class GameObject;
class Renderer;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;
class RectTransform;
class UiRenderer;

class UiSystem {
public:
    explicit UiSystem(Engine& engine);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    struct DrawEntry {
        Graphic* graphic;
        RectTransform* rect;
        Rect clip;
    };

    // Works out every rectangle for a surface of this size and the order of drawing.
    void layout(int widthPx, int heightPx);
    // The top-most graphic that catches pointers at a screen point (after layout), or null.
    Graphic* raycast(Vec2 screen) const;
    // Fills the batch with every graphic in drawing order (after layout).
    void buildBatch(UiBatch& batch);
    // Lays out and draws into the bound framebuffer; needs a current OpenGL 3.3 context.
    void drawOverlay(int widthPx, int heightPx);
    // Draws the interface over every frame the renderer draws. Done on creation when the renderer
    // service already exists, else at the first frame after it appears; calling it again does
    // nothing.
    void attachRenderer(Renderer& renderer);

    const std::vector<DrawEntry>& drawList() const { return entries_; }
    EventSystem& events() { return events_; }
    const UiBatch& lastBatch() const { return batch_; }

private:
    void processFrame();
    void visit(GameObject& object, const Rect& parentRect, const glm::mat3& parentToScreen, float parentScale,
               Rect clip);

    Engine& engine_;
    HookId hook_;
    EventSystem events_;
    std::vector<DrawEntry> entries_;
    std::vector<Canvas*> roots_;  // this frame's root canvases in drawing order
    UiBatch batch_;
    std::unique_ptr<UiRenderer> renderer_;
    int overlayId_ = 0;
};

}  // namespace engine::ui
