#pragma once
// Lines up the active children in a row or a column with padding, spacing and an alignment, and
// can size them and itself. Switched off, it leaves the children where they are; switched on
// again, it lays them out anew on the next pass.
#include "engine/core/Component.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class RectTransform;

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    float spacing = 0;
    Padding padding;
    TextAlign childAlignment = TextAlign::UpperLeft;
    bool controlChildWidth = false;
    bool controlChildHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;
    bool fitToContent = false;  // grow or shrink this rectangle along the line to hold the children

    // Places the children inside `self`, which has been resolved; returns true when `self`
    // changed size (fitToContent), so the caller resolves it again.
    bool arrange(RectTransform& self);

protected:
    explicit LayoutGroup(int axis) : axis_(axis) {}

private:
    int axis_;  // 0 a row, 1 a column
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    HorizontalLayoutGroup() : LayoutGroup(0) {}
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    VerticalLayoutGroup() : LayoutGroup(1) {}
};

}  // namespace engine::ui
