/*
 * Formats render statistics as two lines of text and draws them as flat coloured triangles into
 * the bound framebuffer. text() needs no GL and no instance, so a caller can format first and hand
 * the string to draw(). The constructor needs a current GL context: it builds the shader and
 * records the vertex layout in a vertex array. Each draw() then lays out the glyphs on the CPU and
 * refills the same vertex buffer.
 */
#include "engine/render/StatsOverlay.h"

#include <epoxy/gl.h>
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"

namespace engine {

namespace {

// The layout is repeated in the constructor's attribute pointers: the position feeds attribute 0
// and the colour attribute 1. Change both together.
struct Vertex {
    float x, y;
    uint8_t rgba[4];
};

// Must match the 16 bytes stb_easy_font writes per vertex: three floats, then four colour bytes.
struct FontVertex {
    float x, y, z;
    uint8_t rgba[4];
};

// Appends two triangles, a-b-e and a-e-d, that share the diagonal from top left to bottom right.
// Six vertices per rectangle, so no index buffer is needed.
void addRect(std::vector<Vertex>& out, float x0, float y0, float x1, float y1, const uint8_t c[4]) {
    const Vertex a{x0, y0, {c[0], c[1], c[2], c[3]}}, b{x1, y0, {c[0], c[1], c[2], c[3]}};
    const Vertex d{x0, y1, {c[0], c[1], c[2], c[3]}}, e{x1, y1, {c[0], c[1], c[2], c[3]}};
    out.insert(out.end(), {a, b, e, a, e, d});
}

}  // namespace

StatsOverlay::StatsOverlay() : program_(std::make_unique<ShaderProgram>()) {
    // build() returns an error text, empty on success. A failure is only logged here; draw() then
    // returns early through valid().
    if (auto e = program_->build(ShaderSources::overlayVertex(), ShaderSources::overlayFragment()); !e.empty())
        Debug::logError("Statistics overlay shader: " + e);
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    // Normalised, so the shader sees bytes as 0..1: an alpha of 150 arrives as about 0.59.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, rgba)));
}

StatsOverlay::~StatsOverlay() {
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

std::string StatsOverlay::text(const RenderStats& stats, float frameSeconds) {
    char line[256];
    // A zero or negative frame time shows 0 fps instead of dividing by it; 0.02 s shows 50 fps and
    // 20.00 ms.
    const float fps = frameSeconds > 0 ? 1.0f / frameSeconds : 0.0f;
    std::snprintf(line, sizeof line, "%.0f fps   frame %.2f ms   render %.2f ms\ndraw calls %d   triangles %llu", fps,
                  frameSeconds * 1000.0f, stats.cpuMilliseconds, stats.drawCalls, (unsigned long long)stats.triangles);
    return line;
}

void StatsOverlay::draw(const std::string& text, int widthPx, int heightPx) {
    if (!program_->valid()) return;
    constexpr float kScale = 2.0f, kMargin = 8.0f;
    // Room for 2000 quads of four vertices, kept between calls. stb_easy_font stops writing when
    // the buffer is full, so longer text is cut off.
    static std::vector<FontVertex> font(4 * 2000);
    char* str = const_cast<char*>(text.c_str());
    const int quads = stb_easy_font_print(0, 0, str, nullptr, font.data(), int(font.size() * sizeof(FontVertex)));
    const float textW = float(stb_easy_font_width(str)) * kScale, textH = float(stb_easy_font_height(str)) * kScale;
    std::vector<Vertex> verts;
    const uint8_t shade[4] = {0, 0, 0, 150}, ink[4] = {255, 255, 255, 255};
    // The panel starts at 8 pixels and the text at 16, leaving 8 pixels of padding on every side.
    // It goes in first so that the letters blend over it.
    addRect(verts, kMargin, kMargin, kMargin * 3 + textW, kMargin * 3 + textH, shade);
    for (int q = 0; q < quads; ++q) {
        // Corners 0 and 2 of a font quad are its top left and bottom right, enough to rebuild it
        // as a scaled rectangle.
        const FontVertex* v = &font[size_t(q) * 4];
        addRect(verts, kMargin * 2 + v[0].x * kScale, kMargin * 2 + v[0].y * kScale, kMargin * 2 + v[2].x * kScale,
                kMargin * 2 + v[2].y * kScale, ink);
    }
    // Depth testing and culling are still off on return; only blending is switched back.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    program_->use();
    program_->set("uScreen", Vec2(float(std::max(widthPx, 1)), float(std::max(heightPx, 1))));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(Vertex)), verts.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(verts.size()));
    glDisable(GL_BLEND);
}

}  // namespace engine
