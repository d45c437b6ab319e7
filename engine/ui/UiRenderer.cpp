/*
 * Uploads a batch's triangles into one vertex buffer and draws them run by run, each run with the
 * shader variant and textures it needs. `draw` saves the GL state it is about to change, has
 * `ensureResources` make the objects for the current context, then takes programs from
 * `programFor` and texture names from `textureFor`, which also uploads changed pixels. All GL
 * names held here belong to the context numbered `generation_`, so a context must be current
 * whenever `draw` runs.
 */
#include "engine/ui/UiRenderer.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <string>

#include "engine/core/Debug.h"
#include "engine/render/GraphicsContext.h"
#include "engine/ui/Texture.h"
#include "engine/ui/UiBatch.h"

namespace engine::ui {

namespace {

// Maps pixels to clip space with the origin at the bottom left: on a screen 1920 wide, x 0 becomes
// -1, 960 becomes 0 and 1920 becomes 1. The locations must match the attributes set up in
// `ensureResources`.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec2 aHalf;
layout(location = 5) in vec3 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec2 vHalf;
out vec3 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vHalf = aHalf;
    vShape = aShape;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Has no version line because `programFor` puts one in front, together with the slot defines.
// Modes are floats, so they are compared against midpoints. The corner code computes the distance
// `d` to a rounded box, negative inside: with half size 50 by 20 and radius 10, the point (50, 0)
// gives q = (10, -10) and d = 0, so alpha is halved; with softness 1, one pixel further in is
// fully opaque.
const char* const kFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec2 vHalf;
in vec3 vShape;
uniform sampler2D uTexture;
uniform sampler2D uGlyphs;
uniform sampler2D uGlyphsB;
out vec4 fragColor;
void main() {
    vec4 c = vColor;
    float mode = vShape.z;  // 0 picture, 1 glyphs, 2 plain colour, 3 bold glyphs
#if BOLD_GLYPHS
    if (mode > 2.5) c.a *= texture(uGlyphsB, vUv).r;
#endif
#if GLYPHS
    if (mode > 0.5 && mode < 1.5) c.a *= texture(uGlyphs, vUv).r;
#endif
#if PICTURE
    if (mode < 0.5) c *= texture(uTexture, vUv);
#endif
    float radius = vShape.x;
    float softness = max(vShape.y, 1.0);
    if (radius > 0.0 || softness > 1.0) {
        vec2 q = abs(vLocal) - (vHalf - vec2(radius));
        float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
        c.a *= clamp(0.5 - d / softness, 0.0, 1.0);
    }
    if (c.a <= 0.0) discard;
    fragColor = c;
}
)";

// Returns 0 on failure, a name GL does not give to a shader, after logging the message and
// deleting the shader.
unsigned compile(GLenum type, const std::string& text) {
    const unsigned s = glCreateShader(type);
    const char* source = text.c_str();
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        Debug::logError(std::string("UI shader: ") + log);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Records state when constructed and puts it back when destroyed, so each early return in `draw`
// restores it too. The active unit is read before the loop and restored after it, because both
// loops switch units.
struct SavedState {
    GLboolean depth, cull, blend, scissor;
    GLint program, vao, activeTexture;
    GLint textures[3];
    SavedState() {
        depth = glIsEnabled(GL_DEPTH_TEST);
        cull = glIsEnabled(GL_CULL_FACE);
        blend = glIsEnabled(GL_BLEND);
        scissor = glIsEnabled(GL_SCISSOR_TEST);
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        for (int unit = 0; unit < 3; ++unit) {
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glGetIntegerv(GL_TEXTURE_BINDING_2D, &textures[unit]);
        }
    }
    ~SavedState() {
        auto set = [](GLenum cap, GLboolean on) { on ? glEnable(cap) : glDisable(cap); };
        set(GL_DEPTH_TEST, depth);
        set(GL_CULL_FACE, cull);
        set(GL_BLEND, blend);
        set(GL_SCISSOR_TEST, scissor);
        glUseProgram(GLuint(program));
        glBindVertexArray(GLuint(vao));
        for (int unit = 0; unit < 3; ++unit) {
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, GLuint(textures[unit]));
        }
        glActiveTexture(GLenum(activeTexture));
    }
};

}  // namespace

UiRenderer::~UiRenderer() { release(); }

void UiRenderer::release() {
    // If the context is gone, its objects went with it and the names are just forgotten; deleting
    // them by number in a newer context could hit someone else's objects.
    if (GraphicsContext::alive(generation_)) {
        for (unsigned program : programs_)
            if (program) glDeleteProgram(program);
        glDeleteVertexArrays(1, &vao_);
        glDeleteBuffers(1, &vbo_);
        glDeleteTextures(1, &white_);
        glDeleteTextures(1, &clear_);
    }
    for (unsigned& program : programs_) program = 0;
    vao_ = vbo_ = white_ = clear_ = 0;
    generation_ = 0;
}

