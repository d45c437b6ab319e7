/*
 * Checks the path from marked-up text to placed glyphs: RichText turns a string into styled
 * characters, and TextLayout gives them pens, sizes and lines using the advances of a regular and
 * a bold font. Expected positions are worked out from the fonts' own metrics and not written as
 * fixed numbers. A last test covers a font whose file can't be read.
 */
#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextLayout.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Narrows each code point to one char, so it is exact only for ASCII, which is what the parse
// tests feed it.
std::string plain(const std::vector<StyledChar>& chars) {
    std::string out;
    for (const StyledChar& c : chars) out.push_back(char(c.codepoint));
    return out;
}

TEST(RichTextParse, TagsSetStylesAndDisappear) {
    // After the tags are gone the indexes are a=0, B=1, 2=2, c=3, d=4. The superscript sits inside
    // the bold pair, so index 2 must carry both styles.
    const auto chars = RichText::parse("a<b>B<sup>2</sup></b><color=#ff8000>c</color>d", true);
    ASSERT_EQ(plain(chars), "aB2cd");
    EXPECT_FALSE(chars[0].bold);
    EXPECT_TRUE(chars[1].bold);
    EXPECT_FALSE(chars[1].superscript);
    EXPECT_TRUE(chars[2].bold);
    EXPECT_TRUE(chars[2].superscript);
    EXPECT_TRUE(chars[3].hasColor);
    EXPECT_FLOAT_EQ(chars[3].color.r, 1);
    // Hex 80 is 128, and channels run from 0 to 1, so green is 128/255, about 0.502.
    EXPECT_NEAR(chars[3].color.g, 128 / 255.0f, 1e-6);
    EXPECT_FALSE(chars[4].hasColor);
}

