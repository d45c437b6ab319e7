#pragma once
// The GLSL 3.30 sources of the renderer's programs.
#include <string>

namespace engine {

class ShaderSources {
public:
    static const char* worldVertex();
    // kind: 0 lit, 1 unlit, 2 dissolving (the values of MaterialKind)
    static std::string worldFragment(int kind);
    static const char* depthFragment();
    static const char* fullscreenVertex();
    static const char* skyVertex();
    static const char* skyFragment();
    static std::string postFragment(const std::string& body);
    static const char* particleVertex();
    static const char* particleFragment();
    static const char* overlayVertex();
    static const char* overlayFragment();
};

}  // namespace engine
