/*
 * Lays out the canvases, passes input to their widgets and draws them over the rendered frame.
 * `layout` walks the object trees and fills `entries_` in drawing order; `buildBatch` reads that
 * list forwards and `raycast` backwards, so what is drawn on top is hit first. It runs before the
 * update for input and again when the overlay is drawn. Entries hold plain pointers, so they are
 * good only while those objects exist.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

namespace engine::ui {

UiSystem::UiSystem(Engine& engine) : engine_(engine) {
    engine_.service<Input>();  // events need this frame's touches
    hook_ = engine_.loop().addHook(FramePhase::BeforeUpdate, [this] { processFrame(); });
    if (Renderer* r = engine_.findService<Renderer>()) attachRenderer(*r);
}

UiSystem::~UiSystem() {
    // Both callbacks capture `this`, so they must be unregistered before the object goes.
    engine_.loop().removeHook(hook_);
    // The renderer may already have gone (services end newest first).
    if (Renderer* r = engine_.findService<Renderer>(); r && overlayId_) r->removeOverlay(overlayId_);
}

void UiSystem::attachRenderer(Renderer& renderer) {
    // A nonzero id means already attached, so a second call does not draw the interface twice.
    if (overlayId_) return;
    overlayId_ = renderer.addOverlay([this](int w, int h) { drawOverlay(w, h); });
}

void UiSystem::processFrame() {
    // A renderer made after the interface still gets it drawn over its frames.
    if (!overlayId_)
        if (Renderer* r = engine_.findService<Renderer>()) attachRenderer(*r);
    // Comes before the events, which are then tested against this frame's rectangles.
    layout(Screen::width(), Screen::height());
    if (Input* input = engine_.findService<Input>()) events_.process(*this, *input);
}

void UiSystem::layout(int widthPx, int heightPx) {
    entries_.clear();
    std::vector<Canvas*>& roots = roots_;
    roots.clear();
    if (const CanvasRegistry* registry = engine_.findService<CanvasRegistry>())
        for (Canvas* c : registry->canvases()) {
            // The search starts at the parent, so a canvas is not taken for its own ancestor.
            Transform* parent = c->transform().parent();
            if (parent && parent->gameObject().getComponentInParent<Canvas>()) continue;  // drawn with its parent
            // By sort order, keeping the registry's order among equals: a handful of canvases.
            auto at = roots.end();
            while (at != roots.begin() && (*(at - 1))->sortOrder > c->sortOrder) --at;
            // With orders 0 and 5 in the list, a new 0 steps back past the 5 only, giving 0, 0, 5.
            roots.insert(at, c);
        }
    for (Canvas* canvas : roots) {
        auto* rt = canvas->getComponent<RectTransform>();
        if (!rt) rt = &canvas->gameObject().addComponent<RectTransform>();
        const float s = canvas->scaleFactor(widthPx, heightPx);
        rt->stretchToParent();
        rt->pivot = {0.5f, 0.5f};
        rt->scale = Vec2(1);
        rt->rotation = 0;
        glm::mat3 toScreen(1);
        toScreen[0][0] = toScreen[1][1] = s;
        // The root rectangle is in canvas units: 1920 by 1080 pixels at scale 2 is 960 by 540, and
        // `toScreen` multiplies back to pixels.
        visit(canvas->gameObject(), {{0, 0}, {float(widthPx) / s, float(heightPx) / s}}, toScreen, s,
              Rect::everything());
    }
}

// Adds an object's graphics before its children's, so children are drawn over it. An inactive
// object, or one without a rectangle, drops its whole subtree. `clip` is a copy, so a mask narrows
// it for its own object and descendants but not for siblings.
void UiSystem::visit(GameObject& object, const Rect& parentRect, const glm::mat3& parentToScreen, float parentScale,
                     Rect clip) {
    if (!object.activeSelf()) return;
    auto* rt = object.getComponent<RectTransform>();
    if (!rt) return;
    rt->resolve(parentRect, parentToScreen, parentScale);
    if (auto* group = object.getComponent<LayoutGroup>(); group && group->enabled())
        if (group->arrange(*rt)) rt->resolve(parentRect, parentToScreen, parentScale);
    if (auto* mask = object.getComponent<RectMask>(); mask && mask->enabled())
        clip = clip.intersect(rt->screenBounds());
    for (const auto& c : object.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) entries_.push_back({g, rt, clip});
    for (Transform* child : object.transform().children())
        visit(child->gameObject(), rt->rect(), rt->toScreen(), rt->pixelScale(), clip);
}

// A point outside an entry's clip is ignored, so a row scrolled out of its mask cannot be hit.
// Returns null when nothing is under the point.
Graphic* UiSystem::raycast(Vec2 screen) const {
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->clip.contains(screen)) continue;
        if (it->rect->containsScreenPoint(screen)) return it->graphic;
    }
    return nullptr;
}

void UiSystem::buildBatch(UiBatch& batch) {
    batch.clear();
    for (const DrawEntry& e : entries_) {
        batch.setClip(e.clip);
        e.graphic->populate(batch, *e.rect);
    }
}

void UiSystem::drawOverlay(int widthPx, int heightPx) {
    // Laid out again because the update may have changed widgets since `processFrame`, and the
    // target's size is given here.
    layout(widthPx, heightPx);
    buildBatch(batch_);
    if (!renderer_) renderer_ = std::make_unique<UiRenderer>();
    renderer_->draw(batch_, widthPx, heightPx);
}

}  // namespace engine::ui
