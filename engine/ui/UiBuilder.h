#pragma once
// Makes widgets in the game's theme, so every screen built by code looks like the same game:
// canvases, panels, captions, buttons (with optional icons), sliders, scroll lists, a joystick.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/IconFactory.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/Theme.h"

namespace engine::ui {

class Button;
class FloatingJoystick;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
class Text;

enum class ButtonStyle { Primary, Secondary, Success, Danger };

class UiBuilder {
public:
    explicit UiBuilder(const Theme& theme = Theme::current()) : theme_(theme) {}

    GameObject& canvas(const std::string& name, int sortOrder = 0);
    // A plain object with a rectangle of `size` centred in the parent.
    GameObject& node(const std::string& name, Transform& parent, Vec2 size);
    // A rounded panel with a soft shadow.
    Image& panel(const std::string& name, Transform& parent, Vec2 size);
    Image& image(const std::string& name, Transform& parent, Vec2 size, Color color);
    Image& icon(const std::string& name, Transform& parent, Icon which, float size, Color tint = {1, 1, 1, 1});
    Text& text(const std::string& name, Transform& parent, const std::string& caption, float fontSize, Vec2 size);
    // A text aligned as asked (left and centred up and down by default), for labels in rows.
    Text& label(const std::string& name, Transform& parent, const std::string& caption, float fontSize, Vec2 size,
                TextAlign align = TextAlign::MiddleLeft);
    // A rounded button with a caption ("" for none) and an optional icon left of it.
    Button& button(const std::string& name, Transform& parent, const std::string& caption, Vec2 size,
                   ButtonStyle style = ButtonStyle::Primary, Icon icon = Icon::Count);
    // A bar with a rounded fill and a round handle.
    Slider& slider(const std::string& name, Transform& parent, Vec2 size);
    // A vertical list: a masked viewport and a content column that grows with its rows.
    ScrollRect& scrollList(const std::string& name, Transform& parent, Vec2 size, float spacing);
    // A full-area touch zone with a ring and a knob that appear under the finger.
    FloatingJoystick& joystick(const std::string& name, Transform& parent, Vec2 areaSize, float ringSize);

    static RectTransform& rect(GameObject& object);
    // Anchors `object` at one point of its parent, with its own `pivot` there, moved by `offset`.
    static RectTransform& place(GameObject& object, Vec2 anchor, Vec2 pivot, Vec2 offset);
    const Theme& theme() const { return theme_; }

private:
    Color styleColor(ButtonStyle style) const;
    const Theme& theme_;
};

}  // namespace engine::ui
