/*
 * Checks where canvases, anchors and layout groups put rectangles, and in which order canvases are
 * drawn. The placement tests build a small tree, call layout() with a screen size and then read
 * the rectangles, so a changed property shows only after the next layout(). At 1280 by 720 one
 * canvas unit is one pixel, which lets the expected numbers be worked out straight from the sizes
 * given.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"

using namespace engine;
using namespace engine::ui;

namespace {

TEST(CanvasScale, FollowsReferenceResolution) {
    Canvas c;
    c.referenceResolution = {1280, 720};
    struct Case {
        int w, h;
        float match, expected;
    };
    // At 2560 by 720 the width ratio is 2 and the height ratio 1. Match 0 takes the width, 1 the
    // height, and 0.5 blends them as powers: sqrt(2 * 1) = 1.414, not the average 1.5.
    const Case cases[] = {
        {1280, 720, 0.5f, 1},
        {2560, 1440, 0.5f, 2},
        {2560, 720, 0, 2},
        {2560, 720, 1, 1},
        {2560, 720, 0.5f, std::sqrt(2.0f)},
    };
    for (const Case& k : cases) {
        c.matchWidthOrHeight = k.match;
        EXPECT_NEAR(c.scaleFactor(k.w, k.h), k.expected, 1e-4) << k.w << "x" << k.h << " match " << k.match;
    }
}

// Root canvases are drawn by sort order while enabled on active objects; a canvas inside another
// is drawn with it, not as a root of its own.
TEST_F(UiFixture, CanvasesAreDrawnWhileEnabledOnActiveObjectsInSortOrder) {
    GameObject& top = build.canvas("Top", 5);
    GameObject& bottom = build.canvas("Bottom", -1);
    Image& rootImage = build.image("root", root.transform(), {10, 10}, {1, 1, 1, 1});
    Image& topImage = build.image("top", top.transform(), {10, 10}, {1, 1, 1, 1});
    Image& bottomImage = build.image("bottom", bottom.transform(), {10, 10}, {1, 1, 1, 1});
    GameObject& inner = build.node("inner", top.transform(), {10, 10});
    // This canvas has no sort order set, yet its image is expected straight after Top's own,
    // because it is drawn as part of Top.
    inner.addComponent<Canvas>();
    Image& innerImage = build.image("inner image", inner.transform(), {10, 10}, {1, 1, 1, 1});
    const auto drawn = [&] {
        std::vector<const Graphic*> out;
        for (const auto& entry : ui.drawList()) out.push_back(entry.graphic);
        return out;
    };
    frame();
    // Creation order was root, Top, Bottom, so this sequence can only come from sorting.
    EXPECT_EQ(drawn(), (std::vector<const Graphic*>{&bottomImage, &rootImage, &topImage, &innerImage}));
    // Two separate ways to hide a canvas: disabling the component and deactivating its object. The
    // canvas inside Top has to vanish along with it.
    top.getComponent<Canvas>()->setEnabled(false);
    bottom.setActive(false);
    frame();
    EXPECT_EQ(drawn(), (std::vector<const Graphic*>{&rootImage}));
    top.getComponent<Canvas>()->setEnabled(true);
    GameObject::destroy(&root);
    frames(2);
    // Bottom is still inactive and root is gone, which leaves Top and the canvas inside it.
    EXPECT_EQ(drawn(), (std::vector<const Graphic*>{&topImage, &innerImage}));
}

TEST_F(UiFixture, AnchorsPivotAndPositionPlaceTheRectangle) {
    GameObject& g = build.node("Box", root.transform(), {200, 100});
    RectTransform& r = rect(g);
    r.anchorMin = r.anchorMax = {1, 0};  // bottom right corner
    r.pivot = {1, 0};
    // The position runs from the anchor to the pivot, here the box's own bottom right corner. So
    // the right edge is at 1280 - 20 = 1260, the left at 1060, the bottom at 30 and the top at
    // 130.
    r.anchoredPosition = {-20, 30};
    GameObject& child = build.node("Child", g.transform(), {0, 0});
    // Insets the child by 10 on each side, hence its left edge at 1070 and its top at 120.
    rect(child).stretchToParent(10);
    ui.layout(1280, 720);
    const Rect b = r.screenBounds();
    EXPECT_FLOAT_EQ(b.min.x, 1060);
    EXPECT_FLOAT_EQ(b.max.x, 1260);
    EXPECT_FLOAT_EQ(b.min.y, 30);
    EXPECT_FLOAT_EQ(b.max.y, 130);
    const Rect c = rect(child).screenBounds();
    EXPECT_FLOAT_EQ(c.min.x, 1070);
    EXPECT_FLOAT_EQ(c.max.y, 120);

    ui.layout(2560, 1440);  // twice the reference: everything doubles
    EXPECT_FLOAT_EQ(r.screenBounds().min.x, 2120);
    EXPECT_FLOAT_EQ(r.screenBounds().max.y, 260);
}

TEST_F(UiFixture, RotationAndScaleTurnAboutThePivot) {
    GameObject& g = build.node("Box", root.transform(), {200, 100});
    RectTransform& r = rect(g);
    r.rotation = 90;
    r.scale = {2, 1};
    ui.layout(1280, 720);
    // Scale applies before rotation: 200 by 100 becomes 400 by 100, then turns to 100 by 400. The
    // other order would give 200 by 200.
    const Rect b = r.screenBounds();
    EXPECT_NEAR(b.width(), 100, 1e-3);
    EXPECT_NEAR(b.height(), 400, 1e-3);
    EXPECT_NEAR(b.center().x, 640, 1e-3);
    // This point is 190 above the centre, within the half height of 200. The next is 100 to the
    // right, beyond the half width of 50, though a box scaled but not turned would contain it.
    EXPECT_TRUE(r.containsScreenPoint({640, 550}));
    EXPECT_FALSE(r.containsScreenPoint({740, 360}));
}

TEST_F(UiFixture, VerticalGroupStacksActiveChildrenAndCanBeSwitchedOffAndOn) {
    GameObject& column = build.node("Column", root.transform(), {300, 400});
    auto& group = column.addComponent<VerticalLayoutGroup>();
    group.spacing = 10;
    group.padding = {5, 5, 20, 5};
    GameObject* rows[3];
    for (int i = 0; i < 3; ++i) rows[i] = &build.node("Row" + std::to_string(i), column.transform(), {100, 50});
    GameObject& hidden = build.node("Hidden", column.transform(), {100, 50});
    hidden.setActive(false);
    ui.layout(1280, 720);
    // Column top is at 360 + 200 = 560; rows go down from 560 - 20.
    for (int i = 0; i < 3; ++i) {
        // Each row takes 50 plus 10 of spacing, so the tops are at 540, 480 and 420. The left edge
        // is the column's 490 plus 5 of padding.
        const Rect b = rect(*rows[i]).screenBounds();
        EXPECT_FLOAT_EQ(b.max.y, 540 - 60.0f * float(i)) << i;
        EXPECT_FLOAT_EQ(b.min.x, 640 - 150 + 5) << i;
    }

    group.setEnabled(false);
    rect(*rows[1]).anchoredPosition = {0, 0};
    ui.layout(1280, 720);
    // The row is still anchored to the column's top edge at 560, so position 0 puts its middle
    // there and its top 25 higher.
    EXPECT_FLOAT_EQ(rect(*rows[1]).screenBounds().max.y, 560 + 25);  // left where it was put

    group.setEnabled(true);
    ui.layout(1280, 720);
    EXPECT_FLOAT_EQ(rect(*rows[1]).screenBounds().max.y, 480);  // laid out anew
}

TEST_F(UiFixture, HorizontalGroupSizesChildrenAndFitsItself) {
    GameObject& row = build.node("Row", root.transform(), {0, 80});
    auto& group = row.addComponent<HorizontalLayoutGroup>();
    group.spacing = 8;
    group.controlChildHeight = true;
    group.childForceExpandHeight = true;
    group.fitToContent = true;
    GameObject& a = build.node("A", row.transform(), {60, 10});
    GameObject& b = build.node("B", row.transform(), {40, 10});
    // The preferred width replaces B's own 40, so the row grows from 0 to 60 + 8 + 100 = 168.
    b.addComponent<LayoutElement>().preferredWidth = 100;
    ui.layout(1280, 720);
    EXPECT_FLOAT_EQ(rect(row).rect().width(), 168);
    EXPECT_FLOAT_EQ(rect(a).rect().height(), 80);
    EXPECT_FLOAT_EQ(rect(b).screenBounds().min.x, rect(a).screenBounds().max.x + 8);
    EXPECT_FLOAT_EQ(rect(b).rect().width(), 100);
}

TEST_F(UiFixture, ExpandedChildrenShareTheFreeSpace) {
    GameObject& row = build.node("Row", root.transform(), {300, 50});
    auto& group = row.addComponent<HorizontalLayoutGroup>();
    group.controlChildWidth = true;
    // With both flags set the children give up their 50 and split the row's 300 evenly, 150 each.
    group.childForceExpandWidth = true;
    GameObject& a = build.node("A", row.transform(), {50, 50});
    GameObject& b = build.node("B", row.transform(), {50, 50});
    ui.layout(1280, 720);
    EXPECT_FLOAT_EQ(rect(a).rect().width(), 150);
    EXPECT_FLOAT_EQ(rect(b).rect().width(), 150);
}

}  // namespace
