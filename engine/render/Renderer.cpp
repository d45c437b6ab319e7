/*
 * Draws the scene's frames from the loop's Render phase and reports which renderers came into or
 * went out of view. Cameras are ordered by depth, and those with a target texture draw first. A
 * camera's picture goes through shadows, opaque surfaces, sky, particles and transparent surfaces,
 * and on the screen through post effects. Renderers are culled into a draw list, joined into
 * instanced draws where mesh and material match, and drawn with a world program picked for the
 * case. The GL objects live in Gpu, made after the surface and destroyed before it.
 */
#include "engine/render/Renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Debug.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/DirectionalLight.h"
#include "engine/render/Frustum.h"
#include "engine/render/HeadlessContext.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/PassTimer.h"
#include "engine/render/PostEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/ShadowMap.h"
#include "engine/render/StatsOverlay.h"
#include "engine/render/Window.h"

namespace engine {

namespace {

// Materials and post effects both sample unit 0 while the shadow map sits on unit 1, so binding a
// material's texture does not push the map out.
constexpr int kTextureUnit = 0;
constexpr int kShadowUnit = 1;
constexpr int kSourceUnit = 0;
// The sky's grids over the view, as its vertex programs make them: the one with its clouds per
// corner is finer than the one with clouds per pixel, which only carries the gradient.
struct SkyGrid {
    int columns, rows;
};
// The index buffers, the vertex programs and the draw counts are built from these same numbers: 40
// by 24 cells make 40 * 24 * 6 = 5760 indices.
constexpr SkyGrid kCoarseSky{24, 14}, kFineSky{40, 24};
// Segments round the horizon; with two rows of cells that makes 240 * 2 * 6 = 2880 indices a band.
constexpr int kRangeSegments = 240;
// The world program of lit surfaces with a grain of noise over them.
constexpr int kDetailedKind = 3;

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// The box a renderer covers once the world has bent away from a camera at `eye`.
Bounds bend(const Bounds& b, const Vec3& eye, const Vec4& curvature, float distance) {
    // Without curvature the box is right as it is, which saves the square root below.
    if (curvature.x == 0 && curvature.y == 0 && curvature.z == 0) return b;
    const float dx = std::max(std::fabs(b.min.x - eye.x), std::fabs(b.max.x - eye.x));
    const float dz = std::max(std::fabs(b.min.z - eye.z), std::fabs(b.max.z - eye.z));
    // The farthest corner decides, since it moves the most. Within `distance` metres the world
    // stays flat, so a box wholly inside that gets d = 0.
    const float d = std::max(0.0f, std::sqrt(dx * dx + dz * dz) - distance);
    Bounds out = b;
    for (int k = 0; k < 3; ++k) {
        // The drop grows with the square of the way beyond the flat part: a curvature of 0.001 in
        // y at d = 100 gives 0.001 * 100 * 100 = 10 metres. Only the side it moves towards is
        // pushed out, so the box still holds its unbent near parts as well.
        const float drop = curvature[k] * d * d;
        if (drop > 0) out.min[k] -= drop;
        else out.max[k] -= drop;
    }
    return out;
}

// How far `eye` is from the nearest point of a box (0 inside it).
float distanceTo(const Bounds& b, const Vec3& eye) { return glm::length(glm::clamp(eye, b.min, b.max) - eye); }

// Scaled alike along its three axes: the instance path turns normals by the pose itself, which
// only keeps them square to the surface then.
bool scalesEvenly(const Mat4& m) {
    // The lengths of the first three columns are the scales along the axes. A small difference is
    // let through for rounding: with x = 2, up to 0.002.
    const float x = glm::length(Vec3(m[0])), y = glm::length(Vec3(m[1])), z = glm::length(Vec3(m[2]));
    return std::fabs(x - y) <= 1e-3f * x && std::fabs(x - z) <= 1e-3f * x;
}

// What a plain renderer draws at `nearest` metres when it can join others in one instanced draw.
const Mesh* batchMeshOf(const MeshRenderer& r, float nearest) {
    // Renderers with instances or bones of their own need their own uniforms or poses, so they do
    // not join a batch.
    if (r.instanced() || r.skinned()) return nullptr;
    const Mesh* mesh = r.mesh().get();
    // This choice of mesh has to agree with the one in drawMesh, which draws the renderer when its
    // batch stays at one.
    if (r.lodDistance() > 0 && nearest > r.lodDistance()) mesh = r.lodMesh().get();
    if (!mesh || mesh->indices.empty() || !scalesEvenly(r.transform().localToWorldMatrix())) return nullptr;
    return mesh;
}

}  // namespace

// One entry of a pass's draw list. `distance` runs to the centre of the box and sorts the list,
// while `nearest` picks the level of detail and the shadow lookups. The shadow pass leaves
// `distance` at 0, as its list is not sorted.
struct Renderer::Drawn {
    MeshRenderer* renderer;
    float distance;
    bool needsShadowMap;
    float nearest;          // metres from the camera to the nearest point of its box
    const Mesh* batchMesh;  // the mesh it draws when it may share an instanced draw, else null
};

// How a renderer's vertices are placed: as they are, once per instance pose, or by their bones.
enum Geometry { kSingle, kInstanced, kSkinned };

// Everything that lives in the OpenGL context.
struct Renderer::Gpu {
    static constexpr int kKinds = 4;  // the material kinds, and lit with surface detail
    // One world program per material kind, per single, instanced or skinned drawing, per textured
    // drawing, per number of shadow lookups (0, 1 or 4) and per lighting by pixel or by vertex,
    // built when first needed.
    static constexpr int kVariants = kKinds * 36;
    // Packs the choices into one index: kind 1, instanced, textured, lit per pixel with 4 lookups
    // gives 36 + 12 + 6 + 0 + 2 = 56. The highest, kind 3, skinned, textured, lit per vertex with
    // 4 lookups, is 108 + 24 + 6 + 3 + 2 = 143, the last of the 144 slots.
    static int variant(int kind, int geometry, bool textured, int shadowTaps, bool vertexLit = false) {
        return kind * 36 + geometry * 12 + (textured ? 6 : 0) + (vertexLit ? 3 : 0) +
               (shadowTaps >= 4  ? 2
                : shadowTaps > 0 ? 1
                                 : 0);
    }
    ShaderProgram world[kVariants];
    // Set after a failed build, so that a broken program is reported once and not built again at
    // every draw.
    bool worldFailed[kVariants] = {};
    ShaderProgram depth[3][2], sky, skyDetailed, range, particle;  // depth: [geometry][dissolving]
    // The camera's uniforms go to a world program only when it is first used for that camera.
    uint64_t cameraStamp = 0;
    // Compared with cameraStamp. Both start at 0 and drawCamera raises the camera's before
    // drawing, so the first use of a program sends its uniforms.
    uint64_t worldStamp[kVariants] = {};
    DirectionalLight* light = nullptr;
    Camera* camera = nullptr;
    std::map<std::string, std::unique_ptr<ShaderProgram>> effects;
    OffscreenTarget scene, resolveA, resolveB;
    ShadowMap shadow;
    std::unique_ptr<StatsOverlay> statsOverlay;
    PassTimer passTimer;
    GLuint emptyVao = 0;
    // The sky's corner numbers: the dome's cells and the horizon bands' segments.
    GLuint skyVao = 0, skyIndices = 0, skyDetailedVao = 0, skyDetailedIndices = 0, rangeVao = 0, rangeIndices = 0;
    GLuint sceneFramebuffer = 0;  // where the cameras draw: the multisampled target or the surface
    GLuint instanceBuffer = 0;
    // Refilled for one particle system after another, which keeps the capacity of its vectors.
    Mesh particleMesh;
    int maxSamples = 0;
    // Per-camera state of the frame being drawn.
    Mat4 view{1}, projection{1}, lightViewProj{1};
    Vec3 eye{0};
    bool shadowsOn = false;
    // Instances of one draw: [near mesh, in shadow reach], [near, beyond], [far mesh, in], [far, beyond].
    struct InstanceBucket {
        std::vector<Mat4> poses;
        float nearest = 0;
    };
    // Kept between draws for their capacity; drawMesh empties them before it sorts instances in.
    InstanceBucket instanceBuckets[4];
    float shadowReach = 0;  // metres from the camera that get shadows
    // The camera and frame the shadow map was last drawn for: a map may serve a few frames.
    Ref<Camera> shadowCamera;
    uint64_t shadowFrame = 0;
    // Scratch lists kept for their capacity. drawShadows and drawRenderers both refill drawList,
    // so neither may run while the other still walks it.
    std::vector<Drawn> drawList;
    std::vector<char> drawnAlready;
    std::vector<Mat4> batchPoses;