TEST(RichTextParse, WhatIsNotATagIsShownAsWritten) {
    const std::pair<const char*, const char*> cases[] = {
        {"1 < 2", "1 < 2"},         {"<i>x</i>", "<i>x</i>"},
        {"stray</b>", "stray</b>"}, {"<color=#zzzzzz>x</color>", "<color=#zzzzzz>x</color>"},
        {"</color>", "</color>"},   {"open<b", "open<b"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(plain(RichText::parse(in, true)), out) << in;
    // With the flag off even a well-formed tag is plain text.
    EXPECT_EQ(plain(RichText::parse("<b>x</b>", false)), "<b>x</b>");
}

TEST(RichTextParse, NestedColoursRestoreTheOuterOne) {
    // Closing a colour must bring back the one around it, not the default: a is red, b green and c
    // red again.
    const auto chars = RichText::parse("<color=#ff0000>a<color=#00ff00>b</color>c</color>", true);
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_FLOAT_EQ(chars[1].color.g, 1);
    EXPECT_FLOAT_EQ(chars[2].color.r, 1);
    EXPECT_FLOAT_EQ(chars[2].color.g, 0);
}

TEST(RichTextParse, Utf8AndBrokenBytes) {
    // Seven bytes make four characters: C3 A9 is one, E2 82 AC is one, FF can't occur in UTF-8 and
    // becomes the replacement character, and z must survive after it.
    const std::u32string s = RichText::decodeUtf8("\xC3\xA9\xE2\x82\xAC\xFFz");
    ASSERT_EQ(s.size(), 4u);
    EXPECT_EQ(s[0], U'\u00e9');
    EXPECT_EQ(s[1], U'\u20ac');
    EXPECT_EQ(s[2], U'\uFFFD');
    EXPECT_EQ(s[3], U'z');
    EXPECT_EQ(RichText::decodeUtf8("\xE2\x82"), U"\uFFFD\uFFFD");  // cut short: each stray byte replaced
}

struct TextLayoutTest : ::testing::Test {
    Font& regular = Font::regular();
    Font& bold = Font::bold();
    TextLayoutResult lay(const std::string& markup, TextLayoutParams p) {
        return TextLayout::layout(RichText::parse(markup, true), regular, bold, p);
    }
};

TEST_F(TextLayoutTest, FontsAreTheDejaVuFaces) {
    ASSERT_TRUE(regular.valid());
    ASSERT_TRUE(bold.valid());
    // A wider bold W shows that the two are different faces, not one loaded twice.
    EXPECT_GT(bold.advance(U'W', 40), regular.advance(U'W', 40));
}

TEST_F(TextLayoutTest, BoldAndSuperscriptRuns) {
    TextLayoutParams p;
    p.fontSize = 40;
    // No wrapping and a wide rectangle keep it all on one line, so the differences in x below are
    // pure advances.
    p.wrap = false;
    p.rect = {{0, 0}, {1000, 100}};
    const auto r = lay("m<b>m</b><sup>m</sup>m", p);
    ASSERT_EQ(r.glyphs.size(), 4u);
    const float regularM = regular.advance(U'm', 40), boldM = bold.advance(U'm', 40);
    EXPECT_FLOAT_EQ(r.glyphs[1].pen.x - r.glyphs[0].pen.x, regularM);
    EXPECT_TRUE(r.glyphs[1].bold);
    EXPECT_FLOAT_EQ(r.glyphs[2].pen.x - r.glyphs[1].pen.x, boldM);
    EXPECT_FLOAT_EQ(r.glyphs[2].size, 40 * TextLayout::kSuperscriptScale);
    // Positive y is up, so the superscript's pen is higher; the next glyph must return to the
    // first one's baseline.
    EXPECT_FLOAT_EQ(r.glyphs[2].pen.y - r.glyphs[0].pen.y, 40 * TextLayout::kSuperscriptRaise);
    EXPECT_FLOAT_EQ(r.glyphs[3].pen.x - r.glyphs[2].pen.x, regular.advance(U'm', 40 * TextLayout::kSuperscriptScale));
    EXPECT_FLOAT_EQ(r.glyphs[3].pen.y, r.glyphs[0].pen.y);
    EXPECT_EQ(r.lines, 1);
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndInsideLongWords) {
    TextLayoutParams p;
    p.fontSize = 20;
    const float word = regular.advance(U'a', 20) * 4;
    // Room for one and a half words: a second word never fits beside the first, so three words
    // take three lines.
    p.rect = {{0, 0}, {word * 1.5f, 500}};
    const auto r = lay("aaaa aaaa aaaa", p);
    EXPECT_EQ(r.lines, 3);
    EXPECT_FLOAT_EQ(r.glyphs[4].pen.x, 0);  // the second word starts its own line (spaces are not placed)
    EXPECT_LT(r.glyphs[4].pen.y, r.glyphs[0].pen.y);
    // Half of a four-letter word is two letters wide, so the word itself is split over two lines.
    p.rect = {{0, 0}, {word * 0.5f, 500}};
    EXPECT_EQ(lay("aaaa", p).lines, 2);
    // Without wrapping only the newline breaks the line.
    p.wrap = false;
    EXPECT_EQ(lay("aaaa aaaa\naa", p).lines, 2);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheBlock) {
    TextLayoutParams p;
    p.fontSize = 20;
    // Centred on the origin, so a centred line starts half its width left of 0.
    p.rect = {{-100, -50}, {100, 50}};
    p.align = TextAlign::MiddleCenter;
    const auto centred = lay("ab", p);
    EXPECT_NEAR(centred.glyphs[0].pen.x + centred.size.x * 0.5f, 0, 1e-4);
    p.align = TextAlign::UpperRight;
    const auto right = lay("ab", p);
    EXPECT_NEAR(right.glyphs[1].pen.x + regular.advance(U'b', 20), 100, 1e-4);
    // The pen lies on the baseline, one ascent below the top edge at 50.
    EXPECT_NEAR(right.glyphs[0].pen.y, 50 - regular.ascent(20), 1e-4);
}

TEST(FontFallback, MissingFileStillLaysOut) {
    Font missing("/nonexistent/font.ttf");
    // Advances stay positive so that text still takes up room, while the glyph itself has no size
    // to draw.
    EXPECT_FALSE(missing.valid());
    EXPECT_GT(missing.advance(U'a', 10), 0);
    EXPECT_EQ(missing.glyph(U'a', 20).size, Vec2(0));
}

}  // namespace
