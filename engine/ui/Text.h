#pragma once
// A caption: text in a font, size and colour, aligned in its rectangle, wrapped at its width,
// with optional rich-text tags. The layout is cached until something that changes it changes.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine::ui {

class Font;

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    float fontSize = 24;  // canvas units per em
    bool bold = false;    // the whole caption in the bold face
    TextAlign alignment = TextAlign::MiddleCenter;
    bool wrap = true;
    bool richText = true;
    float lineSpacing = 1;
    Font* font = nullptr;  // null: the regular face (the bold one with `bold`)

    // The block's size for the current text at this width (no wrapping when width <= 0).
    Vec2 preferredSize(float width);
    // The layout for the rectangle (in its own units), cached.
    const TextLayoutResult& layoutFor(const Rect& rect);

    void populate(UiBatch& batch, const RectTransform& rect) override;

private:
    Font& regularFace() const;
    Font& boldFace() const;
    struct CacheKey {
        std::string text;
        float fontSize, lineSpacing, width, height;
        bool wrap, richText, bold;
        TextAlign align;
        Font* font;
        bool operator==(const CacheKey&) const = default;
    };
    CacheKey key(const Rect& rect) const;

    std::string text_;
    CacheKey cachedKey_{};
    bool cached_ = false;
    TextLayoutResult cache_;
};

}  // namespace engine::ui