    // The names are deleted in whichever context is current, so the surface's own has to be made
    // current first, as closeSurface does.
    ~Gpu() {
        glDeleteVertexArrays(1, &emptyVao);
        glDeleteVertexArrays(1, &skyVao);
        glDeleteVertexArrays(1, &skyDetailedVao);
        glDeleteBuffers(1, &skyDetailedIndices);
        glDeleteVertexArrays(1, &rangeVao);
        glDeleteBuffers(1, &skyIndices);
        glDeleteBuffers(1, &rangeIndices);
        glDeleteBuffers(1, &instanceBuffer);
    }
};

// The hook captures `this`, so it must be removed before the renderer goes, which the destructor
// does.
Renderer::Renderer(Engine& engine) : engine_(engine) {
    hook_ = engine_.loop().addHook(FramePhase::Render, [this] { renderPhase(); });
}

Renderer::~Renderer() {
    engine_.loop().removeHook(hook_);
    closeSurface();
}

// ---- surfaces ----

std::string Renderer::openWindow(const std::string& title, int width, int height, bool vsync) {
    // The old surface goes before the new one is tried, so a failure to open leaves the renderer
    // with none.
    closeSurface();
    std::string error;
    auto window = Window::open(title, width, height, vsync, error);
    if (!window) return error;
    window->setStatsToggle([this] { toggleStats(); });
    surface_ = std::move(window);
    return startGpu();
}

// Returns an empty string on success, else the reason for the failure, and then no surface is
// open.
std::string Renderer::openHeadless(int width, int height) {
    closeSurface();
    std::string error;
    auto context = HeadlessContext::create(width, height, error);
    if (!context) return error;
    surface_ = std::move(context);
    Screen::setSize(surface_->width(), surface_->height());
    return startGpu();
}

void Renderer::makeCurrent() {
    if (surface_) surface_->makeCurrent();
}

void Renderer::releaseCurrent() {
    if (surface_) surface_->releaseCurrent();
}

// The order matters: the context is made current, the GL objects are deleted in it, and only then
// does the surface go. Without a surface there is nothing to do, so a second call does no harm.
void Renderer::closeSurface() {
    if (!surface_) return;
    surface_->makeCurrent();
    gpu_.reset();
    surface_.reset();
}

// The cast rests on windowed(): a surface that answers true there has to be a Window.
Window* Renderer::window() const {
    return surface_ && surface_->windowed() ? static_cast<Window*>(surface_.get()) : nullptr;
}

// Builds what the renderer needs in the surface's context, which must already be current, as
// nothing here makes it so. Each build runs only while `error` is empty, so the first fault stops
// the rest, and the surface is then closed again.
std::string Renderer::startGpu() {
    gpu_ = std::make_unique<Gpu>();
    Gpu& g = *gpu_;
    std::string error;
    // The plain program of each kind is built now, so a shader fault shows at start-up.
    for (int kind = 0; kind < Gpu::kKinds && error.empty(); ++kind)
        error = g.world[Gpu::variant(kind, kSingle, false, 0)].build(ShaderSources::worldVertex(false, false),
                                                                     ShaderSources::worldFragment(kind, false, 0));
    for (int geometry = 0; geometry < 3 && error.empty(); ++geometry)
        for (int dissolve = 0; dissolve < 2 && error.empty(); ++dissolve)
            error = g.depth[geometry][dissolve].build(
                ShaderSources::worldVertex(geometry == kInstanced, false, geometry == kSkinned),
                ShaderSources::depthFragment(dissolve != 0));
    if (error.empty())
        error = g.sky.build(ShaderSources::skyVertex(false, kFineSky.columns, kFineSky.rows),
                            ShaderSources::skyFragment(false));
    if (error.empty())
        error = g.skyDetailed.build(ShaderSources::skyVertex(true, kCoarseSky.columns, kCoarseSky.rows),
                                    ShaderSources::skyFragment(true));
    if (error.empty()) error = g.range.build(ShaderSources::rangeVertex(), ShaderSources::skyFragment(false));
    if (error.empty()) error = g.particle.build(ShaderSources::particleVertex(), ShaderSources::particleFragment());
    if (!error.empty()) {
        closeSurface();
        return "the renderer's shaders do not build: " + error;
    }
    glGenVertexArrays(1, &g.emptyVao);
    // Cells of a grid `columns` x `rows`, corners numbered row by row: a corner shared by four
    // cells is worked out once.
    auto gridIndices = [](GLuint& vao, GLuint& buffer, int columns, int rows, bool byColumn) {
        std::vector<uint32_t> indices;
        // The numbering has to match the one the vertex program works from, since no vertex buffer
        // holds positions. Row by row, corner (3, 2) of 40 columns is 2 * 41 + 3 = 85; by column,
        // corner (5, 1) of 2 rows is 5 * 3 + 1 = 16.
        auto corner = [&](int c, int r) { return uint32_t(byColumn ? c * (rows + 1) + r : r * (columns + 1) + c); };
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                for (auto [dc, dr] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}})
                    indices.push_back(corner(c + dc, r + dr));
        glGenVertexArrays(1, &vao);
        glBindVertexArray(vao);
        glGenBuffers(1, &buffer);
        // The vertex array remembers this binding, so a later draw needs only the array bound. It
        // must still be bound here for that.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(uint32_t)), indices.data(),
                     GL_STATIC_DRAW);
        glBindVertexArray(0);
    };
    gridIndices(g.skyVao, g.skyIndices, kFineSky.columns, kFineSky.rows, false);
    gridIndices(g.skyDetailedVao, g.skyDetailedIndices, kCoarseSky.columns, kCoarseSky.rows, false);
    gridIndices(g.rangeVao, g.rangeIndices, kRangeSegments, 2, true);
    glGenBuffers(1, &g.instanceBuffer);
    // The cap that drawFrame puts on the quality level's sample count.
    glGetIntegerv(GL_MAX_SAMPLES, &g.maxSamples);
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, from which a std::string must not be built.
    const std::string rasteriser = name ? name : "";
    softwareRasteriser_ = rasteriser.find("llvmpipe") != std::string::npos ||
                          rasteriser.find("softpipe") != std::string::npos ||
                          rasteriser.find("SwiftShader") != std::string::npos;
    g.statsOverlay = std::make_unique<StatsOverlay>();
    Screen::setSize(surface_->width(), surface_->height());
    return {};
}

// ---- registration ----

