// Interface costs per frame: laying out and drawing a screen of 500 widgets, and 2,000 glyphs of
// text. "Cpu" runs are layout plus building the triangle batch; "Gl" runs add handing it to
// OpenGL on the headless context (software rasteriser, finished with glFinish outside the timing).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiBatch.h"
#include "engine/ui/UiBuilder.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using namespace engine::ui;

namespace {

// 500 widgets: 25 rows in a vertical group, each row a horizontal group of a panel holding an
// icon, a caption and a button with its label (rows, panels, icons, texts, buttons, labels).
void build500(UiBuilder& b) {
    GameObject& canvas = b.canvas("Canvas");
    GameObject& column = b.node("Column", canvas.transform(), {1240, 700});
    auto& v = column.addComponent<VerticalLayoutGroup>();
    v.spacing = 2;
    v.controlChildWidth = true;
    v.childForceExpandWidth = true;
    int widgets = 1;
    for (int r = 0; widgets < 500; ++r) {
        GameObject& row = b.node("Row" + std::to_string(r), column.transform(), {1240, 26});
        auto& h = row.addComponent<HorizontalLayoutGroup>();
        h.spacing = 4;
        ++widgets;
        for (int c = 0; c < 4 && widgets < 500; ++c) {
            ui::Image& cell = b.panel("Cell", row.transform(), {300, 26});
            b.icon("Icon", cell.transform(), Icon(c % int(Icon::Count)), 22);
            b.text("Caption", cell.transform(), "Item " + std::to_string(r * 4 + c), 16, {120, 24});
            b.button("Buy", cell.transform(), "Buy", {70, 22});
            widgets += 5;  // cell, icon, caption, button, its label
        }
    }
}

void build2000Glyphs(UiBuilder& b) {
    GameObject& canvas = b.canvas("Canvas");
    std::string text;
    while (text.size() < 2000) text += "The quick <b>brown</b> fox jumps over the lazy dog 0123456789. ";
    text.resize(2000);
    Text& t = b.text("Body", canvas.transform(), text, 18, {1200, 680});
    t.alignment = TextAlign::UpperLeft;
}

void uiCpu(benchmark::State& state, void (*build)(UiBuilder&)) {
    Engine engine;
    Screen::setSize(1280, 720);
    UiSystem& ui = engine.service<UiSystem>();
    UiBuilder b;
    build(b);
    UiBatch batch;
    ui.layout(1280, 720);
    ui.buildBatch(batch);  // glyphs baked once, as on the first frame
    for (auto _ : state) {
        ui.layout(1280, 720);
        ui.buildBatch(batch);
        benchmark::DoNotOptimize(batch.vertices().data());
    }
    state.counters["quads"] = double(batch.quadCount());
    state.counters["graphics"] = double(ui.drawList().size());
    state.counters["drawCalls"] = double(batch.runs().size());
}

void uiGl(benchmark::State& state, void (*build)(UiBuilder&)) {
    Engine engine;
    Renderer& renderer = engine.service<Renderer>();
    if (auto error = renderer.openHeadless(1280, 720); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    UiSystem& ui = engine.service<UiSystem>();
    UiBuilder b;
    build(b);
    ui.drawOverlay(1280, 720);
    glFinish();
    for (auto _ : state) {
        ui.drawOverlay(1280, 720);
        state.PauseTiming();
        glFinish();
        state.ResumeTiming();
    }
}

// Laying out 2,000 glyphs from nothing (the text changed this frame), without drawing.
void textRelayout(benchmark::State& state) {
    Engine engine;
    UiBuilder b;
    build2000Glyphs(b);
    Text* t = GameObject::find("Body")->getComponent<Text>();
    const std::string a = t->text(), other = a.substr(1) + "x";
    const Rect r{{-600, -340}, {600, 340}};
    bool flip = false;
    for (auto _ : state) {
        t->setText(flip ? a : other);
        flip = !flip;
        benchmark::DoNotOptimize(t->layoutFor(r).glyphs.data());
    }
}

void BM_Ui500WidgetsCpu(benchmark::State& s) { uiCpu(s, build500); }
void BM_Ui500WidgetsGl(benchmark::State& s) { uiGl(s, build500); }
void BM_Text2000GlyphsCpu(benchmark::State& s) { uiCpu(s, build2000Glyphs); }
void BM_Text2000GlyphsGl(benchmark::State& s) { uiGl(s, build2000Glyphs); }
void BM_Text2000GlyphsRelayout(benchmark::State& s) { textRelayout(s); }

}  // namespace

BENCHMARK(BM_Ui500WidgetsCpu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ui500WidgetsGl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Text2000GlyphsCpu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Text2000GlyphsGl)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Text2000GlyphsRelayout)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
