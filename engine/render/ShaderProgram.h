#pragma once
// A linked GLSL program with its uniform locations looked up once.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

class ShaderProgram {
public:
    ShaderProgram() = default;
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    // Returns an error text with the compiler's log, empty on success.
    std::string build(const std::string& vertexSource, const std::string& fragmentSource);
    bool valid() const { return program_ != 0; }
    void use() const;

    int location(const char* name);
    void set(const char* name, int v);
    void set(const char* name, float v);
    void set(const char* name, const Vec2& v);
    void set(const char* name, const Vec3& v);
    void set(const char* name, const Vec4& v);
    void set(const char* name, const Color& c);
    void set(const char* name, const Mat4& m);
    // An array uniform of `count` matrices.
    void set(const char* name, const Mat4* m, int count);

private:
    uint32_t program_ = 0;
    // Looked up by the caller's own text, without making a string of it.
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> locations_;
};

}  // namespace engine
