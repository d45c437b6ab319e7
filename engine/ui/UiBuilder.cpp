/*
 * Builds ready-made widgets as trees of game objects, sized by the caller and coloured from the
 * theme. Larger widgets stack smaller ones: `node` makes an object with a sized rectangle, `image`
 * and `text` put a graphic on it, and buttons, sliders, lists and the joystick combine several of
 * these. Their behaviour component comes after the parts, since it is handed pointers to them. The
 * builder keeps only a reference to the theme, which must outlive it.
 */
#include "engine/ui/UiBuilder.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {

// Alpha is passed through, so a translucent colour gets darker without getting fainter: a channel
// of 0.5 with `k` 0.8 becomes 0.4.
Color darker(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

}  // namespace

// Finds the rectangle or adds one, so it can be called again on the same object without making a
// second.
RectTransform& UiBuilder::rect(GameObject& object) {
    if (auto* rt = object.getComponent<RectTransform>()) return *rt;
    return object.addComponent<RectTransform>();
}

RectTransform& UiBuilder::place(GameObject& object, Vec2 anchor, Vec2 pivot, Vec2 offset) {
    RectTransform& r = rect(object);
    // Both anchors sit on one point, so the rectangle does not stretch with its parent; its
    // `sizeDelta` is left as it was.
    r.setAnchors(anchor, anchor);
    r.pivot = pivot;
    r.anchoredPosition = offset;
    return r;
}

GameObject& UiBuilder::canvas(const std::string& name, int sortOrder) {
    GameObject& g = GameObject::create(name);
    rect(g).stretchToParent();
    g.addComponent<Canvas>().sortOrder = sortOrder;
    return g;
}

GameObject& UiBuilder::node(const std::string& name, Transform& parent, Vec2 size) {
    GameObject& g = GameObject::create(name, &parent);
    rect(g).sizeDelta = size;
    return g;
}

Image& UiBuilder::image(const std::string& name, Transform& parent, Vec2 size, Color color) {
    Image& img = node(name, parent, size).addComponent<Image>();
    img.color = color;
    return img;
}

Image& UiBuilder::panel(const std::string& name, Transform& parent, Vec2 size) {
    Image& img = image(name, parent, size, theme_.colors.panel);
    img.cornerRadius = theme_.cornerRadius;
    img.shadowSize = theme_.shadow;
    img.bottomColor = darker(theme_.colors.panel, 0.85f);
    return img;
}

Image& UiBuilder::icon(const std::string& name, Transform& parent, Icon which, float size, Color tint) {
    Image& img = image(name, parent, Vec2(size), tint);
    img.sprite = IconFactory::sprite(which);
    img.preserveAspect = true;
    // Hit testing takes the topmost graphic that accepts touches, so a tap on a button's icon
    // falls through to the face below.
    img.raycastTarget = false;
    return img;
}

Text& UiBuilder::text(const std::string& name, Transform& parent, const std::string& caption, float fontSize,
                      Vec2 size) {
    Text& t = node(name, parent, size).addComponent<Text>();
    t.setText(caption);
    t.fontSize = fontSize;
    t.color = theme_.colors.text;
    return t;
}

Text& UiBuilder::label(const std::string& name, Transform& parent, const std::string& caption, float fontSize,
                       Vec2 size, TextAlign align) {
    Text& t = text(name, parent, caption, fontSize, size);
    t.alignment = align;
    return t;
}

Color UiBuilder::styleColor(ButtonStyle style) const {
    switch (style) {
        case ButtonStyle::Secondary: return theme_.colors.panelLight;
        case ButtonStyle::Success: return theme_.colors.success;
        case ButtonStyle::Danger: return theme_.colors.danger;
        default: return theme_.colors.primary;
    }
}

Button& UiBuilder::button(const std::string& name, Transform& parent, const std::string& caption, Vec2 size,
                          ButtonStyle style, Icon which) {
    Image& face = image(name, parent, size, styleColor(style));
    face.cornerRadius = theme_.buttonRadius;
    face.bottomColor = style == ButtonStyle::Primary ? theme_.colors.primaryDark : darker(styleColor(style), 0.82f);
    face.shadowSize = theme_.shadow * 0.6f;
    Transform& t = face.transform();
    // 56% of the height, but no more than 60% of the width, so a narrow button still holds its
    // icon: 200 by 80 gives 44.8, 60 by 120 gives 36.
    const float iconSize = std::min(size.y * 0.56f, size.x * 0.6f);
    const bool hasIcon = which != Icon::Count;
    if (hasIcon) {
        Image& i = icon("Icon", t, which, iconSize);
        RectTransform& r = rect(i.gameObject());
        // Beside a caption the icon hangs from the left edge, half the button's height in: 40
        // units for a height of 80. Alone it keeps the place `node` gave it.
        if (!caption.empty()) {
            r.anchorMin = r.anchorMax = {0, 0.5f};
            r.anchoredPosition = {size.y * 0.5f, 0};
        }
    }
    if (!caption.empty()) {
        Text& label = text("Label", t, caption, theme_.fontSizes.button, size);
        label.bold = true;
        RectTransform& r = rect(label.gameObject());
        r.stretchToParent();
        if (hasIcon) r.anchoredPosition = {iconSize * 0.45f, 0};
    }
    Button& b = face.gameObject().addComponent<Button>();
    b.targetGraphic = &face;
    return b;
}