unsigned UiRenderer::programFor(int slots) {
    unsigned& program = programs_[slots];
    // Each variant is built on first use and cached. After one failure nothing more is compiled,
    // so a broken shader does not cost a compile and a log line each frame.
    if (program || failed_) return program;
    const std::string defines = std::string("#version 330 core\n#define PICTURE ") + (slots & 1 ? "1" : "0") +
                                "\n#define GLYPHS " + (slots & 2 ? "1" : "0") + "\n#define BOLD_GLYPHS " +
                                (slots & 4 ? "1" : "0") + "\n";
    const unsigned vs = compile(GL_VERTEX_SHADER, kVertexShader);
    const unsigned fs = compile(GL_FRAGMENT_SHADER, defines + kFragmentShader);
    if (!vs || !fs) {
        failed_ = true;
        return 0;
    }
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        Debug::logError("UI shader program does not link");
        glDeleteProgram(program);
        program = 0;
        failed_ = true;
        return 0;
    }
    screenUniforms_[slots] = glGetUniformLocation(program, "uScreen");
    // Sampler units are part of the program's state, so setting them once is enough, but
    // `glUniform1i` acts on the program in use. The units follow the order of `wanted` in `draw`.
    // A sampler left out of this variant has location -1, which GL ignores.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    glUniform1i(glGetUniformLocation(program, "uGlyphs"), 1);
    glUniform1i(glGetUniformLocation(program, "uGlyphsB"), 2);
    return program;
}

bool UiRenderer::ensureResources() {
    if (vao_ && generation_ == GraphicsContext::generation()) return true;
    if (failed_) return false;
    // Must come before `generation_` is renewed: `release` uses the old number to decide whether
    // the old names may still be deleted.
    release();
    generation_ = GraphicsContext::generation();
    // The program with every slot is built now, so a shader fault shows on the first draw.
    if (!programFor(kPrograms - 1)) return false;

    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const GLsizei stride = sizeof(UiVertex);
    auto floats = [&](GLuint index, GLint count, size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    floats(0, 2, offsetof(UiVertex, x));
    floats(1, 2, offsetof(UiVertex, u));
    // The packed colour is read as four bytes scaled to 0..1, 255 becoming 1.0; the byte at the
    // lowest address is red.
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    floats(3, 2, offsetof(UiVertex, localX));
    floats(4, 2, offsetof(UiVertex, halfW));
    floats(5, 3, offsetof(UiVertex, radius));

    const uint32_t white = 0xffffffffu;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &white);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    // Shown for a picture whose target has not been drawn in this context yet.
    const uint32_t clear = 0;
    glGenTextures(1, &clear_);
    glBindTexture(GL_TEXTURE_2D, clear_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &clear);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    return true;
}

// Gives the GL name to draw with, creating or refreshing the texture on the way. Uploads bind to
// the active unit, so the caller selects the unit first.
unsigned UiRenderer::textureFor(const Texture* constTexture) {
    if (!constTexture) return white_;
    auto* t = const_cast<Texture*>(constTexture);  // only the GPU bookkeeping changes
    if (t->external()) {
        const unsigned name = t->externalName();
        return name ? name : clear_;
    }
    const bool rgba = t->format() == Texture::Format::Rgba8;
    const GLenum format = rgba ? GL_RGBA : GL_RED;
    // Atlas rows are one byte per pixel and tightly packed; with the default alignment of 4, a row
    // of 5 pixels would be read as 8 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (!t->glId || t->contextGeneration != generation_) {
        glGenTextures(1, &t->glId);
        t->contextGeneration = generation_;
        glBindTexture(GL_TEXTURE_2D, t->glId);
        glTexImage2D(GL_TEXTURE_2D, 0, rgba ? GL_RGBA8 : GL_R8, t->width(), t->height(), 0, format, GL_UNSIGNED_BYTE,
                     t->pixels());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        t->uploadedVersion = t->version();
        return t->glId;
    }
    glBindTexture(GL_TEXTURE_2D, t->glId);
    // Pixels are replaced in place, which relies on the size and format being the same as when the
    // texture was created.
    if (t->uploadedVersion != t->version()) {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width(), t->height(), format, GL_UNSIGNED_BYTE, t->pixels());
        t->uploadedVersion = t->version();
    }
    return t->glId;
}

void UiRenderer::draw(const UiBatch& batch, int widthPx, int heightPx) {
    if (batch.vertices().empty()) return;
    SavedState saved;
    if (!ensureResources()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha is blended with a factor of one so that coverage adds up in the target: 0.5 over 0.5
    // gives 0.75, where the colour factors would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.vertices().size() * sizeof(UiVertex)), batch.vertices().data(),
                 GL_STREAM_DRAW);
    const Texture* bound[3] = {nullptr, nullptr, nullptr};
    bool first = true;
    int usedSlots = -1;
    for (const DrawRun& run : batch.runs()) {
        const Texture* wanted[3] = {run.texture, run.glyphs[0], run.glyphs[1]};
        const int slots = (run.texture ? 1 : 0) | (run.glyphs[0] ? 2 : 0) | (run.glyphs[1] ? 4 : 0);
        if (slots != usedSlots) {
            const unsigned program = programFor(slots);
            // The remaining runs are left undrawn; `saved` still restores the state.
            if (!program) return;
            glUseProgram(program);
            glUniform2f(screenUniforms_[slots], float(widthPx), float(heightPx));
            usedSlots = slots;
        }
        // The first run binds all three units, with white for empty slots; later runs bind only a
        // texture that differs from the one already there.
        for (int unit = 0; unit < 3; ++unit) {
            // An unused slot keeps whatever is bound: no vertex of the run samples it.
            if (!first && (!wanted[unit] || wanted[unit] == bound[unit])) continue;
            glActiveTexture(GLenum(GL_TEXTURE0 + unit));
            glBindTexture(GL_TEXTURE_2D, textureFor(wanted[unit]));
            bound[unit] = wanted[unit];
        }
        first = false;
        glDrawArrays(GL_TRIANGLES, GLint(run.first), GLsizei(run.count));
    }
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace engine::ui
