#pragma once
// The GLSL 3.30 sources of the renderer's programs.
#include <string>

namespace engine {

namespace ShaderSources {

// `instanced`: every vertex is also moved by its instance's pose (attributes 4..7);
// `shadowed`: it passes on its place in the shadow map; `skinned`: each vertex is first moved by
// up to four of the skin's matrices (attributes 8 and 9), weighted. `vertexLit`: it works out the
// ambient and sun light and the fog for the fragment program of the same name.
std::string worldVertex(bool instanced, bool shadowed, bool skinned = false, bool vertexLit = false);
// kind: 0 lit, 1 unlit, 2 dissolving (the values of MaterialKind), 3 lit with a grain of noise
// over it (a material's `detail`, at the quality levels that draw it). Texturing and shadows are
// compiled in or out: the software rasteriser runs both sides of a branch on a uniform.
// `shadowTaps`: 0 no shadows, 1 one filtered lookup, 4 four of them (a softer edge).
// `vertexLit`: light and fog come interpolated from the vertices (only the shadow is looked up).
std::string worldFragment(int kind, bool textured, int shadowTaps, bool vertexLit = false);
// `dissolve`: discards where a dissolving material has gone, so the holes cast no shadow.
std::string depthFragment(bool dissolve);
const char* fullscreenVertex();
// The sky as `columns` x `rows` cells over the view; `detailed`: its clouds are worked out per
// pixel (finer) instead of per corner.
std::string skyVertex(bool detailed, int columns, int rows);
std::string skyFragment(bool detailed);
// A band of distant hills or mountains on the horizon, drawn with the sky's fragment program.
std::string rangeVertex();
std::string postFragment(const std::string& body);
const char* particleVertex();
const char* particleFragment();
const char* overlayVertex();
const char* overlayFragment();

}  // namespace ShaderSources

}  // namespace engine
