/*
 * Compiles a vertex and a fragment source, links them into one GL program and sets its uniforms by
 * name. A successful build comes first, then use, then the setters, because glUniform writes to
 * whichever program is current. Each setter goes through location, which asks GL once per name and
 * then answers from a map until the next successful build empties it. The GL calls need the owning
 * context to be current.
 */
#include "engine/render/ShaderProgram.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

// An empty return hands the live shader to the caller; on failure it is already deleted and
// zeroed, and the log is cut to 2047 characters.
std::string compile(GLenum type, const std::string& source, GLuint& shader) {
    shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return {};
    char log[2048] = {0};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    shader = 0;
    return std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
}

}  // namespace

ShaderProgram::~ShaderProgram() {
    // The renderer frees its programs while its context is current.
    if (program_) glDeleteProgram(program_);
}

std::string ShaderProgram::build(const std::string& vertexSource, const std::string& fragmentSource) {
    GLuint vs = 0, fs = 0;
    if (auto e = compile(GL_VERTEX_SHADER, vertexSource, vs); !e.empty()) return e;
    if (auto e = compile(GL_FRAGMENT_SHADER, fragmentSource, fs); !e.empty()) {
        glDeleteShader(vs);
        return e;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glBindAttribLocation(p, 0, "aPosition");
    glLinkProgram(p);
    // Attached shaders are only marked here and go when the program does, so neither outcome of
    // the link has to free them.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {0};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        glDeleteProgram(p);
        return std::string("link: ") + log;
    }
    program_ = p;
    locations_.clear();
    return {};
}

void ShaderProgram::use() const { glUseProgram(program_); }

int ShaderProgram::location(const char* name) {
    auto it = locations_.find(std::string_view(name));
    if (it != locations_.end()) return it->second;
    const int loc = glGetUniformLocation(program_, name);
    // A name the linked program does not use gives -1, which is kept too; glUniform ignores -1, so
    // setting a uniform that was compiled out does nothing.
    locations_.emplace(name, loc);
    return loc;
}

void ShaderProgram::set(const char* name, int v) { glUniform1i(location(name), v); }
void ShaderProgram::set(const char* name, float v) { glUniform1f(location(name), v); }
void ShaderProgram::set(const char* name, const Vec2& v) { glUniform2f(location(name), v.x, v.y); }
void ShaderProgram::set(const char* name, const Vec3& v) { glUniform3f(location(name), v.x, v.y, v.z); }
void ShaderProgram::set(const char* name, const Vec4& v) { glUniform4f(location(name), v.x, v.y, v.z, v.w); }
void ShaderProgram::set(const char* name, const Color& c) { glUniform4f(location(name), c.r, c.g, c.b, c.a); }
void ShaderProgram::set(const char* name, const Mat4& m) {
    glUniformMatrix4fv(location(name), 1, GL_FALSE, glm::value_ptr(m));
}

void ShaderProgram::set(const char* name, const Mat4* m, int count) {
    if (count > 0) glUniformMatrix4fv(location(name), count, GL_FALSE, glm::value_ptr(m[0]));
}

}  // namespace engine
