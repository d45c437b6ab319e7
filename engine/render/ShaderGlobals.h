#pragma once
// Values every world shader can read, set by name. The world shaders read "_Curvature" (a vector:
// each vertex drops by its xyz times the square of its ground distance from the camera beyond
// "_Distance") and "_Distance" (metres).
#include <map>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class ShaderGlobals {
public:
    void setVector(const std::string& name, const Vec4& v) { vectors_[name] = v; }
    void setFloat(const std::string& name, float v) { floats_[name] = v; }
    Vec4 getVector(const std::string& name) const {
        auto it = vectors_.find(name);
        return it == vectors_.end() ? Vec4(0) : it->second;
    }
    float getFloat(const std::string& name) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? 0.0f : it->second;
    }

private:
    std::map<std::string, Vec4> vectors_;
    std::map<std::string, float> floats_;
};

}  // namespace engine
