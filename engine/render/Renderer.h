#pragma once
// The renderer service: it owns the drawing surface (a window or a headless off-screen context)
// and, in the Render phase of every frame, tells renderers whether any camera sees them, then
// draws every enabled camera by depth (sky, shadows, opaque, particles, transparent, the
// camera's post effects), then the overlays, then the statistics, takes a requested screenshot
// and presents. Headless, a frame is drawn only when a screenshot is asked for (or when told to
// draw every frame).
//   auto& r = engine.service<Renderer>();
//   if (auto error = r.openWindow("Bike", 1280, 720, true); !error.empty()) error = r.openHeadless(1280, 720);
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Ref.h"
#include "engine/render/Frustum.h"
#include "engine/render/Image.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderStats.h"
#include "engine/render/ShaderGlobals.h"

namespace engine {

class Engine;
class Component;
class Camera;
class MeshRenderer;
class DirectionalLight;
class ParticleSystem;
class PostEffect;
class RenderSurface;
class Window;

class Renderer {
public:
    explicit Renderer(Engine& engine);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Each returns an error text, empty on success; a surface already open is closed first.
    std::string openWindow(const std::string& title, int width, int height, bool vsync);
    std::string openHeadless(int width, int height);
    void closeSurface();
    bool hasSurface() const { return surface_ != nullptr; }
    // Lets another engine draw off screen on this thread (`releaseCurrent`), and takes this
    // renderer's context back afterwards (`makeCurrent`).
    void releaseCurrent();
    void makeCurrent();
    // The window, or nullptr when headless or closed.
    Window* window() const;
    // Headless only: draw every frame (benchmarks) instead of only frames with a screenshot.
    void setRenderEveryFrame(bool on) { renderEveryFrame_ = on; }
    bool renderEveryFrame() const { return renderEveryFrame_; }
    // Benchmarks: time every pass of each frame and count its fragments, into `stats().passes`.
    // It waits for the driver between passes, so it slows the frames it measures.
    void setPassTiming(bool on) { passTiming_ = on; }
    // The open surface is drawn by the processor (Mesa's llvmpipe or softpipe, SwiftShader).
    bool softwareRasteriser() const { return softwareRasteriser_; }

    // The PNG is written at the end of the next frame drawn; that frame is drawn even headless.
    void requestScreenshot(std::string path) { pendingScreenshot_ = std::move(path); }
    bool screenshotPending() const { return !pendingScreenshot_.empty(); }
    // Draws a frame now and writes it; returns an error text, empty on success.
    std::string captureScreenshot(const std::string& path);
    // Draws a frame now and returns its pixels (empty without a surface).
    Image renderToImage();

    // Drawn after the scene and its effects, in order of adding, with the final framebuffer bound
    // and a viewport of the whole surface.
    int addOverlay(std::function<void(int widthPx, int heightPx)> draw);
    void removeOverlay(int id);

    RenderSettings& settings() { return settings_; }
    QualitySettings& quality() { return quality_; }
    ShaderGlobals& globals() { return globals_; }
    const RenderStats& stats() const { return stats_; }
    bool statsVisible() const { return statsVisible_; }
    void setStatsVisible(bool on) { statsVisible_ = on; }
    void toggleStats() { statsVisible_ = !statsVisible_; }

    // What the Render phase runs: visibility, then a frame if one is due.
    void renderPhase();
    // Recomputes which renderers are seen and sends the notifications.
    void updateVisibility();
    // Draws one frame to the surface (nothing without one).
    void drawFrame();

    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshRenderers_; }

    // Components register themselves while they exist.
    void addCamera(Camera& c) { cameras_.push_back(&c); }
    void removeCamera(Camera& c);
    void addMeshRenderer(MeshRenderer& r) { meshRenderers_.push_back(&r); }
    void removeMeshRenderer(MeshRenderer& r);
    void addLight(DirectionalLight& l) { lights_.push_back(&l); }
    void removeLight(DirectionalLight& l);
    void addParticleSystem(ParticleSystem& p) { particles_.push_back(&p); }
    void removeParticleSystem(ParticleSystem& p);

private:
    struct Gpu;
    std::string startGpu();
    DirectionalLight* activeLight() const;
    // The active cameras in drawing order, into `cameraOrder_`.
    const std::vector<Camera*>& camerasByDepth();
    void drawCamera(Camera& camera, uint32_t framebuffer, int x, int y, int w, int h);
    void drawShadows(Camera& camera, DirectionalLight& light);
    void drawRenderers(Camera& camera, bool transparentPass);
    void drawParticles(Camera& camera);
    void drawPostEffects(Camera& camera, int x, int y, int w, int h);
    void drawSky();
    // Switches to the world program of a material kind, giving it this camera's uniforms once.
    // nullptr when that program does not build (the fault is logged once).
    class ShaderProgram* useWorld(int kind, int geometry, bool textured, int shadowTaps);
    // Switches to the program of a draw of `r` placed by `model` whose nearest point is `nearest`
    // metres from the camera and gives it the renderer's uniforms; nullptr when it does not build.
    class ShaderProgram* prepareDraw(MeshRenderer& r, int geometry, const Mat4& model, bool depthOnly, float nearest);
    void drawMesh(MeshRenderer& r, bool depthOnly, const Frustum& frustum);
    struct Drawn;
    void drawBatched(const std::vector<Drawn>& list, bool depthOnly, const Frustum& frustum);
    void drawInstances(const class Mesh& mesh, const std::vector<Mat4>& poses);
    Image readSurface();

    Engine& engine_;
    HookId hook_;
    std::unique_ptr<RenderSurface> surface_;
    std::unique_ptr<Gpu> gpu_;
    bool renderEveryFrame_ = false;
    bool passTiming_ = false;
    bool softwareRasteriser_ = false;
    bool statsVisible_ = false;
    std::string pendingScreenshot_;
    RenderSettings settings_;
    QualitySettings quality_;
    ShaderGlobals globals_;
    RenderStats stats_;
    std::vector<Camera*> cameras_;
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<DirectionalLight*> lights_;
    std::vector<ParticleSystem*> particles_;
    struct Overlay {
        int id;
        std::function<void(int, int)> draw;
    };
    std::vector<Overlay> overlays_;
    int nextOverlayId_ = 1;
    // Working lists of each frame, kept so a frame allocates nothing once they have grown.
    struct View {
        Camera* camera;
        Frustum frustum;
        Vec3 eye;
    };
    std::vector<Camera*> cameraOrder_;
    std::vector<PostEffect*> postEffects_;
    std::vector<View> views_;
    std::vector<std::pair<Ref<MeshRenderer>, bool>> visibilityChanges_;
    std::vector<Ref<Component>> visibilityListeners_;
};

}  // namespace engine
