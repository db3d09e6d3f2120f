// Owners of GL objects: each holds one id, deletes it when it goes, and moves but never
// copies, so no id is freed twice or forgotten.
//
// Every owner must go while the GL context that made it is still current: the renderer is
// destroyed before its Window (see app/shot.cpp and the window tests), and an owner holding
// 0 (made empty, or moved from) touches no GL at all, so it may outlive any context.
#pragma once

#include <epoxy/gl.h>

#include <utility>

namespace ws::render {

/// One GL object of a kind, named by `Kind` (the kinds follow below).
template <class Kind> class GlObject {
public:
    GlObject() = default;
    /// Takes over an id that was made elsewhere (0 for none).
    explicit GlObject(GLuint adopted) : id_(adopted) {}
    ~GlObject() { reset(); }
    GlObject(GlObject&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
    GlObject& operator=(GlObject&& o) noexcept {
        if (this != &o) {
            reset();
            id_ = std::exchange(o.id_, 0);
        }
        return *this;
    }
    GlObject(const GlObject&) = delete;
    GlObject& operator=(const GlObject&) = delete;

    /// A new object of the kind (needs a current context).
    static GlObject make() { return GlObject(Kind::create()); }
    /// The GL name; 0 when empty.
    GLuint id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    /// Deletes the object now; the owner is empty afterwards.
    void reset() {
        if (id_) Kind::destroy(id_);
        id_ = 0;
    }

private:
    GLuint id_ = 0;
};

namespace gl_kind {
struct Buffer {
    static GLuint create() { GLuint i = 0; glGenBuffers(1, &i); return i; }
    static void destroy(GLuint i) { glDeleteBuffers(1, &i); }
};
struct VertexArray {
    static GLuint create() { GLuint i = 0; glGenVertexArrays(1, &i); return i; }
    static void destroy(GLuint i) { glDeleteVertexArrays(1, &i); }
};
struct Texture {
    static GLuint create() { GLuint i = 0; glGenTextures(1, &i); return i; }
    static void destroy(GLuint i) { glDeleteTextures(1, &i); }
};
struct Framebuffer {
    static GLuint create() { GLuint i = 0; glGenFramebuffers(1, &i); return i; }
    static void destroy(GLuint i) { glDeleteFramebuffers(1, &i); }
};
struct Renderbuffer {
    static GLuint create() { GLuint i = 0; glGenRenderbuffers(1, &i); return i; }
    static void destroy(GLuint i) { glDeleteRenderbuffers(1, &i); }
};
struct Shader {
    // Shaders are made with their stage (glCreateShader): see shader_program.cpp.
    static void destroy(GLuint i) { glDeleteShader(i); }
};
struct Program {
    static GLuint create() { return glCreateProgram(); }
    static void destroy(GLuint i) { glDeleteProgram(i); }
};
} // namespace gl_kind

using GlBuffer = GlObject<gl_kind::Buffer>;
using GlVertexArray = GlObject<gl_kind::VertexArray>;
using GlTexture = GlObject<gl_kind::Texture>;
using GlFramebuffer = GlObject<gl_kind::Framebuffer>;
using GlRenderbuffer = GlObject<gl_kind::Renderbuffer>;
using GlShader = GlObject<gl_kind::Shader>;
using GlProgram = GlObject<gl_kind::Program>;

} // namespace ws::render