Slider& UiBuilder::slider(const std::string& name, Transform& parent, Vec2 size) {
    Image& track = image(name, parent, size, darker(theme_.colors.panelLight, 0.8f));
    track.cornerRadius = size.y * 0.5f;
    Transform& t = track.transform();
    Image& fill = image("Fill", t, Vec2(0), theme_.colors.accent);
    fill.cornerRadius = size.y * 0.5f;
    fill.raycastTarget = false;
    RectTransform& fr = rect(fill.gameObject());
    // The pivot on the left edge keeps that edge in place as the width changes, so the fill grows
    // to the right.
    fr.pivot = {0, 0.5f};
    fr.sizeDelta = Vec2(0);
    Image& handle = image("Handle", t, Vec2(size.y * 1.6f), theme_.colors.text);
    handle.cornerRadius = size.y;
    handle.shadowSize = theme_.shadow * 0.4f;
    handle.raycastTarget = false;
    RectTransform& hr = rect(handle.gameObject());
    // For a bar 20 high this is 32 wide and 12 extra high, so the stretched handle comes out 32 by
    // 32.
    hr.sizeDelta = {size.y * 1.6f, size.y * 0.6f};  // anchored top to bottom, so 0.6 above the bar's height
    Slider& s = track.gameObject().addComponent<Slider>();
    s.fillRect = &fr;
    s.handleRect = &hr;
    s.setValueWithoutNotify(0);
    return s;
}

ScrollRect& UiBuilder::scrollList(const std::string& name, Transform& parent, Vec2 size, float spacing) {
    // Fully transparent, yet still a graphic: hit testing looks at the rectangle and not at the
    // colour, so gaps between rows can be touched too.
    Image& view = image(name, parent, size, Color{0, 0, 0, 0.0f});
    view.gameObject().addComponent<RectMask>();
    GameObject& content = node("Content", view.transform(), Vec2(0));
    RectTransform& cr = rect(content);
    // Spans the parent's width and hangs from its top edge; with the pivot at the top, added
    // height extends downwards.
    cr.anchorMin = {0, 1};
    cr.anchorMax = {1, 1};
    cr.pivot = {0.5f, 1};
    cr.sizeDelta = {0, 0};
    auto& column = content.addComponent<VerticalLayoutGroup>();
    column.spacing = spacing;
    column.padding = {spacing, spacing, spacing, spacing};
    column.controlChildWidth = true;
    column.childForceExpandWidth = true;
    column.fitToContent = true;
    ScrollRect& scroll = view.gameObject().addComponent<ScrollRect>();
    scroll.content = &cr;
    return scroll;
}

FloatingJoystick& UiBuilder::joystick(const std::string& name, Transform& parent, Vec2 areaSize, float ringSize) {
    Image& zone = image(name, parent, areaSize, Color{0, 0, 0, 0});
    Image& ring = image("Background", zone.transform(), Vec2(ringSize), Color{1, 1, 1, 0.18f});
    ring.cornerRadius = ringSize * 0.5f;
    ring.raycastTarget = false;
    // A child of the ring, so it moves and hides with it.
    Image& knob = image("Handle", ring.transform(), Vec2(ringSize * 0.42f), Color{1, 1, 1, 0.85f});
    knob.cornerRadius = ringSize * 0.21f;
    knob.shadowSize = theme_.shadow * 0.5f;
    knob.raycastTarget = false;
    FloatingJoystick& stick = zone.gameObject().addComponent<FloatingJoystick>();
    stick.background = &rect(ring.gameObject());
    stick.handle = &rect(knob.gameObject());
    // The layout pass skips inactive objects with their children, so ring and knob stay unseen
    // until something activates the ring, while the zone stays active.
    ring.gameObject().setActive(false);
    return stick;
}

}  // namespace engine::ui
