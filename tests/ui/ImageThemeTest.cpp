/*
 * Checks the shapes drawn for partly filled images, the reading of theme files and the pixels of
 * the icon sheet. Most of it calls static functions and needs no screen; only the horizontal fill
 * goes through the fixture's layout and batch. The theme tests look at two results of one parse:
 * the theme returned and the text added to problems.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "UiFixture.h"
#include "engine/ui/IconFactory.h"
#include "engine/ui/Image.h"
#include "engine/ui/Theme.h"
#include "engine/ui/UiBatch.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Shoelace formula: sums the cross products of neighbouring corners, with the modulo joining the
// last to the first. The absolute value makes the winding irrelevant, and an empty list gives 0.
float polygonArea(const std::vector<Vec2>& pts) {
    float a = 0;
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2 p = pts[i], q = pts[(i + 1) % pts.size()];
        a += p.x * q.y - q.x * p.y;
    }
    return std::abs(a) * 0.5f;
}

TEST(ImageFill, AmountStaysWithinZeroAndOne) {
    Image img;
    // NaN compares false with every number, so range checks alone may let it through. It has to
    // end up as 0.
    for (auto [in, out] : {std::pair{0.5f, 0.5f}, {-1.0f, 0.0f}, {3.0f, 1.0f}, {std::nanf(""), 0.0f}}) {
        img.setFillAmount(in);
        EXPECT_FLOAT_EQ(img.fillAmount(), out);
    }
}

TEST(ImageFill, RadialOutlineCoversTheFilledShare) {
    const Vec2 half(50, 30);
    // The image is 100 by 60, so a quarter should cover 1500, give or take 120, whichever side the
    // fill starts from.
    for (float amount : {0.1f, 0.25f, 0.5f, 0.8f, 1.0f})
        for (int origin = 0; origin < 4; ++origin)
            EXPECT_NEAR(polygonArea(Image::radialOutline(half, amount, origin, true)), 100 * 60 * amount,
                        100 * 60 * 0.02f)
                << amount << " from " << origin;
    // A quarter clockwise from the top covers the top right quarter.
    for (Vec2 p : Image::radialOutline(half, 0.25f, 2, true)) {
        // Points are relative to the centre with y upward. The small margin admits those lying on
        // the axes.
        EXPECT_GE(p.x, -1e-3);
        EXPECT_GE(p.y, -1e-3);
    }
}

TEST_F(UiFixture, HorizontalFillDrawsTheLeftShare) {
    Image& bar = build.image("Bar", root.transform(), {400, 40}, {1, 0, 0, 1});
    bar.filled = true;
    bar.setFillAmount(0.25f);
    ui.layout(1280, 720);
    UiBatch batch;
    ui.buildBatch(batch);
    float maxX = 0;
    for (const UiVertex& v : batch.vertices()) maxX = std::max(maxX, v.x);
    // The bar starts at 640 - 200 = 440, and a quarter of its 400 is 100.
    EXPECT_FLOAT_EQ(maxX, 440 + 100);
    bar.setFillAmount(0);
    // The batch still holds the previous bar, so an empty result also shows that buildBatch starts
    // afresh.
    ui.buildBatch(batch);
    EXPECT_TRUE(batch.vertices().empty());
}

TEST(ThemeFile, ContentThemeReadsCleanly) {
    std::string problems;
    std::ifstream in(std::string(BIKESTUNT_SOURCE_DIR) + "/content/ui/theme.json");
    std::stringstream text;
    text << in.rdbuf();
    const Theme t = Theme::parse(text.str(), "theme.json", &problems);
    EXPECT_EQ(problems, "");
    EXPECT_NEAR(t.colors.primary.r, 1, 1e-6);
    EXPECT_FLOAT_EQ(t.fontSizes.title, 64);
}

TEST(ThemeFile, ProblemsNameTheFieldAndKeepTheBuiltInValue) {
    std::string problems;
    const Theme t = Theme::parse(R"({"colors": {"primary": "orange-ish", "text": "#000000"}, "cornerRadius": -4})",
                                 "t.json", &problems);
    EXPECT_NE(problems.find("t.json: colors.primary:"), std::string::npos) << problems;
    EXPECT_NE(problems.find("t.json: cornerRadius:"), std::string::npos) << problems;
    // One bad field must not spoil the rest: primary and cornerRadius fall back, while text is
    // still taken from the file.
    EXPECT_EQ(t.colors.primary, Theme{}.colors.primary);
    EXPECT_EQ(t.colors.text, (Color{0, 0, 0, 1}));
    EXPECT_FLOAT_EQ(t.cornerRadius, Theme{}.cornerRadius);

    // Broken JSON has no field to blame, so the problem is filed under "(file)".
    Theme::parse(R"({"colors": {)", "cut.json", &problems);
    EXPECT_NE(problems.find("cut.json: (file):"), std::string::npos) << problems;
}

TEST(ThemeFile, UnknownOrMistypedSectionsAreReported) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"colours": {}})", "t.json: colours: unknown section"},
        {R"({"colors": "#ffffff"})", "t.json: colors: expected an object"},
        {R"({"fontSizes": 12})", "t.json: fontSizes: expected an object"},
        {R"({"colors": {"txet": "#ffffff"}})", "t.json: colors.txet: unknown field"},
        {R"({"fontSizes": {"huge": 90}})", "t.json: fontSizes.huge: unknown field"},
    };
    for (const auto& [text, problem] : cases) {
        // A fresh string for each case, so that no message from an earlier one can satisfy the
        // search.
        std::string problems;
        Theme::parse(text, "t.json", &problems);
        EXPECT_NE(problems.find(problem), std::string::npos) << text << ": " << problems;
    }
}

TEST(Icons, EveryIconHasInkInItsCell) {
    const auto& sheet = IconFactory::sheet();
    for (int i = 0; i < int(Icon::Count); ++i) {
        const Sprite s = IconFactory::sprite(Icon(i));
        // The sprite's uv is a fraction of the sheet, so multiplying by the sheet's size gives the
        // first pixel of the icon's cell.
        const int x0 = int(s.uv.min.x * float(sheet->width())), y0 = int(s.uv.min.y * float(sheet->height()));
        int opaque = 0, edge = 0;
        for (int y = 0; y < IconFactory::kCellSize; ++y)
            for (int x = 0; x < IconFactory::kCellSize; ++x) {
                // Four bytes per pixel with alpha last: the alpha of pixel 2 in the top row is at
                // 2 * 4 + 3 = 11.
                const uint8_t a = sheet->pixels()[(size_t(y0 + y) * size_t(sheet->width()) + size_t(x0 + x)) * 4 + 3];
                opaque += a > 200;
                edge += a > 0 && a < 255;
            }
        EXPECT_GT(opaque, 1500) << "icon " << i;  // a real shape, not a speck
        EXPECT_GT(edge, 50) << "icon " << i;      // with smoothed edges
    }
}

}  // namespace