void Renderer::removeCamera(Camera& c) { std::erase(cameras_, &c); }
void Renderer::removeMeshRenderer(MeshRenderer& r) { std::erase(meshRenderers_, &r); }
void Renderer::removeLight(DirectionalLight& l) { std::erase(lights_, &l); }
void Renderer::removeParticleSystem(ParticleSystem& p) { std::erase(particles_, &p); }

int Renderer::addOverlay(std::function<void(int, int)> draw) {
    // Ids come from a counter that only goes up, so removing one overlay leaves the ids of the
    // others valid.
    overlays_.push_back({nextOverlayId_, std::move(draw)});
    return nextOverlayId_++;
}

void Renderer::removeOverlay(int id) {
    std::erase_if(overlays_, [id](const Overlay& o) { return o.id == id; });
}

// One light shines at a time: the first registered one that is active. When it is null, useWorld
// lights with black and only the ambient light is left.
DirectionalLight* Renderer::activeLight() const {
    for (DirectionalLight* l : lights_)
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

// Fills and returns one shared list, so its content holds only until the next call. Inactive
// cameras are left out.
const std::vector<Camera*>& Renderer::camerasByDepth() {
    std::vector<Camera*>& out = cameraOrder_;
    out.clear();
    // Insertion by depth, keeping the registration order among equal depths: a handful of cameras.
    for (Camera* c : cameras_) {
        if (!c->isActiveAndEnabled()) continue;
        // Walks back past larger depths only, not equal ones: cameras registered with depths 1, 0,
        // 1 come out as the second, the first, the third.
        auto at = out.end();
        while (at != out.begin() && (*(at - 1))->depth() > c->depth()) --at;
        out.insert(at, c);
    }
    return out;
}

// ---- the frame ----

void Renderer::renderPhase() {
    // Runs without a surface too, so the visibility handlers work even when nothing is drawn. A
    // headless surface then draws only when asked to, by renderEveryFrame_ or a pending
    // screenshot.
    updateVisibility();
    if (!surface_) return;
    if (surface_->windowed() || renderEveryFrame_ || !pendingScreenshot_.empty()) drawFrame();
}

// Works in two steps: first the flags of the renderers are brought up to date and the changes
// noted, then the handlers run. A handler therefore finds the flags settled for this frame.
void Renderer::updateVisibility() {
    std::vector<View>& views = views_;
    views.clear();
    for (Camera* c : camerasByDepth())
        views.push_back({c, Frustum(c->projectionMatrix() * c->viewMatrix()), c->transform().position()});
    const Vec4 curvature = globals_.getVector("_Curvature");
    const float distance = globals_.getFloat("_Distance");

    auto& changes = visibilityChanges_;
    changes.clear();
    for (MeshRenderer* r : meshRenderers_) {
        bool seen = false;
        // With no camera nothing is seen, and no box is needed to say so.
        if (!views.empty() && r->isActiveAndEnabled() && r->mesh() && r->mesh()->vertexCount()) {
            const Bounds box = r->worldBounds();
            const int layer = r->gameObject().layer();
            // One camera that sees the box is enough. It is bent anew for each view, because the
            // bend starts at that camera's eye.
            for (const View& v : views)
                if (v.camera->seesLayer(layer) && v.frustum.intersects(bend(box, v.eye, curvature, distance))) {
                    seen = true;
                    break;
                }
        }
        // Only a change is noted, so a handler hears once of coming into view and not again in
        // each frame spent there.
        if (seen != r->visible_) {
            r->visible_ = seen;
            changes.emplace_back(r, seen);
        }
    }
    // Handlers may create or destroy objects: work from handles, not from the live lists.
    for (auto& [ref, seen] : changes) {
        MeshRenderer* r = ref.get();
        if (!r) continue;
        std::vector<Ref<Component>>& targets = visibilityListeners_;
        targets.clear();
        // Handles once more, as the handler of one component may destroy another one still waiting
        // in the list.
        for (const auto& c : r->gameObject().components()) targets.emplace_back(c.get());
        for (Ref<Component>& t : targets) {
            if (Component* c = t.get()) {
                if (seen) c->onBecameVisible();
                else c->onBecameInvisible();
            }
        }
    }
}

// Runs texture cameras, screen cameras with their effects, the copy to the surface, overlays,
// screenshot and present, in that order. The counts of draws and triangles start from zero here,
// while framesDrawn runs on, since drawCamera also dates the shadow map by it.
void Renderer::drawFrame() {
    if (!surface_ || !gpu_) return;
    const auto started = std::chrono::steady_clock::now();
    surface_->makeCurrent();
    Gpu& g = *gpu_;
    const int width = surface_->width(), height = surface_->height();
    if (width <= 0 || height <= 0) return;
    Screen::setSize(width, height);
    stats_.drawCalls = 0;
    stats_.triangles = 0;
    stats_.visibleRenderers = 0;
    g.passTimer.setEnabled(passTiming_);
    g.passTimer.startFrame();

    // A request for 8 samples where the context offers at most 4 gives 4.
    const int samples = std::min(quality_.antiAliasing(), g.maxSamples);
    // The cameras draw at the scene's size, which the render scale may make smaller than the surface.
    const int sceneWidth = std::max(1, int(std::lround(float(width) * quality_.sceneScale())));
    // At a scale of 0.5 a height of 721 becomes 361, as 360.5 rounds up. At least one pixel is
    // kept, because a target cannot be empty.
    const int sceneHeight = std::max(1, int(std::lround(float(height) * quality_.sceneScale())));
    const bool scaled = sceneWidth != width || sceneHeight != height;
    // Without multisampling or scaling the cameras draw straight into the surface: no extra copy.
    if (samples > 0 || scaled) {
        g.scene.ensure(sceneWidth, sceneHeight, samples);
        g.sceneFramebuffer = g.scene.framebuffer();
    } else {
        // Given up here, so that turning off multisampling and scaling does not leave the target
        // allocated.
        g.scene.release();
        g.sceneFramebuffer = surface_->framebuffer();
    }
    // Made sure of even when no camera has effects: the resolve step may pass through it, and
    // drawPostEffects takes the scene's size from it.
    g.resolveA.ensure(sceneWidth, sceneHeight, 0);

    const std::vector<Camera*>& ordered = camerasByDepth();
    // Cameras that draw into textures go first, so the others can show their pictures.
    for (Camera* c : ordered)
        if (c->targetTexture()) {
            c->targetTexture()->bindForDrawing();
            // bindForDrawing returns no name, so it is read back from the binding just made.
            // drawCamera needs it, since it binds the target again after the shadow map has taken
            // its place.
            const GLuint fb = GLuint([] {
                GLint v = 0;
                glGetIntegerv(GL_FRAMEBUFFER_BINDING, &v);
                return v;
            }());
            drawCamera(*c, fb, 0, 0, c->targetTexture()->width(), c->targetTexture()->height());
        }

    glBindFramebuffer(GL_FRAMEBUFFER, g.sceneFramebuffer);
    // glClear obeys the scissor box and the depth mask, and the cameras before may have left
    // either set, so both are reset first.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, sceneWidth, sceneHeight);
    glDepthMask(GL_TRUE);
    // A camera that covers everything and clears it hides whatever the cameras before it drew
    // (a fly-over in front of the follow camera): the frame starts with it, and its clear makes
    // the frame's own one redundant.
    auto coversAll = [](const Camera* c) {
        return c->rect() == Vec4(0, 0, 1, 1) &&
               (c->clearFlags() == ClearFlags::SolidColor || c->clearFlags() == ClearFlags::Skybox);
    };
    // The last covering camera wins. With a follow camera, a fly-over that covers it and a small
    // map on top, this ends at the fly-over: the follow camera is skipped and the map is still
    // drawn.
    size_t firstShown = 0;
    for (size_t i = 0; i < ordered.size(); ++i)
        if (!ordered[i]->targetTexture() && coversAll(ordered[i])) firstShown = i;
    const Camera* first = nullptr;
    for (size_t i = firstShown; i < ordered.size() && !first; ++i)
        if (!ordered[i]->targetTexture()) first = ordered[i];
    // When no screen camera covers and clears the whole picture first, or there is none, the frame
    // before would show through, so black is laid down.
    if (!first || !coversAll(first)) {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (size_t i = firstShown; i < ordered.size(); ++i) {
        Camera* c = ordered[i];
        if (c->targetTexture()) continue;
        const Vec4 r = c->rect();
        // Edges are rounded to whole pixels and the size is cut at the border. In a scene 1001
        // wide, x = 0.5 and z = 0.5 give a start of 501 and a width of min(501, 1001 - 501) = 500.
        const int x = int(std::lround(std::clamp(r.x, 0.0f, 1.0f) * float(sceneWidth)));
        const int y = int(std::lround(std::clamp(r.y, 0.0f, 1.0f) * float(sceneHeight)));
        const int w = std::min(int(std::lround(std::max(r.z, 0.0f) * float(sceneWidth))), sceneWidth - x);
        const int h = std::min(int(std::lround(std::max(r.w, 0.0f) * float(sceneHeight))), sceneHeight - y);
        if (w <= 0 || h <= 0) continue;
        drawCamera(*c, g.sceneFramebuffer, x, y, w, h);
        drawPostEffects(*c, x, y, w, h);
    }
    glDisable(GL_SCISSOR_TEST);

    if (samples > 0 || scaled) {
        g.passTimer.begin(RenderPass::Resolve);
        GLuint source = g.scene.framebuffer();
        // A multisampled picture resolves at its own size before it is stretched.
        if (samples > 0 && scaled) {
            // GL refuses to stretch while it resolves: with a multisampled source, both rectangles
            // of a blit must have the same size.
            glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
            glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.resolveA.framebuffer());
            glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, sceneWidth, sceneHeight, GL_COLOR_BUFFER_BIT,
                              GL_NEAREST);
            source = g.resolveA.framebuffer();
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, surface_->framebuffer());
        glBlitFramebuffer(0, 0, sceneWidth, sceneHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                          scaled ? GL_LINEAR : GL_NEAREST);
        g.passTimer.end();
    }

    // From here on drawing goes to the surface at its full size, so the interface stays sharp
    // whatever the scene's scale.
    glBindFramebuffer(GL_FRAMEBUFFER, surface_->framebuffer());
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    g.passTimer.begin(RenderPass::Interface);
    for (size_t i = 0; i < overlays_.size(); ++i) {
        const auto draw = overlays_[i].draw;  // an overlay may remove itself
        draw(width, height);
        // An overlay may bind a target or set a viewport of its own; the next one starts from the
        // surface again.
        glBindFramebuffer(GL_FRAMEBUFFER, surface_->framebuffer());
        glViewport(0, 0, width, height);
    }
    // Taken before the stats text, the screenshot and present(), so waiting for the display is not
    // counted. stats_.passes still holds the figures of the frame before at this point, since it
    // is filled last.
    stats_.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (statsVisible_)
        g.statsOverlay->draw(StatsOverlay::text(stats_, engine_.time().smoothDeltaTime()), width, height);
    g.passTimer.end();
    ++stats_.framesDrawn;

    if (!pendingScreenshot_.empty()) {
        // The picture is read before present(), after which the content of a window's back buffer
        // is undefined. Clearing the request makes sure it is served only once.
        const std::string path = std::move(pendingScreenshot_);
        pendingScreenshot_.clear();
        if (auto error = readSurface().savePng(path); !error.empty()) Debug::logError(error);
        else Debug::log("Screenshot written to " + path);
    }
    g.passTimer.begin(RenderPass::Present);
    surface_->present();
    g.passTimer.end();
    stats_.passes = g.passTimer.figures();
}

