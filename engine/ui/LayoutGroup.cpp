/*
 * Lines up a group's children and can then resize the group to hold them. The same code serves
 * rows and columns by indexing vectors with the main axis, along the line, and the cross axis. It
 * measures the children that take part, shares out spare length, and writes anchors, size and
 * position into each child; a child's own rectangle changes only when it is next resolved.
 */
#include "engine/ui/LayoutGroup.h"

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

struct Item {
    RectTransform* rt;
    Vec2 size;
    Vec2 flexible;
};

// Starts from the last resolved size, or from sizeDelta while that is still zero. Text is measured
// only for controlled axes and only without a LayoutElement. A wish of zero or more in the element
// wins on either axis, controlled or not.
Vec2 preferredSize(RectTransform& rt, LayoutElement* le, bool controlW, bool controlH, float crossWidth) {
    Vec2 size = rt.rect().size();
    if (size == Vec2(0)) size = rt.sizeDelta;
    if ((controlW || controlH) && !le) {
        if (Text* t = rt.getComponent<Text>()) {
            const Vec2 p = t->preferredSize(controlW ? 0 : crossWidth);
            if (controlW) size.x = p.x;
            if (controlH) size.y = p.y;
        }
    }
    if (le && le->preferredWidth >= 0) size.x = le->preferredWidth;
    if (le && le->preferredHeight >= 0) size.y = le->preferredHeight;
    return size;
}

}  // namespace

bool LayoutGroup::arrange(RectTransform& self) {
    const int main = axis_, cross = 1 - axis_;
    const Rect r = self.rect();
    const Vec2 inner(r.width() - padding.left - padding.right, r.height() - padding.top - padding.bottom);
    const bool controlMain = main == 0 ? controlChildWidth : controlChildHeight;
    const bool controlCross = main == 0 ? controlChildHeight : controlChildWidth;
    const bool expandMain = main == 0 ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = main == 0 ? childForceExpandHeight : childForceExpandWidth;

    std::vector<Item> items;
    for (Transform* child : self.transform().children()) {
        GameObject& g = child->gameObject();
        if (!g.activeSelf()) continue;
        auto* rt = g.getComponent<RectTransform>();
        if (!rt) continue;
        auto* le = g.getComponent<LayoutElement>();
        if (le && le->ignoreLayout) continue;
        const Vec2 flex = le ? Vec2(le->flexibleWidth, le->flexibleHeight) : Vec2(0);
        items.push_back({rt, preferredSize(*rt, le, controlChildWidth, controlChildHeight, inner.x), flex});
    }
    float total = 0, flexTotal = 0;
    for (const Item& it : items) {
        total += it.size[main];
        flexTotal += it.flexible[main];
    }
    // The test for empty matters: size() is unsigned, so subtracting 1 from zero would wrap to a
    // huge number.
    if (!items.empty()) total += spacing * float(items.size() - 1);

    float extra = inner[main] - total;
    if (controlMain && extra > 0 && !items.empty()) {
        for (Item& it : items) {
            // With 100 units spare, flexible values of 1 and 3 receive 25 and 75. If nobody is
            // flexible, forced expansion splits the space equally.
            const float share = flexTotal > 0 ? it.flexible[main] / flexTotal
                                              : (expandMain ? 1.0f / float(items.size()) : 0);
            it.size[main] += extra * share;
        }
        // The spare length has been handed out, so alignment must not shift the line by it again.
        if (flexTotal > 0 || expandMain) extra = 0;
    }
    // The value is read as row * 3 + column: 5 gives column 2 and row 1, hence factors 1 across
    // and 0.5 down.
    const int column = int(childAlignment) % 3, row = int(childAlignment) / 3;
    const float mainAlign = main == 0 ? column * 0.5f : row * 0.5f;
    const float crossAlign = main == 0 ? row * 0.5f : column * 0.5f;
    float cursor = (fitToContent ? 0 : std::max(0.0f, extra)) * mainAlign;

    for (Item& it : items) {
        if (controlCross && expandCross) it.size[cross] = inner[cross];
        Vec2 pos(0);  // top-left corner from the padded top-left, x right, y down
        pos[main] = cursor;
        pos[cross] = (inner[cross] - it.size[cross]) * crossAlign;
        cursor += it.size[main] + spacing;
        RectTransform& c = *it.rt;
        // With both anchors on the parent's top left corner, sizeDelta is the full size and
        // anchoredPosition is measured from that corner.
        c.anchorMin = c.anchorMax = {0, 1};
        c.sizeDelta = it.size;
        // The position is that of the pivot, not of the corner: left padding 5, pos.x 10, width 40
        // and pivot 0.5 give x = 35. The y value is negated because pos counts downwards.
        c.anchoredPosition = {padding.left + pos.x + c.pivot.x * it.size.x,
                              -(padding.top + pos.y + (1 - c.pivot.y) * it.size.y)};
    }
    if (!fitToContent) return false;
    Vec2 size = r.size();
    size[main] = total + (main == 0 ? padding.left + padding.right : padding.top + padding.bottom);
    if (size == r.size()) return false;
    self.setSizeWithCurrentAnchors(size);
    return true;
}

}  // namespace engine::ui