// Reads the surface at its own size, not the scene's. The context must be current, which drawFrame
// has seen to for both callers.
Image Renderer::readSurface() {
    const int w = surface_->width(), h = surface_->height();
    Image image(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, surface_->framebuffer());
    // Only a window's own framebuffer has a back buffer to name; GL rejects GL_BACK for a
    // framebuffer object.
    if (surface_->windowed()) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    std::vector<Rgba8> rows(size_t(w) * size_t(h));
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL reads bottom row first; images are top row first.
    for (int y = 0; y < h; ++y) std::copy_n(&rows[size_t(h - 1 - y) * size_t(w)], w, &image.at(0, y));
    // Blending changes the alpha in the surface too, and a saved picture would show it as
    // see-through places.
    for (Rgba8& p : image.pixels()) p.a = 255;
    return image;
}

// The pending request is set aside while drawing, or drawFrame would write that file now; a later
// Render phase still serves it. Without a surface the image is empty.
Image Renderer::renderToImage() {
    if (!surface_) return {};
    const std::string pending = std::move(pendingScreenshot_);
    pendingScreenshot_.clear();
    drawFrame();
    pendingScreenshot_ = pending;
    return readSurface();
}

std::string Renderer::captureScreenshot(const std::string& path) {
    if (!surface_) return "cannot take a screenshot: no window or headless context is open";
    return renderToImage().savePng(path);
}

// ---- one camera ----

ShaderProgram* Renderer::useWorld(int kind, int geometry, bool textured, int shadowTaps) {
    // Finds the world program for the case, builds it if needed and makes it current. Null means
    // that it does not build, and the caller must skip the draw.
    Gpu& g = *gpu_;
    kind = std::clamp(kind, 0, Gpu::kKinds - 1);
    // Brings the number to one of the three that variants exist for: 3 becomes 1, 7 becomes 4, and
    // anything below 1 becomes 0.
    shadowTaps = shadowTaps >= 4 ? 4 : shadowTaps > 0 ? 1 : 0;
    // Unlit surfaces have no light to move to the vertices.
    const bool vertexLit = quality_.vertexLighting() && kind != int(MaterialKind::Unlit);
    const int v = Gpu::variant(kind, geometry, textured, shadowTaps, vertexLit);
    ShaderProgram& p = g.world[v];
    if (!p.valid()) {
        if (g.worldFailed[v]) return nullptr;
        const std::string error = p.build(
            ShaderSources::worldVertex(geometry == kInstanced, shadowTaps > 0, geometry == kSkinned, vertexLit),
            ShaderSources::worldFragment(kind, textured, shadowTaps, vertexLit));
        if (!error.empty()) {
            Debug::logError("A world shader does not build: " + error);
            g.worldFailed[v] = true;
            return nullptr;
        }
    }
    p.use();
    // Uniforms stay with their program, so the block below runs once for a program and a camera.
    // Later draws send only what belongs to the renderer and its material.
    if (g.worldStamp[v] == g.cameraStamp) return &p;
    g.worldStamp[v] = g.cameraStamp;
    DirectionalLight* light = g.light;
    p.set("uView", g.view);
    p.set("uProjection", g.projection);
    p.set("uCameraPos", g.eye);
    p.set("_Curvature", globals_.getVector("_Curvature"));
    p.set("_Distance", globals_.getFloat("_Distance"));
    // Without a light the direction only has to be a valid vector: the black colour and the zero
    // intensity take it out of the result.
    const Vec3 lightDir = light ? glm::normalize(light->transform().forward()) : Vec3(0, -1, 0);
    const Color lc = light ? light->color() : Color{0, 0, 0, 1};
    const float li = light ? light->intensity() : 0.0f;
    p.set("uLightDir", lightDir);
    p.set("uLightColor", rgb(lc) * li);
    p.set("uAmbientMode", settings_.ambientMode == AmbientMode::Trilight ? 1 : 0);
    p.set("uAmbient", rgb(settings_.ambientLight));
    p.set("uSky", rgb(settings_.ambientSkyColor));
    p.set("uEquator", rgb(settings_.ambientEquatorColor));
    p.set("uGround", rgb(settings_.ambientGroundColor));
    p.set("uFog", settings_.fog ? 1 : 0);
    p.set("uFogColor", rgb(settings_.fogColor));
    p.set("uFogStart", settings_.fogStartDistance);
    p.set("uFogEnd", settings_.fogEndDistance);
    p.set("uTexture", kTextureUnit);
    p.set("uShadowMap", kShadowUnit);
    p.set("uShadowStrength", light ? std::clamp(light->shadowStrength(), 0.0f, 1.0f) : 0.0f);
    p.set("uShadowTexel", g.shadow.texel());
    p.set("uShadowBias", g.shadow.bias());
    p.set("uShadowDistance", g.shadowReach);
    p.set("uLightViewProj", g.lightViewProj);
    g.shadow.bindTexture(kShadowUnit);
    return &p;
}

// Draws one camera's picture into a rectangle of `framebuffer`. The view, the projection, the eye,
// the light and the shadow state must stand in Gpu before the first call of useWorld, which copies
// them into the programs.
void Renderer::drawCamera(Camera& camera, uint32_t framebuffer, int x, int y, int w, int h) {
    Gpu& g = *gpu_;
    g.view = camera.viewMatrix();
    g.projection = camera.projectionMatrix();
    g.eye = camera.transform().position();

    DirectionalLight* light = activeLight();
    g.shadowsOn = false;
    // Nothing beyond the far plane is seen, so a shadow distance of 150 with a far plane at 100
    // gives a reach of 100.
    g.shadowReach = std::min(quality_.shadowDistance(), camera.farClipPlane());
    if (light && light->shadows() && quality_.shadows() && light->shadowStrength() > 0) {
        // The map fits a sphere a metre wider than the view's shadowed part, so one drawn a frame
        // ago still covers it; the lights' and riders' moves in between are too small to see.
        const bool reuse = g.shadowCamera.get() == &camera && g.shadow.resolution() == quality_.shadowResolution() &&
                           stats_.framesDrawn < g.shadowFrame + uint64_t(quality_.shadowInterval());
        // With an interval of 2, a map drawn at frame 10 is reused at 11, as 11 < 12, and redrawn
        // at 12. lightViewProj is left alone on reuse, because lookups need the matrix the map was
        // drawn with. There is one map, so a second camera with shadows takes it over and the
        // first has to draw it again.
        if (!reuse) {
            g.passTimer.begin(RenderPass::Shadow);
            drawShadows(camera, *light);
            g.passTimer.end();
            g.shadowCamera = &camera;
            g.shadowFrame = stats_.framesDrawn;
        }
        g.shadowsOn = true;
    }
    // begin() closes a pass that is still open, so the passes below follow each other without an
    // end() in between.
    g.passTimer.begin(RenderPass::Opaque);

    // The shadow pass may have bound its own target and switched the scissor test off, so all of
    // this is set after it.
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(x, y, w, h);
    glScissor(x, y, w, h);
    // Has to be on before the clears below, which it keeps inside the camera's rectangle.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearDepth(1.0);
    switch (camera.clearFlags()) {
        case ClearFlags::SolidColor: {
            const Color b = camera.backgroundColor();
            glClearColor(b.r, b.g, b.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        }
        // The colour needs no clear, as the sky drawn later fills what the opaque surfaces leave
        // open.
        case ClearFlags::Skybox:
        case ClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case ClearFlags::Nothing: break;
    }

    g.camera = &camera;
    g.light = light;
    // Makes each world program send the camera's uniforms again at its next use. Changes to them
    // after this would not reach a program already used for this camera.
    ++g.cameraStamp;
    glEnable(GL_DEPTH_TEST);
    // Equal depths pass as well, which the sky needs: it lies on the far plane, where the cleared
    // depth is 1 too.
    glDepthFunc(GL_LEQUAL);
    drawRenderers(camera, false);
    // Drawn after the opaque surfaces, so that the depth test can drop the sky's pixels hidden
    // behind them.
    if (camera.clearFlags() == ClearFlags::Skybox) {
        g.passTimer.begin(RenderPass::Sky);
        drawSky();
    }
    g.passTimer.begin(RenderPass::Particles);
    drawParticles(camera);
    g.passTimer.begin(RenderPass::Transparent);
    drawRenderers(camera, true);
    g.passTimer.end();
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws the dome as a grid over the view and then up to two bands on the horizon. Depth is tested
// but not written, so the second band can cover the first by order alone.
void Renderer::drawSky() {
    Gpu& g = *gpu_;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    // Directions only: the sky and its horizon stay put however far the camera goes.
    const Mat4 viewProj = g.projection * Mat4(glm::mat3(g.view));
    const RenderSettings& s = settings_;
    // Clouds per pixel only where surfaces are lit per pixel too: elsewhere every pixel counts.
    const bool perVertex = quality_.vertexLighting();
    ShaderProgram& dome = perVertex ? g.sky : g.skyDetailed;
    const SkyGrid grid = perVertex ? kFineSky : kCoarseSky;
    dome.use();
    // The inverse takes points of the view back to directions in the world, by which the sky is
    // coloured.
    dome.set("uInverseViewProj", glm::inverse(viewProj));
    dome.set("uTop", rgb(s.skyTopColor));
    dome.set("uHorizon", rgb(s.skyHorizonColor));
    dome.set("uBottom", rgb(s.skyBottomColor));
    dome.set("uCloudCover", std::clamp(s.cloudCover, 0.0f, 1.0f));
    dome.set("uCloudScale", s.cloudScale);
    dome.set("uCloudColor", rgb(s.cloudColor));
    dome.set("uCloudShade", rgb(s.cloudShadeColor));
    // The index buffer comes with the vertex array, so array, grid and program must be of the same
    // kind: a wrong pair would join the wrong corners.
    glBindVertexArray(perVertex ? g.skyVao : g.skyDetailedVao);
    glDrawElements(GL_TRIANGLES, grid.columns * grid.rows * 6, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += size_t(grid.columns * grid.rows * 2);
    // Then the bands over it on the far plane too: the far band, then the near one over it.
    glBindVertexArray(g.rangeVao);
    for (const RenderSettings::SkyRange* r : {&s.farRange, &s.nearRange}) {
        if (r->height <= 0) continue;
        g.range.use();
        g.range.set("uViewProj", viewProj);
        g.range.set("uHorizon", rgb(s.skyHorizonColor));
        g.range.set("uColor", rgb(r->color));
        g.range.set("uSummit", rgb(r->summitColor));
        g.range.set("uHeight", r->height);
        g.range.set("uHaze", std::clamp(r->haze, 0.0f, 1.0f));
        g.range.set("uSeed", r->seed);
        g.range.set("uRoughness", r->roughness);
        g.range.set("uShape", int(r->shape));
        glDrawElements(GL_TRIANGLES, kRangeSegments * 2 * 6, GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        // Two rows of 240 cells with two triangles each: 240 * 4 = 960.
        stats_.triangles += kRangeSegments * 4;
    }
    // Leaves an empty vertex array bound, so that a later index buffer binding cannot replace the
    // one the bands' array remembers.
    glBindVertexArray(g.emptyVao);
    glDepthMask(GL_TRUE);
}

// Fits the shadow map round the part of the view that gets shadows and draws the casters' depth as
// the light sees it. It leaves the map's target bound; drawCamera binds its own afterwards.
void Renderer::drawShadows(Camera& camera, DirectionalLight& light) {
    Gpu& g = *gpu_;
    // A sphere around the part of the view that gets shadows.
    const float reach = std::min(quality_.shadowDistance(), camera.farClipPlane());
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView()) * 0.5f);
    // Half the height and width of the view at `reach` metres: 40 metres and a field of view of 60
    // degrees give halfH = 40 * 0.577 = 23.1.
    const float halfH = reach * tanHalf, halfW = halfH * camera.aspect();
    const Transform& t = camera.transform();
    const float along = std::min(reach, (reach * reach + halfW * halfW + halfH * halfH) / (2 * reach));
    const Vec3 center = t.position() + t.forward() * (along * 0.5f + camera.nearClipPlane() * 0.5f);
    const Vec3 farCorner = t.position() + t.forward() * reach + t.right() * halfW + t.up() * halfH;
    // A sphere that holds the eye and the far corners holds the whole pyramid between them. The
    // four corners lie equally far from the centre, so one is measured. With reach 40, halfW and
    // halfH 23.1 and a near plane at 0.2, the centre is 16.8 metres ahead and the corner 40.1 from
    // it, so the radius is 41.1 with the spare metre.
    const float radius = std::max(glm::length(farCorner - center), glm::length(t.position() - center)) + 1.0f;

    const Vec3 lightDir = glm::normalize(light.transform().forward());
    g.shadow.fit(center, radius, lightDir, quality_.shadowResolution());
    g.lightViewProj = g.shadow.viewProjection();
    g.shadow.bindForWriting();
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // Both sides of a surface write depth, so an open or thin mesh casts a shadow whichever side
    // faces the light.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the written depth a little away from the light, and more on slopes, so that lit
    // surfaces do not shadow themselves.
    glPolygonOffset(1.5f, 2.0f);

    for (ShaderProgram* p :
         {&g.depth[0][0], &g.depth[0][1], &g.depth[1][0], &g.depth[1][1], &g.depth[2][0], &g.depth[2][1]}) {
        p->use();
        p->set("uView", g.shadow.view());
        p->set("uProjection", g.shadow.projection());
        p->set("uLightViewProj", Mat4(1));
        // The viewer's eye and not the light's: the world has to bend here as it does in the
        // picture, or shadows would part from their casters.
        p->set("uCameraPos", g.eye);
        p->set("_Curvature", globals_.getVector("_Curvature"));
        p->set("_Distance", globals_.getFloat("_Distance"));
    }
    const Frustum lightFrustum(g.shadow.viewProjection());
    g.drawList.clear();
    for (MeshRenderer* r : meshRenderers_) {
        // A depth map knows only blocked or open, so transparent materials are left out and cast
        // no shadow.
        if (!r->isActiveAndEnabled() || !r->castShadows() || !r->mesh() || r->material()->transparent) continue;
        if (!camera.seesLayer(r->gameObject().layer())) continue;
        const Bounds box = r->worldBounds();
        if (!lightFrustum.intersects(box)) continue;
        // Measured from the viewer's eye, so that a caster has the same level of detail in the map
        // as in the picture.
        const float nearest = distanceTo(box, g.eye);
        g.drawList.push_back({r, 0, false, nearest, batchMeshOf(*r, nearest)});
    }
    drawBatched(g.drawList, true, lightFrustum);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Draws either the opaque or the transparent renderers of one camera: it culls them into drawList,
// sorts the list and sets the blend state, then leaves the draws to drawBatched. drawCamera calls
// it twice, with sky and particles in between.
void Renderer::drawRenderers(Camera& camera, bool transparentPass) {
    Gpu& g = *gpu_;
    const Frustum frustum(g.projection * g.view);
    const Vec4 curvature = globals_.getVector("_Curvature");
    const float distance = globals_.getFloat("_Distance");
    g.drawList.clear();
    for (MeshRenderer* r : meshRenderers_) {
        if (!r->isActiveAndEnabled() || !r->mesh() || !r->mesh()->vertexCount()) continue;
        if (r->material()->transparent != transparentPass) continue;
        if (!camera.seesLayer(r->gameObject().layer())) continue;
        const Bounds box = r->worldBounds();
        // Tested with the bent box, because a renderer outside the view in the flat world may bend
        // into it, and the other way round.
        if (!frustum.intersects(bend(box, g.eye, curvature, distance))) continue;
        const float nearest = distanceTo(box, g.eye);
        // Decided by the nearest point, so a large hill that begins within the reach gets the
        // lookups as a whole.
        const bool needsShadowMap = g.shadowsOn && r->receiveShadows() && nearest < g.shadowReach;
        // No batch mesh in the transparent pass: a batch draws its later members at the place of
        // the first, which would break the order from far to near.
        g.drawList.push_back({r, glm::length(box.center() - g.eye), needsShadowMap, nearest,
                              transparentPass ? nullptr : batchMeshOf(*r, nearest)});
    }
    // Opaque near to far (hidden pixels are skipped early), but what takes no shadows first: the
    // first draw that reads the shadow map waits for it, and this work fills part of that wait.
    // Transparent far to near.
    std::sort(g.drawList.begin(), g.drawList.end(), [transparentPass](const Drawn& a, const Drawn& b) {
        if (transparentPass) return a.distance > b.distance;
        // When only one of the two needs the map, `a` goes first exactly when it is `b` that needs
        // it.
        if (a.needsShadowMap != b.needsShadowMap) return b.needsShadowMap;
        return a.distance < b.distance;
    });
    // Counts opaque renderers only, before batching joins them into fewer draws.
    if (!transparentPass) stats_.visibleRenderers += int(g.drawList.size());
    if (transparentPass) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent surfaces are tested against depth but leave none, so one of them cannot cut
        // away another that overlaps it.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    drawBatched(g.drawList, false, frustum);
}

// `frustum` matters only to renderers with instances of their own, which drawMesh culls one by
// one; the entries of `list` are already culled.
void Renderer::drawBatched(const std::vector<Drawn>& list, bool depthOnly, const Frustum& frustum) {
    Gpu& g = *gpu_;
    // Renderers of one mesh and one material share an instanced draw, placed where the first of
    // them comes in the order: a level's coins, posts and repeated parts cost one draw each.
    g.drawnAlready.assign(list.size(), 0);
    // With coin, post, coin in the list, the first step draws both coins, the second draws the
    // post and the third is skipped.
    for (size_t i = 0; i < list.size(); ++i) {
        if (g.drawnAlready[i]) continue;
        const Drawn& d = list[i];
        if (!d.batchMesh) {
            drawMesh(*d.renderer, depthOnly, frustum);
            continue;
        }
        // Compared by address, so two materials with equal values still make two draws.
        const Material* material = d.renderer->material().get();
        g.batchPoses.clear();
        g.batchPoses.push_back(d.renderer->transform().localToWorldMatrix());
        float nearest = d.nearest;
        for (size_t j = i + 1; j < list.size(); ++j) {
            const Drawn& e = list[j];
            // The need for shadows must match too, since one program serves the whole batch,
            // chosen from its first renderer and its smallest distance.
            if (g.drawnAlready[j] || e.batchMesh != d.batchMesh || e.renderer->material().get() != material ||
                e.needsShadowMap != d.needsShadowMap || e.renderer->receiveShadows() != d.renderer->receiveShadows())
                continue;
            g.drawnAlready[j] = 1;
            g.batchPoses.push_back(e.renderer->transform().localToWorldMatrix());
            nearest = std::min(nearest, e.nearest);
        }
        // A renderer left alone takes the plain path, which has no poses to upload.
        if (g.batchPoses.size() == 1) {
            drawMesh(*d.renderer, depthOnly, frustum);
            continue;
        }
        // The poses are complete world matrices, so the model matrix must be the identity or the
        // transform would be applied twice.
        if (prepareDraw(*d.renderer, kInstanced, Mat4(1), depthOnly, nearest))
            drawInstances(*d.batchMesh, g.batchPoses);
    }
}

// Makes the fitting program current and sends it the values for one draw; the caller then binds
// the mesh and draws. Null means that there is no program, and nothing may be drawn.
ShaderProgram* Renderer::prepareDraw(MeshRenderer& r, int geometry, const Mat4& model, bool depthOnly, float nearest) {
    Gpu& g = *gpu_;
    const Material& m = *r.material();
    // What lies wholly beyond the shadow distance gets the program without shadow lookups.
    if (depthOnly) {
        // Dissolving materials have depth programs of their own, which take the progress, so that
        // the shadow can follow the holes.
        const bool dissolve = m.kind == MaterialKind::Dissolve;
        ShaderProgram& p = g.depth[geometry][dissolve ? 1 : 0];
        p.use();
        p.set("uModel", model);
        if (geometry == kSkinned) p.set("uBones", r.skin().data(), int(r.skin().size()));
        if (dissolve) p.set("uProgress", m.getFloat("_Progress", 1));
        return &p;
    }
    const bool shadowed = g.shadowsOn && r.receiveShadows() && nearest < g.shadowReach;
    // The grain has a program of its own, picked only when a Lit material asks for it and the
    // quality setting allows it.
    const bool detailed = m.kind == MaterialKind::Lit && m.detail > 0 && quality_.surfaceDetail();
    ShaderProgram* p = useWorld(detailed ? kDetailedKind : int(m.kind), geometry, m.texture != nullptr,
                                shadowed ? quality_.shadowTaps() : 0);
    if (!p) return nullptr;
    p->set("uModel", model);
    if (geometry == kSkinned) p->set("uBones", r.skin().data(), int(r.skin().size()));
    // The inverse transpose keeps normals square to the surface under uneven scaling: a scale of
    // (2, 1, 1) halves a normal's x. For a batch the model is the identity and so is this, which
    // is why batchMeshOf turns unevenly scaled renderers away.
    p->set("uNormalMatrix", Mat4(glm::transpose(glm::inverse(glm::mat3(model)))));
    p->set("uColor", m.color);
    p->set("uProgress", m.getFloat("_Progress", 1));
    if (detailed) p->set("uDetail", m.detail);
    p->set("uEdgeColor", m.edgeColor);
    p->set("uTextureScale", m.textureScale);
    if (m.texture) m.texture->bind(kTextureUnit, quality_.textureMipLimit());
    // A dissolving surface shows its inside through the holes.
    if (m.kind == MaterialKind::Dissolve) glDisable(GL_CULL_FACE);
    else glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    return p;
}

// Draws one renderer by itself: with a single call when it has no instances, else with up to four,
// one for each bucket that has something in it.
void Renderer::drawMesh(MeshRenderer& r, bool depthOnly, const Frustum& frustum) {
    Gpu& g = *gpu_;
    const Mat4& model = r.transform().localToWorldMatrix();
    const bool instanced = r.instanced();
    const int geometry = r.skinned() ? kSkinned : instanced ? kInstanced : kSingle;
    auto prepare = [&](float nearest) { return prepareDraw(r, geometry, model, depthOnly, nearest); };
    if (!instanced) {
        const float nearest = distanceTo(r.worldBounds(), g.eye);
        const Mesh* mesh = r.mesh().get();
        // The far mesh takes over only beyond lodDistance, and a distance of 0 switches it off.
        // Skinned renderers keep their full mesh at any distance.
        if (geometry != kSkinned && r.lodDistance() > 0 && nearest > r.lodDistance()) mesh = r.lodMesh().get();
        // prepare() stands last, so no program is set up when there is nothing to draw.
        if (!mesh || mesh->indices.empty() || !prepare(nearest)) return;
        mesh->bind();
        glDrawElements(GL_TRIANGLES, GLsizei(mesh->indices.size()), GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += mesh->triangleCount();
        return;
    }
    // Only the instances in view go to the GPU, sorted by detail (near or far mesh) and by
    // whether they are within the shadow distance.
    for (auto& bucket : g.instanceBuckets) {
        bucket.poses.clear();
        bucket.nearest = std::numeric_limits<float>::max();
    }
    const auto& poses = r.instances();
    const auto& boxes = r.instanceBounds();
    const float lod = r.lodDistance();
    for (size_t i = 0; i < poses.size(); ++i) {
        // An instance without a box cannot be culled. It keeps the distance 0 and so gets the near
        // mesh.
        float nearest = 0;
        if (i < boxes.size()) {
            // Instance boxes are relative to the renderer, whose matrix carries them into the
            // world.
            const Bounds box = boxes[i].transformed(model);
            if (!frustum.intersects(box)) continue;
            nearest = distanceTo(box, g.eye);
        }
        const bool far = lod > 0 && nearest > lod;
        // With a far mesh from 50 metres and shadows up to 80, an instance at 30 goes to bucket 0,
        // at 60 to bucket 2 and at 100 to bucket 3. Bucket 1 fills when the shadows end before the
        // far mesh begins.
        auto& bucket = g.instanceBuckets[(far ? 2 : 0) + (nearest < g.shadowReach ? 0 : 1)];
        bucket.poses.push_back(poses[i]);
        bucket.nearest = std::min(bucket.nearest, nearest);
    }
    for (int b = 0; b < 4; ++b) {
        const Mesh* mesh = b < 2 ? r.mesh().get() : r.lodMesh().get();
        auto& bucket = g.instanceBuckets[b];
        // The smallest distance decides on shadow lookups for the whole bucket. That fits all of
        // its instances, since buckets 0 and 2 hold only those within the reach and 1 and 3 only
        // those beyond it.
        if (!mesh || bucket.poses.empty() || !prepare(bucket.nearest)) continue;
        drawInstances(*mesh, bucket.poses);
    }
}

// Uploads the poses and draws the mesh once for each. prepareDraw must have made the program ready
// before.
void Renderer::drawInstances(const Mesh& mesh, const std::vector<Mat4>& poses) {
    if (poses.empty() || mesh.indices.empty()) return;
    Gpu& g = *gpu_;
    mesh.bind();
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceBuffer);
    // Fresh storage every time: the driver never waits for a draw still reading the old poses.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(poses.size() * sizeof(Mat4)), poses.data(), GL_STREAM_DRAW);
    // A matrix takes four attribute slots, here 4 to 7, one column each, at the byte offsets 0,
    // 16, 32 and 48 of a 64-byte pose.
    for (int c = 0; c < 4; ++c) {
        glEnableVertexAttribArray(GLuint(4 + c));
        glVertexAttribPointer(GLuint(4 + c), 4, GL_FLOAT, GL_FALSE, sizeof(Mat4),
                              reinterpret_cast<void*>(sizeof(Vec4) * size_t(c)));
        // Moves on once per instance and not once per vertex, so all corners of one copy share a
        // pose.
        glVertexAttribDivisor(GLuint(4 + c), 1);
    }
    glDrawElementsInstanced(GL_TRIANGLES, GLsizei(mesh.indices.size()), GL_UNSIGNED_INT, nullptr,
                            GLsizei(poses.size()));
    // Switched off again, so that a later plain draw does not fetch from the instance buffer.
    for (int c = 0; c < 4; ++c) glDisableVertexAttribArray(GLuint(4 + c));
    ++stats_.drawCalls;
    stats_.triangles += mesh.triangleCount() * poses.size();
}

// Turns the particles of each system into quads that face the camera, built on the processor and
// drawn with one call a system. Systems are drawn in the order they registered and particles in
// the order they are stored, with no sorting by distance.
void Renderer::drawParticles(Camera& camera) {
    Gpu& g = *gpu_;
    const Transform& t = camera.transform();
    const Vec3 right = t.right(), up = t.up(), eye = t.position();
    bool first = true;
    for (ParticleSystem* ps : particles_) {
        if (!ps->isActiveAndEnabled() || ps->particles().empty()) continue;
        if (!camera.seesLayer(ps->gameObject().layer())) continue;
        const ParticleSettings& s = ps->settings();
        Mesh& mesh = g.particleMesh;
        mesh.positions.clear();
        mesh.colors.clear();
        mesh.uvs.clear();
        mesh.indices.clear();
        mesh.normals.clear();
        for (const Particle& p : ps->particles()) {
            // The share of its life that is over. A start size of 0.2 and an end size of 1 give
            // 0.2 + 0.8 * 0.25 = 0.4 at k = 0.25.
            const float k = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
            const float size = s.startSize + (s.endSize - s.startSize) * k;
            const Color c{s.startColor.r + (s.endColor.r - s.startColor.r) * k,
                          s.startColor.g + (s.endColor.g - s.startColor.g) * k,
                          s.startColor.b + (s.endColor.b - s.startColor.b) * k,
                          s.startColor.a + (s.endColor.a - s.startColor.a) * k};
            Vec3 a = right * (size * 0.5f), b = up * (size * 0.5f);
            Vec3 center = p.position;
            if (s.stretch > 0 && glm::length(p.velocity) > 1e-3f) {
                // A streak from where the particle was `stretch` seconds ago to where it is.
                const Vec3 along = p.velocity * s.stretch;
                // At right angles to both the movement and the line to the eye, so the streak
                // shows its full width. For a particle flying straight at the eye this vanishes
                // and cannot be normalised, so the camera's right takes its place.
                Vec3 side = glm::cross(along, eye - p.position);
                side = glm::length(side) > 1e-6f ? glm::normalize(side) * (size * 0.5f) : a;
                a = side;
                b = along * 0.5f;
                // At 10 metres a second and a stretch of 0.1 the streak is 1 metre long and
                // centred half a metre behind the particle.
                center = p.position - along * 0.5f;
            }
            // Each quad adds four corners, so the second particle starts at 4 and its triangles
            // are 4, 5, 6 and 4, 6, 7.
            const uint32_t base = uint32_t(mesh.positions.size());
            mesh.positions.insert(mesh.positions.end(),
                                  {center - a - b, center + a - b, center + a + b, center - a + b});
            mesh.colors.insert(mesh.colors.end(), {c, c, c, c});
            mesh.uvs.insert(mesh.uvs.end(), {Vec2(0, 0), Vec2(1, 0), Vec2(1, 1), Vec2(0, 1)});
            mesh.indices.insert(mesh.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        // Has to come between filling the arrays and bind(), so that the draw uses the new quads
        // and not those of the system before.
        mesh.markChanged();
        // Done once a camera, and only when there is a system to draw; the later ones change just
        // uAdditive and the blending.
        if (first) {
            ShaderProgram& p = g.particle;
            p.use();
            p.set("uView", g.view);
            p.set("uProjection", g.projection);
            p.set("uCameraPos", g.eye);
            p.set("_Curvature", globals_.getVector("_Curvature"));
            p.set("_Distance", globals_.getFloat("_Distance"));
            p.set("uFog", settings_.fog ? 1 : 0);
            p.set("uFogColor", rgb(settings_.fogColor));
            p.set("uFogStart", settings_.fogStartDistance);
            p.set("uFogEnd", settings_.fogEndDistance);
            glEnable(GL_BLEND);
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            first = false;
        }
        g.particle.set("uAdditive", s.additive ? 1 : 0);
        // Additive particles add their light to what is there, so their order does not matter; the
        // others cover it by their alpha.
        if (s.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        else glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        mesh.bind();
        glDrawElements(GL_TRIANGLES, GLsizei(mesh.indices.size()), GL_UNSIGNED_INT, nullptr);
        ++stats_.drawCalls;
        stats_.triangles += mesh.triangleCount();
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Runs the camera's picture through its active effects, one after another. The scene is first
// copied to resolveA, and the passes then swap between the two side targets until the last writes
// back into the scene: three effects go from A to B, from B to A and from A to the scene.
void Renderer::drawPostEffects(Camera& camera, int x, int y, int w, int h) {
    std::vector<PostEffect*>& effects = postEffects_;
    camera.gameObject().getComponents(effects);
    std::erase_if(effects, [](const PostEffect* e) { return !e->isActiveAndEnabled(); });
    if (effects.empty()) return;
    Gpu& g = *gpu_;
    g.passTimer.begin(RenderPass::Post);
    const int width = g.resolveA.width(), height = g.resolveA.height();
    g.resolveB.ensure(width, height, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.sceneFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.resolveA.framebuffer());
    // A copy is needed because a pass must not read the target it writes to. The same step
    // resolves a multisampled scene. The picture keeps its place in the copy, as GL wants equal
    // rectangles for that.
    glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    OffscreenTarget* source = &g.resolveA;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glBindVertexArray(g.emptyVao);
    for (size_t i = 0; i < effects.size(); ++i) {
        const std::string body = effects[i]->fragmentBody();
        // Keyed by the shader text, so effects with the same body share one program. One that
        // fails stays in the map as invalid, so it is neither built nor reported again.
        auto& program = g.effects[body];
        if (!program) {
            program = std::make_unique<ShaderProgram>();
            if (auto error = program->build(ShaderSources::fullscreenVertex(), ShaderSources::postFragment(body));
                !error.empty())
                Debug::logError("Post effect on " + camera.gameObject().name() + " does not build: " + error);
        }
        // A failed effect is passed over: `source` stays as it is and the next effect reads the
        // picture unchanged.
        if (!program->valid()) continue;
        const bool last = i + 1 == effects.size();
        // The last effect writes to the scene and the others to the side target that `source` is
        // not, so no pass reads what it writes.
        OffscreenTarget* target = last ? nullptr : (source == &g.resolveA ? &g.resolveB : &g.resolveA);
        glBindFramebuffer(GL_FRAMEBUFFER, target ? target->framebuffer() : g.sceneFramebuffer);
        // Keeps the effect inside the camera's rectangle, so the pictures of other cameras beside
        // it stay untouched.
        glViewport(x, y, w, h);
        glScissor(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        program->use();
        program->set("uSource", kSourceUnit);
        program->set("uAmount", std::clamp(effects[i]->amount(), 0.0f, 1.0f));
        glActiveTexture(GL_TEXTURE0 + kSourceUnit);
        glBindTexture(GL_TEXTURE_2D, source->colorTexture());
        // One triangle that covers the viewport; with the empty vertex array bound, its corners
        // can only come from the vertex numbers.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        // Null once the last effect has written to the scene, which tells the step below that
        // nothing is left to copy.
        source = target;
    }
    // A chain whose last program failed leaves its result in a side target: copy it back.
    if (source) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, source->framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.sceneFramebuffer);
        glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
    glDepthMask(GL_TRUE);
    g.passTimer.end();
}

}  // namespace engine
