#include "platform/render.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/camera.h"
#include "platform/effects.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render/font.h"
#include "platform/render/text_layout.h"
#include "platform/render/gl_math.h"
#include "platform/render/meshes.h"
#include "platform/render/textures.h"
#include "platform/ui.h"

namespace ws {

const std::vector<std::string>& enumNames(ShapeKind) {
    static const std::vector<std::string> names{"Box", "Sphere", "Cylinder", "Cone", "Plane"};
    return names;
}

void registerRenderTypes(Registry& r) {
    r.type<ShapeRenderer>("ShapeRenderer")
        .field("shape", &ShapeRenderer::shape)
        .field("size", &ShapeRenderer::size)
        .field("center", &ShapeRenderer::center)
        .field("color", &ShapeRenderer::color)
        .field("material", &ShapeRenderer::material)
        .field("floats", &ShapeRenderer::floats)
        .field("colors", &ShapeRenderer::colors)
        .field("textures", &ShapeRenderer::textures);
    r.type<Sky>("Sky")
        .field("zenith", &Sky::zenith)
        .field("horizon", &Sky::horizon)
        .field("ground", &Sky::ground)
        .field("fogDensity", &Sky::fogDensity);
    r.type<TerrainPaint>("TerrainPaint")
        .field("low", &TerrainPaint::low)
        .field("high", &TerrainPaint::high)
        .field("steep", &TerrainPaint::steep)
        .field("peak", &TerrainPaint::peak)
        .field("highAt", &TerrainPaint::highAt)
        .field("peakLine", &TerrainPaint::peakLine)
        .field("peakBlend", &TerrainPaint::peakBlend)
        .field("variation", &TerrainPaint::variation);
}

namespace {

using render::Mat4;

constexpr GLenum kFrontFace = GL_CW;

// Streams a frame's vertices or indices into the bound buffer. The storage only grows (to twice
// what was asked), so a frame the size of the last one reuses it and allocates nothing.
template <class T> void uploadGrowing(GLenum target, const std::vector<T>& data, size_t& capacity) {
    const size_t bytes = data.size() * sizeof(T);
    if (bytes > capacity) {
        capacity = bytes * 2;
        glBufferData(target, GLsizeiptr(capacity), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(target, 0, GLsizeiptr(bytes), data.data());
}

// The same sources serve desktop GL 3.3 core and GL ES 3.0; only the first lines differ.
// What the instanced vertex shaders share: the per-instance placement (shapes), or constant
// attributes for a single terrain draw, and the distance fog.
const char* kInstanceGlsl = R"(
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
mat4 instanceModel() { return mat4(iModel0, iModel1, iModel2, iModel3); }
mat3 instanceNormal() { return mat3(iNormal0, iNormal1, iNormal2); }
float fogAt(vec3 world, vec3 eye, float density) { return clamp(1.0 - exp(-density * length(world - eye)), 0.0, 1.0); }
)";
const std::string kSceneVs = std::string(kInstanceGlsl) + R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
layout(location = 10) in vec3 iTint;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform float uFogDensity;
// Faces are flat, so their light is worked out once per vertex; pixels only fog it.
flat out vec3 vLit;
out float vFog;
void main() {
    vec4 world = instanceModel() * vec4(aPos, 1.0);
    vec3 n = normalize(instanceNormal() * aNormal);
    float d = dot(n, uSunDir);
    float diffuse = abs(d) * (d > 0.0 ? 1.0 : 0.35);
    vLit = aColor * iTint * (0.38 + 0.72 * diffuse);
    vFog = fogAt(world.xyz, uEye, uFogDensity);
    gl_Position = uViewProj * world;
}
)";
const char* kSceneFs = R"(
flat in vec3 vLit;
in float vFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(vLit, uFogColor, vFog), 1.0);
}
)";
// The sky's gradient is smooth, so it is worked out on a coarse grid of vertices and the
// pixels only interpolate: the software rasterizer pays for every per-pixel instruction.
const char* kSkyVs = R"(
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec2 uTanHalf;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform ivec2 uGrid;
out vec3 vColor;
void main() {
    int cell = gl_VertexID / 6, corner = gl_VertexID % 6;
    int cx = cell % uGrid.x, cy = cell / uGrid.x;
    int dx = (corner == 1 || corner == 2 || corner == 4) ? 1 : 0;
    int dy = (corner == 2 || corner == 4 || corner == 5) ? 1 : 0;
    vec2 p = vec2(float(cx + dx) / float(uGrid.x), float(cy + dy) / float(uGrid.y)) * 2.0 - 1.0;
    vec3 d = normalize(uForward + uRight * p.x * uTanHalf.x + uUp * p.y * uTanHalf.y);
    vColor = d.y >= 0.0 ? mix(uHorizon, uZenith, pow(d.y, 0.6)) : mix(uHorizon, uGround, clamp(-d.y * 6.0, 0.0, 1.0));
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
const char* kSkyFs = R"(
in vec3 vColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor, 1.0);
}
)";
// Flat colour without light: outline hulls.
const char* kFlatFs = R"(
flat in vec3 vTint;
in float vFog;
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    fragColor = vec4(mix(vTint, uFogColor, vFog * 0.5), 1.0);
}
)";
const std::string kFlatVs = std::string(kInstanceGlsl) + R"(
layout(location = 0) in vec3 aPos;
layout(location = 10) in vec3 iTint;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform float uFogDensity;
flat out vec3 vTint;
out float vFog;
void main() {
    vec4 world = instanceModel() * vec4(aPos, 1.0);
    vTint = iTint;
    vFog = fogAt(world.xyz, uEye, uFogDensity);
    gl_Position = uViewProj * world;
}
)";
// The explosion: a glowing shell, hottest where it faces the eye, coloured through a ramp.
const std::string kExplosionVs = std::string(kInstanceGlsl) + R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec3 vNormal;
void main() {
    vec4 world = instanceModel() * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = instanceNormal() * aNormal;
    gl_Position = uViewProj * world;
}
)";
const char* kExplosionFs = R"(
in vec3 vWorld;
in vec3 vNormal;
uniform vec3 uEye;
uniform vec3 uSphere;
uniform float uRadius;
uniform float uTime;
uniform sampler2D uRamp;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uEye - vWorld);
    float facing = abs(dot(n, v));
    float r = max(uRadius, 0.05);
    vec3 p = (vWorld - uSphere) / r;
    float swirl = sin(p.x * 7.0 + uTime * 5.0) * sin(p.y * 6.0 - uTime * 4.0) * sin(p.z * 8.0 + uTime * 3.0);
    // Past its radius the shell cools towards the ramp's dark end.
    float cool = max(length(p) - 1.0, 0.0) * 0.35;
    float heat = clamp(facing * 0.7 + swirl * 0.3 - cool, 0.0, 1.0);
    vec3 c = texture(uRamp, vec2(heat * 0.9, 0.5)).rgb;
    fragColor = vec4(c * (0.4 + 0.7 * heat), heat);
}
)";
// Full-screen passes read the picture texel for texel: every target is the screen's size.
const char* kPostVs = R"(
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
const char* kCopyFs = R"(
uniform sampler2D uSrc;
out vec4 fragColor;
void main() {
    fragColor = texelFetch(uSrc, ivec2(gl_FragCoord.xy), 0);
}
)";
// Thermal view: brightness as heat, cold in blues, hot above _HotLight in reds to white,
// with a flicker of sensor noise seeded by _Rnd.
const char* kThermalFs = R"(
uniform sampler2D uSrc;
uniform float uHot;
uniform vec2 uRnd;
out vec4 fragColor;
void main() {
    vec3 c = texelFetch(uSrc, ivec2(gl_FragCoord.xy), 0).rgb;
    float l = dot(c, vec3(0.30, 0.59, 0.11));
    float n = fract(sin(dot(gl_FragCoord.xy + uRnd * 311.0, vec2(12.9898, 78.233))) * 43758.5453);
    float h = clamp(l + (n - 0.5) * 0.06, 0.0, 1.0);
    float hot = clamp(uHot, 0.01, 0.99);
    vec3 o;
    if (h < hot) {
        o = mix(vec3(0.02, 0.02, 0.15), vec3(0.35, 0.1, 0.6), h / hot);
    } else {
        float t = (h - hot) / (1.0 - hot);
        o = t < 0.5 ? mix(vec3(0.85, 0.1, 0.1), vec3(1.0, 0.8, 0.1), t * 2.0) : mix(vec3(1.0, 0.8, 0.1), vec3(1.0), t * 2.0 - 1.0);
    }
    fragColor = vec4(o, 1.0);
}
)";
// Box blur of nine taps spread by _BlurAmount along _Dimensions (pixels per unit: 8).
const char* kBlurFs = R"(
uniform sampler2D uSrc;
uniform vec2 uStep;
out vec4 fragColor;
void main() {
    ivec2 size = textureSize(uSrc, 0);
    vec2 uv = gl_FragCoord.xy / vec2(size);
    vec2 d = uStep / vec2(size);
    vec3 sum = vec3(0.0);
    for (int y = -1; y <= 1; ++y)
        for (int x = -1; x <= 1; ++x) sum += texture(uSrc, uv + vec2(float(x), float(y)) * d).rgb;
    fragColor = vec4(sum / 9.0, 1.0);
}
)";
// World-placed quads with a texture: particles, world-space canvases.
const char* kSpriteVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";
const char* kSpriteFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTex, vUv);
}
)";
const char* kUiVs = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";
const char* kUiFs = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
out vec4 fragColor;
void main() {
    // The glyph atlas is swizzled to white with its coverage as alpha, so one shader serves all.
    fragColor = vColor * texture(uAtlas, vUv);
}
)";

GLuint compile(GLenum kind, const std::string& header, const char* body, std::string& why) {
    GLuint s = glCreateShader(kind);
    std::string src = header + body;
    const char* p = src.c_str();
    glShaderSource(s, 1, &p, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        why = std::string("shader does not compile: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint link(const std::string& header, const char* vs, const char* fs, std::string& why) {
    GLuint v = compile(GL_VERTEX_SHADER, header, vs, why);
    if (!v) return 0;
    GLuint f = compile(GL_FRAGMENT_SHADER, header, fs, why);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        why = std::string("shader program does not link: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    void upload(const std::vector<render::MeshVertex>& v) {
        if (!vao) glGenVertexArrays(1, &vao);
        if (!vbo) glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(render::MeshVertex)), v.data(), GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(render::MeshVertex), (void*)0);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(render::MeshVertex), (void*)(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(render::MeshVertex), (void*)(6 * sizeof(float)));
        count = GLsizei(v.size());
    }
    void uploadIndices(const std::vector<uint32_t>& idx) {
        if (!ibo) glGenBuffers(1, &ibo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
        count = GLsizei(idx.size());
    }
    void release() {
        if (vbo) glDeleteBuffers(1, &vbo);
        if (ibo) glDeleteBuffers(1, &ibo);
        if (vao) glDeleteVertexArrays(1, &vao);
        vao = vbo = ibo = 0;
        count = 0;
    }
};

/// One shape drawn by an instanced call: model matrix, normal matrix, tint.
struct Instance {
    float model[16];
    float normal[9];
    float tint[3];
};

void instanceAttributes(GLuint buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(3 + i);
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(sizeof(float) * 4 * i));
        glVertexAttribDivisor(3 + i, 1);
    }
    for (int i = 0; i < 3; ++i) {
        glEnableVertexAttribArray(7 + i);
        glVertexAttribPointer(7 + i, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(sizeof(float) * (16 + 3 * i)));
        glVertexAttribDivisor(7 + i, 1);
    }
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(sizeof(float) * 25));
    glVertexAttribDivisor(10, 1);
}

struct UiVert {
    float x, y, u, v;
    uint8_t r, g, b, a;
};

struct SpriteVert {
    float x, y, z, u, v;
    uint8_t r, g, b, a;
};

/// A colour texture (and, for the scene's picture, a depth buffer) of the screen's size.
struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int w = 0, h = 0;
    void ensure(int width, int height, bool withDepth) {
        if (fbo && w == width && h == height) return;
        release();
        w = width;
        h = height;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glGenTextures(1, &color);
        glBindTexture(GL_TEXTURE_2D, color);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        if (withDepth) {
            glGenRenderbuffers(1, &depth);
            glBindRenderbuffer(GL_RENDERBUFFER, depth);
            glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            logWarning("RENDER: a " + std::to_string(w) + " x " + std::to_string(h) +
                       " image target cannot be made; screen effects are skipped");
            release();
        }
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    void release() {
        if (fbo) glDeleteFramebuffers(1, &fbo);
        if (color) glDeleteTextures(1, &color);
        if (depth) glDeleteRenderbuffers(1, &depth);
        fbo = color = depth = 0;
        w = h = 0;
    }
};

void normalMatrix(Quat q, Vec3 s, float out[9]) {
    // Rotation times inverse scale keeps normals right under uneven scale.
    auto inv = [](float f) { return std::fabs(f) > 1e-8f ? 1.0f / f : 0.0f; };
    Vec3 x = q * Vec3::right() * inv(s.x), y = q * Vec3::up() * inv(s.y), z = q * Vec3::forward() * inv(s.z);
    float m[9] = {x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z};
    std::memcpy(out, m, sizeof m);
}

} // namespace

struct Renderer::Impl {
    std::string glRenderer, glVersion;
    bool es = false;
    GLuint sceneProg = 0, skyProg = 0, uiProg = 0;
    GLint uViewProj = -1, uEye = -1, uSunDir = -1, uFogColor = -1,
          uFogDensity = -1;
    static constexpr int kSkyCols = 8, kSkyRows = 48;
    GLint uGrid = -1;
    GLint uForward = -1, uRight = -1, uUp = -1, uTanHalf = -1, uZenith = -1, uHorizon = -1, uGround = -1;
    GLint uScreen = -1, uAtlas = -1;
    GLuint emptyVao = 0, uiVao = 0, uiVbo = 0, uiIbo = 0, atlasTex = 0;
    size_t uiVboCap = 0, uiIboCap = 0;
    GpuMesh shapes[5];
    GLuint instanceVbo[5] = {};
    size_t instanceCap[5] = {};
    std::vector<Instance> instances[5];
    /// Outline hulls and explosion shells, per primitive, after the plain instances.
    std::vector<Instance> hulls[5];
    /// A mirrored shape (an odd number of negative scale axes) turns its faces inside out:
    /// its primitive kind is drawn without back-face culling that frame.
    bool mirrored[5] = {};
    struct Shell {
        int kind;
        Instance in;
        const ShapeRenderer* shape;
    };
    std::vector<Shell> shells;
    std::unordered_set<const Component*> warnedMaterials;
    GLuint flatProg = 0, explosionProg = 0, copyProg = 0, thermalProg = 0, blurProg = 0, spriteProg = 0;
    GLuint rampTex = 0;
    Target targets[2];
    std::vector<ScreenEffect*> effectList;
    std::vector<Component*> effectScratch;
    GLuint spriteVao = 0, spriteVbo = 0, spriteIbo = 0;
    size_t spriteVboCap = 0, spriteIboCap = 0;
    std::vector<SpriteVert> spriteVerts;
    std::vector<uint32_t> spriteIndices;
    Mat4 viewProj;
    Vec3 eye, camRight, camUp;
    double time = 0;
    void drawTransparent(Engine& world, int cullingMask);
    void drawEffects(Camera& cam, int x, int y, int w, int h, int width, int height);
    void drawMarkers(Engine& world, int width, int height);
    void addSprite(GLuint tex, Vec3 a, Vec3 b, Vec3 c, Vec3 d, float u0, float v0, float u1, float v1, Color32 col);
    void drawWorldCanvas(Canvas& cv);
    struct Terrain {
        GpuMesh mesh;
        std::vector<render::MeshChunk> chunks;
        uint64_t signature = 0;
        bool seen = false;
    };
    std::unordered_map<const Component*, Terrain> terrains;
    render::FontAtlas font;
    RenderStats stats;

    std::vector<Camera*> cameras;
    std::vector<Component*> found;
    // This frame's sky: the world's first enabled Sky, else a Sky's defaults.
    struct SkyLook {
        Color zenith{0.24f, 0.45f, 0.78f, 1}, horizon{0.74f, 0.84f, 0.92f, 1}, ground{0.46f, 0.50f, 0.44f, 1};
        float fogDensity = 0.0035f;
    } sky;
    std::vector<Canvas*> canvases;
    std::vector<render::MeshVertex> terrainScratch;
    std::vector<uint32_t> terrainIndexScratch;
    /// The view of the camera being drawn, for culling spheres against its frustum.
    Mat4 view;
    float tanX = 1, tanY = 1, nearZ = 0.3f, farZ = 1000, viewportH = 720;
    std::vector<ShapeRenderer*> shapeScratch;
    bool cull = false;
    bool visible(Vec3 c, float r) const {
        if (!cull) return true;
        float x = view.at(0, 0) * c.x + view.at(0, 1) * c.y + view.at(0, 2) * c.z + view.at(0, 3);
        float y = view.at(1, 0) * c.x + view.at(1, 1) * c.y + view.at(1, 2) * c.z + view.at(1, 3);
        float z = view.at(2, 0) * c.x + view.at(2, 1) * c.y + view.at(2, 2) * c.z + view.at(2, 3);
        if (z < nearZ - r || z > farZ + r) return false;
        if (std::fabs(x) > z * tanX + r * std::sqrt(1 + tanX * tanX)) return false;
        if (std::fabs(y) > z * tanY + r * std::sqrt(1 + tanY * tanY)) return false;
        return true;
    }
    std::vector<UiVert> uiVerts;
    std::vector<uint32_t> uiIndices;
    /// Runs of UI triangles sharing a texture, in drawing order.
    struct UiBatch {
        GLuint texture;
        uint32_t first, count;
    };
    std::vector<UiBatch> uiBatches;
    std::vector<UiBatch> spriteBatches;
    render::TextureCache textures;
    Gui* gui = nullptr;
    /// Tints of the graphics of controls in their hover / pressed / disabled state.
    std::vector<std::pair<const Graphic*, Color>> controlTints;
    std::vector<Component*> controlScratch;
    /// Makes the next triangles sample `tex` (the atlas for text and plain shapes).
    void useTexture(GLuint tex) {
        auto n = uint32_t(uiIndices.size());
        if (!uiBatches.empty()) {
            UiBatch& b = uiBatches.back();
            if (b.texture == tex) return;
            b.count = n - b.first;
            if (b.count == 0) {
                b.texture = tex;
                return;
            }
        }
        uiBatches.push_back({tex, n, 0});
    }
    void collectControlTints(Engine& world);
    Color tintOf(const Graphic* g) const {
        for (const auto& [graphic, tint] : controlTints)
            if (graphic == g) return tint;
        return {1, 1, 1, 1};
    }
    std::unordered_set<const Component*> warnedShapes;

    ~Impl() {
        for (auto& m : shapes) m.release();
        glDeleteBuffers(5, instanceVbo);
        for (auto& [k, t] : terrains) t.mesh.release();
        GLuint bufs[2] = {uiVbo, uiIbo};
        glDeleteBuffers(2, bufs);
        GLuint vaos[2] = {emptyVao, uiVao};
        glDeleteVertexArrays(2, vaos);
        if (atlasTex) glDeleteTextures(1, &atlasTex);
        textures.release();
        glDeleteProgram(sceneProg);
        glDeleteProgram(skyProg);
        glDeleteProgram(uiProg);
        for (GLuint p : {flatProg, explosionProg, copyProg, thermalProg, blurProg, spriteProg}) glDeleteProgram(p);
        for (auto& t : targets) t.release();
        if (rampTex) glDeleteTextures(1, &rampTex);
        GLuint sb[2] = {spriteVbo, spriteIbo};
        glDeleteBuffers(2, sb);
        glDeleteVertexArrays(1, &spriteVao);
    }

    void pickSky(Engine& world) {
        sky = SkyLook();
        found.clear();
        world.findAllOfType(registeredTypeOf(typeid(Sky)), found);
        for (Component* c : found)
            if (auto* s = static_cast<const Sky*>(c); s->isActiveAndEnabled()) {
                sky = {s->zenith, s->horizon, s->ground, s->fogDensity};
                break;
            }
    }
    float fogDensity() const { return std::isfinite(sky.fogDensity) && sky.fogDensity > 0 ? sky.fogDensity : 0.0f; }

    void drawSky(const Camera& cam, Vec3 fwd, Vec3 right, Vec3 up) {
        glUseProgram(skyProg);
        float ty = std::tan(cam.fieldOfView() * kDeg2Rad * 0.5f);
        glUniform3f(uForward, fwd.x, fwd.y, fwd.z);
        glUniform3f(uRight, right.x, right.y, right.z);
        glUniform3f(uUp, up.x, up.y, up.z);
        glUniform2f(uTanHalf, ty * cam.aspect(), ty);
        glUniform3f(uZenith, sky.zenith.r, sky.zenith.g, sky.zenith.b);
        glUniform3f(uHorizon, sky.horizon.r, sky.horizon.g, sky.horizon.b);
        glUniform3f(uGround, sky.ground.r, sky.ground.g, sky.ground.b);
        glUniform2i(uGrid, kSkyCols, kSkyRows);
        // At the far plane with LEQUAL: shaded only where the scene left the cleared depth.
        glDepthMask(GL_FALSE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 6 * kSkyCols * kSkyRows);
        glDepthMask(GL_TRUE);
        ++stats.drawCalls;
        stats.triangles += 2 * kSkyCols * kSkyRows;
    }

    void drawTerrain(Engine& world, int cullingMask);
    void drawShapes(Engine& world, int cullingMask);
    void drawUi(Engine& world, int width, int height);
    void drawGraphicTree(const GameObject& o, float scale);
    void addText(const Text& t, float scale);
    /// One line of text with its baseline at y, glyphs `px` pixels high; returns the pen's end.
    float addLine(std::string_view text, float x, float y, float px, Color32 c);
    void addQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color32 c);
    void flushUi(int width, int height);
};

namespace {

uint64_t terrainSignature(const TerrainCollider& t) {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&](uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    auto mixf = [&](float f) {
        uint32_t b;
        std::memcpy(&b, &f, 4);
        mix(b);
    };
    mix(uint64_t(t.samplesX()));
    mix(uint64_t(t.samplesZ()));
    mixf(t.spacing());
    mixf(t.heightScale());
    mix(uint64_t(reinterpret_cast<uintptr_t>(t.heights().data())));
    mix(t.heights().size());
    mix(std::hash<std::string>{}(t.heightFunction()));
    // Paint edits (the console, a designer tweak) rebuild the mesh too.
    if (const GameObject* o = t.gameObject())
        if (const auto* p = o->getComponent<TerrainPaint>())
            for (const Color& c : {p->low, p->high, p->steep, p->peak})
                for (float f : {c.r, c.g, c.b}) mixf(f);
    if (const GameObject* o = t.gameObject())
        if (const auto* p = o->getComponent<TerrainPaint>())
            for (float f : {p->highAt, p->peakLine, p->peakBlend, p->variation}) mixf(f);
    return h;
}

} // namespace

void Renderer::Impl::drawTerrain(Engine& world, int cullingMask) {
    for (auto& [k, t] : terrains) t.seen = false;
    found.clear();
    world.findAllOfType(registeredTypeOf(typeid(TerrainCollider)), found);
    for (Component* c : found) {
        auto& tc = static_cast<TerrainCollider&>(*c);
        GameObject& o = *tc.gameObject();
        if (!(cullingMask & (1 << (o.layer & 31)))) continue;
        Terrain& entry = terrains[c];
        entry.seen = true;
        uint64_t sig = terrainSignature(tc);
        if (!entry.mesh.vao || entry.signature != sig) {
            entry.signature = sig;
            if (!render::buildTerrainMesh(tc, o.getComponent<TerrainPaint>(), terrainScratch, terrainIndexScratch,
                                          entry.chunks)) {
                entry.mesh.count = 0;
                continue;
            }
            entry.mesh.upload(terrainScratch);
            entry.mesh.uploadIndices(terrainIndexScratch);
        }
        if (!entry.mesh.count) continue;
        Vec3 s = o.lossyScale();
        Mat4 model = render::trs(o.position(), o.rotation(), s);
        float nm[9];
        normalMatrix(o.rotation(), s, nm);
        glBindVertexArray(entry.mesh.vao);
        for (int i = 0; i < 4; ++i) glVertexAttrib4fv(3 + i, model.m + 4 * i);
        for (int i = 0; i < 3; ++i) glVertexAttrib3fv(7 + i, nm + 3 * i);
        glVertexAttrib3f(10, 1, 1, 1);
        const float maxScale = std::max(std::fabs(s.x), std::max(std::fabs(s.y), std::fabs(s.z)));
        // Seen from above only: the far slopes of hills are not set up at all. A mirrored
        // terrain turns its faces over, so it stays two-sided.
        const bool flipped = (s.x < 0) != ((s.y < 0) != (s.z < 0));
        if (!flipped) glEnable(GL_CULL_FACE);
        for (const render::MeshChunk& ch : entry.chunks) {
            if (!visible(o.transformPoint(ch.center), ch.radius * maxScale)) continue;
            glDrawElements(GL_TRIANGLES, ch.count, GL_UNSIGNED_INT, (void*)(sizeof(uint32_t) * size_t(ch.first)));
            ++stats.drawCalls;
            stats.triangles += ch.count / 3;
        }
        glDisable(GL_CULL_FACE);
    }
    for (auto it = terrains.begin(); it != terrains.end();) {
        if (it->second.seen) {
            ++it;
        } else {
            it->second.mesh.release();
            it = terrains.erase(it);
        }
    }
}

namespace {

/// Places one shape: false when it is not to be drawn.
bool placeShape(const ShapeRenderer& sr, float grow, Instance& in, Vec3& at, float& radius) {
    const GameObject& o = *sr.gameObject();
    Vec3 s = o.lossyScale();
    Quat q = o.rotation();
    Vec3 extent = scale(s, sr.size);
    if (grow > 0)
        extent = {std::fabs(extent.x) + 2 * grow, std::fabs(extent.y) + 2 * grow, std::fabs(extent.z) + 2 * grow};
    at = o.transformPoint(sr.center);
    // A sphere around the unit primitive, scaled: half the diagonal.
    radius = 0.5f * extent.length();
    Mat4 model = render::trs(at, q, extent);
    std::memcpy(in.model, model.m, sizeof in.model);
    normalMatrix(q, extent, in.normal);
    in.tint[0] = sr.color.r;
    in.tint[1] = sr.color.g;
    in.tint[2] = sr.color.b;
    return true;
}

void pointInstances(GLuint buffer, size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const size_t base = first * sizeof(Instance);
    for (int i = 0; i < 4; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(base + sizeof(float) * 4 * i));
    for (int i = 0; i < 3; ++i)
        glVertexAttribPointer(7 + i, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(base + sizeof(float) * (16 + 3 * i)));
    glVertexAttribPointer(10, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(base + sizeof(float) * 25));
}

} // namespace

void Renderer::Impl::drawShapes(Engine& world, int cullingMask) {
    for (auto& list : instances) list.clear();
    for (auto& list : hulls) list.clear();
    for (bool& m : mirrored) m = false;
    shells.clear();
    found.clear();
    world.findAllOfType(registeredTypeOf(typeid(ShapeRenderer)), found);
    for (Component* c : found) {
        auto& sr = static_cast<ShapeRenderer&>(*c);
        GameObject& o = *sr.gameObject();
        if (!(cullingMask & (1 << (o.layer & 31)))) continue;
        if (!sr.size.isFinite() || sr.size.x < 0 || sr.size.y < 0 || sr.size.z < 0 || !sr.center.isFinite()) {
            if (warnedShapes.insert(c).second)
                logWarning("RENDER: ShapeRenderer on '" + o.name + "' has a negative or non-finite size or centre; not drawn");
            continue;
        }
        int kind = std::clamp(int(sr.shape), 0, 4);
        Instance in;
        Vec3 at;
        float radius;
        placeShape(sr, 0, in, at, radius);
        if (!visible(at, radius)) continue;
        Vec3 ls = o.lossyScale();
        if ((ls.x < 0) != ((ls.y < 0) != (ls.z < 0))) mirrored[kind] = true;
        if (sr.material.empty()) {
            instances[kind].push_back(in);
        } else if (sr.material == "Explosion") {
            shells.push_back({kind, in, &sr});
        } else {
            if (warnedMaterials.insert(c).second)
                logWarning("RENDER: ShapeRenderer on '" + o.name + "' names material '" + sr.material +
                           "', which does not exist; drawn plain");
            instances[kind].push_back(in);
        }
    }
    // Outline hulls: each outlined shape grown by the outline's width in pixels at its
    // distance, drawn in the outline's colour underneath the shapes.
    if (Effects* fx = world.findModule<Effects>(); fx && !fx->outlines().empty()) {
        for (Outline* ol : fx->outlines()) {
            float px = ol->drawWidth();
            if (!(px > 0) || !ol->isActiveAndEnabled()) continue;
            shapeScratch.clear();
            ol->gameObject()->getComponentsInChildren<ShapeRenderer>(shapeScratch);
            for (ShapeRenderer* sr : shapeScratch) {
                if (!sr->isActiveAndEnabled() || !sr->material.empty() || !sr->size.isFinite() ||
                    !(cullingMask & (1 << (sr->gameObject()->layer & 31))))
                    continue;
                Vec3 at = sr->gameObject()->transformPoint(sr->center);
                float z = view.at(2, 0) * at.x + view.at(2, 1) * at.y + view.at(2, 2) * at.z + view.at(2, 3);
                float perPixel = cull ? 2 * std::max(z, nearZ) * tanY / std::max(1.0f, viewportH) : 0.01f;
                Instance in;
                float radius;
                placeShape(*sr, px * perPixel, in, at, radius);
                if (!visible(at, radius)) continue;
                in.tint[0] = ol->color.r;
                in.tint[1] = ol->color.g;
                in.tint[2] = ol->color.b;
                hulls[std::clamp(int(sr->shape), 0, 4)].push_back(in);
            }
        }
    }
    // One upload per primitive kind: plain instances then hulls; the buffers only grow,
    // so a steady scene reuses their storage.
    for (int k = 0; k < 5; ++k) {
        const auto& list = instances[k];
        const auto& hull = hulls[k];
        if (list.empty() && hull.empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo[k]);
        size_t bytes = (list.size() + hull.size()) * sizeof(Instance);
        if (bytes > instanceCap[k]) {
            instanceCap[k] = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCap[k]), nullptr, GL_DYNAMIC_DRAW);
        }
        if (!list.empty()) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(list.size() * sizeof(Instance)), list.data());
        if (!hull.empty())
            glBufferSubData(GL_ARRAY_BUFFER, GLsizeiptr(list.size() * sizeof(Instance)),
                            GLsizeiptr(hull.size() * sizeof(Instance)), hull.data());
        glBindVertexArray(shapes[k].vao);
        // Closed primitives show only their outside: culling the far side halves the
        // triangles the rasterizer sets up. A plane stays two-sided.
        bool closed = ShapeKind(k) != ShapeKind::Plane && !mirrored[k];
        if (closed) glEnable(GL_CULL_FACE);
        if (!hull.empty()) {
            // The hull shows its inside only, so it rings the shape without covering it.
            glCullFace(GL_FRONT);
            glUseProgram(flatProg);
            glDepthMask(GL_FALSE);
            pointInstances(instanceVbo[k], list.size());
            glDrawArraysInstanced(GL_TRIANGLES, 0, shapes[k].count, GLsizei(hull.size()));
            pointInstances(instanceVbo[k], 0);
            glDepthMask(GL_TRUE);
            glUseProgram(sceneProg);
            glCullFace(GL_BACK);
            ++stats.drawCalls;
            stats.triangles += int64_t(shapes[k].count / 3) * int64_t(hull.size());
        }
        if (!list.empty()) {
            glDrawArraysInstanced(GL_TRIANGLES, 0, shapes[k].count, GLsizei(list.size()));
            ++stats.drawCalls;
            stats.triangles += int64_t(shapes[k].count / 3) * int64_t(list.size());
        }
        glDisable(GL_CULL_FACE);
    }
}

void Renderer::Impl::addSprite(GLuint tex, Vec3 a, Vec3 b, Vec3 c, Vec3 d, float u0, float v0, float u1, float v1,
                               Color32 col) {
    auto n = uint32_t(spriteIndices.size());
    if (spriteBatches.empty() || spriteBatches.back().texture != tex) {
        if (!spriteBatches.empty()) spriteBatches.back().count = n - spriteBatches.back().first;
        spriteBatches.push_back({tex, n, 0});
    }
    auto base = uint32_t(spriteVerts.size());
    spriteVerts.push_back({a.x, a.y, a.z, u0, v0, col.r, col.g, col.b, col.a});
    spriteVerts.push_back({b.x, b.y, b.z, u1, v0, col.r, col.g, col.b, col.a});
    spriteVerts.push_back({c.x, c.y, c.z, u1, v1, col.r, col.g, col.b, col.a});
    spriteVerts.push_back({d.x, d.y, d.z, u0, v1, col.r, col.g, col.b, col.a});
    spriteIndices.insert(spriteIndices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

void Renderer::Impl::drawWorldCanvas(Canvas& cv) {
    // Build the tree as on the screen at one unit a pixel, then carry each vertex from the
    // canvas's rectangle onto the canvas object's plane.
    GameObject& o = *cv.gameObject();
    size_t v0 = uiVerts.size(), b0 = uiBatches.size();
    size_t i0 = uiIndices.size();
    drawGraphicTree(o, 1.0f);
    if (!uiBatches.empty()) uiBatches.back().count = uint32_t(uiIndices.size()) - uiBatches.back().first;
    Rect r = UiRect::screenRectOf(o);
    for (size_t b = b0; b < uiBatches.size(); ++b) {
        const UiBatch& batch = uiBatches[b];
        for (uint32_t i = batch.first; i + 2 < batch.first + batch.count; i += 3) {
            // Each triangle as a degenerate quad keeps the sprite path one kind of primitive.
            const UiVert* t[3] = {&uiVerts[uiIndices[i]], &uiVerts[uiIndices[i + 1]], &uiVerts[uiIndices[i + 2]]};
            Vec3 w[3];
            for (int k = 0; k < 3; ++k)
                w[k] = o.transformPoint({t[k]->x - r.x - r.width * 0.5f, t[k]->y - r.y - r.height * 0.5f, 0});
            auto n = uint32_t(spriteIndices.size());
            if (spriteBatches.empty() || spriteBatches.back().texture != batch.texture) {
                if (!spriteBatches.empty()) spriteBatches.back().count = n - spriteBatches.back().first;
                spriteBatches.push_back({batch.texture, n, 0});
            }
            auto base = uint32_t(spriteVerts.size());
            for (int k = 0; k < 3; ++k)
                spriteVerts.push_back({w[k].x, w[k].y, w[k].z, t[k]->u, t[k]->v, t[k]->r, t[k]->g, t[k]->b, t[k]->a});
            spriteIndices.insert(spriteIndices.end(), {base, base + 1, base + 2});
        }
    }
    uiVerts.resize(v0);
    uiIndices.resize(i0);
    uiBatches.resize(b0);
}

void Renderer::Impl::drawTransparent(Engine& world, int cullingMask) {
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Explosion shells glow: added onto what is behind them.
    if (!shells.empty()) {
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
        glUseProgram(explosionProg);
        glUniformMatrix4fv(glGetUniformLocation(explosionProg, "uViewProj"), 1, GL_FALSE, viewProj.m);
        glUniform3f(glGetUniformLocation(explosionProg, "uEye"), eye.x, eye.y, eye.z);
        glUniform1f(glGetUniformLocation(explosionProg, "uTime"), float(std::fmod(time, 1000.0)));
        glUniform1i(glGetUniformLocation(explosionProg, "uRamp"), 0);
        glActiveTexture(GL_TEXTURE0);
        for (const Shell& sh : shells) {
            const render::TextureCache::Entry* ramp = nullptr;
            std::string_view rampName = sh.shape->getTexture("_RampTex");
            if (!rampName.empty()) ramp = textures.get(gui, rampName, sh.shape->gameObject()->name);
            glBindTexture(GL_TEXTURE_2D, ramp ? ramp->id : rampTex);
            Color c = sh.shape->getColor("_SpherePos", Color{sh.in.model[12], sh.in.model[13], sh.in.model[14], 0});
            glUniform3f(glGetUniformLocation(explosionProg, "uSphere"), c.r, c.g, c.b);
            glUniform1f(glGetUniformLocation(explosionProg, "uRadius"), sh.shape->getFloat("_Radius", 1));
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo[sh.kind]);
            if (instanceCap[sh.kind] < sizeof(Instance)) {
                instanceCap[sh.kind] = 64 * sizeof(Instance);
                glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCap[sh.kind]), nullptr, GL_DYNAMIC_DRAW);
            }
            glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(Instance), &sh.in);
            glBindVertexArray(shapes[sh.kind].vao);
            glDrawArraysInstanced(GL_TRIANGLES, 0, shapes[sh.kind].count, 1);
            ++stats.drawCalls;
            stats.triangles += shapes[sh.kind].count / 3;
        }
    }
    // Particles face the camera; world-space canvases lie in their object's plane.
    spriteVerts.clear();
    spriteIndices.clear();
    spriteBatches.clear();
    if (Effects* fx = world.findModule<Effects>()) {
        const render::TextureCache::Entry* dot = textures.get(gui, "particle", {});
        GLuint tex = dot ? dot->id : atlasTex;
        for (ParticleSystem* ps : fx->particleSystems()) {
            const GameObject& po = *ps->gameObject();
            if (!(cullingMask & (1 << (po.layer & 31)))) continue;
            for (const Particle& p : ps->particles()) {
                Vec3 at = ps->localSpace ? po.transformPoint(p.position) : p.position;
                float h = std::max(0.0f, p.size) * 0.5f;
                if (!(h > 0) || !visible(at, h)) continue;
                float life = p.lifetime > 0 ? clampf(1 - p.age / p.lifetime, 0, 1) : 0;
                Color c = ps->color;
                c.a *= life;
                Vec3 rx = camRight * h, uy = camUp * h;
                addSprite(tex, at - rx - uy, at + rx - uy, at + rx + uy, at - rx + uy, 0, 1, 1, 0, Color32::from(c));
            }
        }
    }
    found.clear();
    world.findAllOfType(registeredTypeOf(typeid(Canvas)), found);
    for (Component* c : found) {
        auto* cv = static_cast<Canvas*>(c);
        if (cv->renderMode != CanvasRenderMode::WorldSpace || !cv->isActiveAndEnabled()) continue;
        if (Canvas::rootOf(*cv->gameObject()) != cv || !(cullingMask & (1 << (cv->gameObject()->layer & 31)))) continue;
        drawWorldCanvas(*cv);
    }
    if (!spriteIndices.empty()) {
        spriteBatches.back().count = uint32_t(spriteIndices.size()) - spriteBatches.back().first;
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindVertexArray(spriteVao);
        glBindBuffer(GL_ARRAY_BUFFER, spriteVbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, spriteIbo);
        uploadGrowing(GL_ARRAY_BUFFER, spriteVerts, spriteVboCap);
        uploadGrowing(GL_ELEMENT_ARRAY_BUFFER, spriteIndices, spriteIboCap);
        glUseProgram(spriteProg);
        glUniformMatrix4fv(glGetUniformLocation(spriteProg, "uViewProj"), 1, GL_FALSE, viewProj.m);
        glUniform1i(glGetUniformLocation(spriteProg, "uTex"), 0);
        glActiveTexture(GL_TEXTURE0);
        for (const UiBatch& b : spriteBatches) {
            if (!b.count) continue;
            glBindTexture(GL_TEXTURE_2D, b.texture);
            glDrawElements(GL_TRIANGLES, GLsizei(b.count), GL_UNSIGNED_INT, (void*)(sizeof(uint32_t) * size_t(b.first)));
            ++stats.drawCalls;
        }
        stats.triangles += int64_t(spriteIndices.size() / 3);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void Renderer::Impl::addQuad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                             Color32 c) {
    auto base = uint32_t(uiVerts.size());
    uiVerts.push_back({x0, y0, u0, v0, c.r, c.g, c.b, c.a});
    uiVerts.push_back({x1, y0, u1, v0, c.r, c.g, c.b, c.a});
    uiVerts.push_back({x1, y1, u1, v1, c.r, c.g, c.b, c.a});
    uiVerts.push_back({x0, y1, u0, v1, c.r, c.g, c.b, c.a});
    uiIndices.insert(uiIndices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
}

float Renderer::Impl::addLine(std::string_view text, float x, float y, float px, Color32 c) {
    if (!font.hasGlyphs()) return x;
    float k = px / render::FontAtlas::kBakePx;
    for (unsigned char ch : text) {
        if ((ch & 0xC0) == 0x80) continue;
        const auto& g = font.glyph(FontStyle::Normal, ch);
        if (g.x1 > g.x0) addQuad(x + g.x0 * k, y - g.y1 * k, x + g.x1 * k, y - g.y0 * k, g.u0, g.v1, g.u1, g.v0, c);
        x += g.advance * k;
    }
    return x;
}

void Renderer::Impl::addText(const Text& t, float scale) {
    if (t.text.empty() || !font.hasGlyphs()) return;
    const render::TextLayout L = render::layoutText(t, font, scale);
    const Rect r = t.screenRect();
    const FontStyle st = t.fontStyle;
    const float k = L.k;
    Color32 c = Color32::from(t.color);
    size_t start = 0;
    for (int li = 0; li < L.lines; ++li) {
        size_t end = t.text.find('\n', start);
        if (end == std::string::npos) end = t.text.size();
        float x = render::lineStart(t, r, render::advanceOf(font, st, t.text, start, end) * k);
        float baseline = L.top - font.ascent(st) * k - li * L.lineHeight;
        for (size_t i = start; i < end; ++i) {
            auto ch = (unsigned char)t.text[i];
            if ((ch & 0xC0) == 0x80) continue;
            const auto& g = font.glyph(st, ch);
            if (g.x1 > g.x0)
                addQuad(x + g.x0 * k, baseline - g.y1 * k, x + g.x1 * k, baseline - g.y0 * k, g.u0, g.v1, g.u1, g.v0, c);
            x += g.advance * k;
        }
        start = end + 1;
    }
}

void Renderer::Impl::collectControlTints(Engine& world) {
    controlTints.clear();
    world.findAllOfType(registeredTypeOf(typeid(Selectable)), controlScratch);
    for (Component* c : controlScratch) {
        auto* s = static_cast<Selectable*>(c);
        Graphic* g = s->targetGraphic.get();
        if (!g && s->gameObject()) g = s->gameObject()->getComponent<Graphic>();
        if (!g) continue;
        Color t = s->stateColor();
        if (t == Color{1, 1, 1, 1}) continue;
        controlTints.emplace_back(g, t);
    }
}

void Renderer::Impl::drawGraphicTree(const GameObject& o, float scale) {
    if (!o.activeInHierarchy()) return;
    for (const auto& comp : o.components()) {
        auto* g = dynamic_cast<Graphic*>(comp.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<Text*>(g)) {
            useTexture(atlasTex);
            addText(*t, scale);
            continue;
        }
        const render::TextureCache::Entry* tex = nullptr;
        auto* img = dynamic_cast<Image*>(g);
        if (img && !img->sprite.empty()) tex = textures.get(gui, img->sprite, o.name);
        useTexture(tex ? tex->id : atlasTex);
        Rect sr = g->screenRect(), lr = g->localRect();
        const UiMeshBuilder& m = g->mesh();
        float ox = sr.x, oy = sr.y, kx = scale, ky = scale;
        if (tex && img->preserveAspect && tex->width > 0 && tex->height > 0 && lr.width > 0 && lr.height > 0) {
            // Shrink the drawn quad about the rectangle's centre to the sprite's proportions.
            float want = float(tex->width) / float(tex->height), have = lr.width / lr.height;
            float fx = want < have ? want / have : 1, fy = want < have ? 1 : have / want;
            ox += sr.width * (1 - fx) * 0.5f;
            oy += sr.height * (1 - fy) * 0.5f;
            kx *= fx;
            ky *= fy;
        }
        Color tint = tintOf(g);
        bool tinted = tint != Color{1, 1, 1, 1};
        auto base = uint32_t(uiVerts.size());
        float wu = font.whiteU(), wv = font.whiteV();
        for (const UiVertex& v : m.vertices()) {
            Color32 c = v.color;
            if (tinted) {
                c.r = uint8_t(std::lround(c.r * clampf(tint.r, 0, 1)));
                c.g = uint8_t(std::lround(c.g * clampf(tint.g, 0, 1)));
                c.b = uint8_t(std::lround(c.b * clampf(tint.b, 0, 1)));
                c.a = uint8_t(std::lround(c.a * clampf(tint.a, 0, 1)));
            }
            // Sprite rows run from the top; UI v runs up.
            uiVerts.push_back({ox + (v.position.x - lr.x) * kx, oy + (v.position.y - lr.y) * ky, tex ? v.u : wu,
                               tex ? 1 - v.v : wv, c.r, c.g, c.b, c.a});
        }
        const auto& idx = m.indices();
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            if (idx[i] >= m.vertexCount() || idx[i + 1] >= m.vertexCount() || idx[i + 2] >= m.vertexCount()) continue;
            uiIndices.insert(uiIndices.end(), {base + idx[i], base + idx[i + 1], base + idx[i + 2]});
        }
    }
    for (const auto& ch : o.children()) drawGraphicTree(*ch, scale);
}

void Renderer::Impl::flushUi(int width, int height) {
    if (uiIndices.empty()) {
        uiBatches.clear();
        return;
    }
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    uploadGrowing(GL_ARRAY_BUFFER, uiVerts, uiVboCap);
    uploadGrowing(GL_ELEMENT_ARRAY_BUFFER, uiIndices, uiIboCap);
    glUseProgram(uiProg);
    glUniform2f(uScreen, float(width), float(height));
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(uAtlas, 0);
    if (!uiBatches.empty()) uiBatches.back().count = uint32_t(uiIndices.size()) - uiBatches.back().first;
    for (const UiBatch& b : uiBatches) {
        if (!b.count) continue;
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawElements(GL_TRIANGLES, GLsizei(b.count), GL_UNSIGNED_INT, (void*)(sizeof(uint32_t) * size_t(b.first)));
        ++stats.drawCalls;
    }
    stats.triangles += int64_t(uiIndices.size() / 3);
    uiVerts.clear();
    uiIndices.clear();
    uiBatches.clear();
}

void Renderer::Impl::drawUi(Engine& world, int width, int height) {
    found.clear();
    canvases.clear();
    world.findAllOfType(registeredTypeOf(typeid(Canvas)), found);
    for (Component* c : found) {
        auto* cv = static_cast<Canvas*>(c);
        if (cv->renderMode == CanvasRenderMode::WorldSpace) continue; // drawn in the world later
        if (Canvas::rootOf(*cv->gameObject()) != cv) continue;
        canvases.push_back(cv);
    }
    // Insertion sort: stable, and unlike stable_sort it needs no buffer each frame.
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && canvases[j - 1]->sortOrder > canvases[j]->sortOrder; --j)
            std::swap(canvases[j - 1], canvases[j]);
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    collectControlTints(world);
    drawMarkers(world, width, height);
    for (Canvas* cv : canvases) drawGraphicTree(*cv->gameObject(), cv->scale());
    // Immediate-mode textures (crosshair, scope) go over the canvases.
    if (gui) {
        float wu = font.whiteU(), wv = font.whiteV();
        for (const GuiDraw& d : gui->draws()) {
            if (!d.rect.isFinite()) continue;
            const render::TextureCache::Entry* tex = textures.get(gui, gui->textureName(d.texture), {});
            useTexture(tex ? tex->id : atlasTex);
            Rect r = d.rect;
            float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
            if (tex && tex->width > 0 && tex->height > 0 && r.width > 0 && r.height > 0 &&
                d.scaleMode != GuiScaleMode::StretchToFill) {
                float want = float(tex->width) / float(tex->height), have = r.width / r.height;
                if (d.scaleMode == GuiScaleMode::ScaleToFit) {
                    float w = want < have ? r.height * want : r.width, h = want < have ? r.height : r.width / want;
                    r = {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
                } else { // ScaleAndCrop: fill the rectangle, cut the texture's overhang evenly
                    float cu = want > have ? have / want : 1, cv = want > have ? 1 : want / have;
                    u0 = (1 - cu) * 0.5f;
                    u1 = 1 - u0;
                    v0 = (1 - cv) * 0.5f;
                    v1 = 1 - v0;
                }
            }
            if (tex)
                addQuad(r.x, r.y, r.xMax(), r.yMax(), u0, v1, u1, v0, Color32::from(d.tint));
            else
                addQuad(r.x, r.y, r.xMax(), r.yMax(), wu, wv, wu, wv, Color32::from(d.tint));
        }
    }
    flushUi(width, height);
    glDisable(GL_BLEND);
}

void Renderer::Impl::drawMarkers(Engine& world, int width, int height) {
    Effects* fx = world.findModule<Effects>();
    if (!fx || fx->markers().empty()) return;
    Camera* cam = Camera::main(world);
    if (!cam) return;
    const NavSystem* nav = fx->navSystem();
    float border = nav ? nav->border() : 0.08f;
    // Icons of 40 pixels at 720 lines, as the canvases scale.
    const float size = 40.0f * float(height) / 720.0f, half = size * 0.5f;
    float wu = font.whiteU(), wv = font.whiteV();
    for (NavMarker* mk : fx->markers()) {
        if (!mk->isActiveAndEnabled()) continue;
        Vec3 v = cam->worldToViewportPoint(mk->markedPoint());
        MarkerPlacement pl = placeMarker(v.x, v.y, v.z < 0, border);
        if (!pl.onScreen && !mk->showOffscreen) continue;
        float x = pl.x * float(width), y = pl.y * float(height);
        const render::TextureCache::Entry* icon =
            textures.get(gui, mk->icon.empty() ? std::string_view("nav_marker") : std::string_view(mk->icon),
                         mk->gameObject()->name);
        useTexture(icon ? icon->id : atlasTex);
        Color32 c = Color32::from(mk->color);
        if (icon)
            addQuad(x - half, y - half, x + half, y + half, 0, 1, 1, 0, c);
        else
            addQuad(x - half, y - half, x + half, y + half, wu, wv, wu, wv, c);
        if (pl.onScreen) continue;
        // Held at the border: an arrow beside the icon pointing the way to the target.
        const render::TextureCache::Entry* arrow = textures.get(gui, "nav_arrow", {});
        useTexture(arrow ? arrow->id : atlasTex);
        float a = pl.angle * kDeg2Rad, ca = std::cos(a), sa = std::sin(a);
        float ax = x + ca * size * 0.85f, ay = y + sa * size * 0.85f, h = half * 0.6f;
        auto corner = [&](float px, float py, float u, float vv) {
            uiVerts.push_back({ax + px * ca - py * sa, ay + px * sa + py * ca, arrow ? u : wu, arrow ? vv : wv, c.r, c.g,
                               c.b, c.a});
        };
        auto base = uint32_t(uiVerts.size());
        corner(-h, -h, 0, 1);
        corner(h, -h, 1, 1);
        corner(h, h, 1, 0);
        corner(-h, h, 0, 0);
        uiIndices.insert(uiIndices.end(), {base, base + 1, base + 2, base + 2, base + 3, base});
    }
}

void Renderer::Impl::drawEffects(Camera& cam, int x, int y, int w, int h, int width, int height) {
    // The camera's picture is in targets[0]; each pass reads one target and writes the
    // other, the last one the screen.
    int passes = 0;
    for (ScreenEffect* e : effectList) passes += int(e->passes.size());
    int src = 0;
    int done = 0;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_FALSE);
    glBindVertexArray(emptyVao);
    glActiveTexture(GL_TEXTURE0);
    for (ScreenEffect* e : effectList) {
        for (int pass : e->passes) {
            ++done;
            bool last = done == passes;
            glBindFramebuffer(GL_FRAMEBUFFER, last ? 0 : targets[1 - src].fbo);
            glViewport(x, y, w, h);
            glScissor(x, y, w, h);
            GLuint prog = copyProg;
            if (e->material == "ThermalBlur" && pass == 0) prog = thermalProg;
            if (e->material == "ThermalBlur" && pass == 1) prog = blurProg;
            glUseProgram(prog);
            glUniform1i(glGetUniformLocation(prog, "uSrc"), 0);
            if (prog == thermalProg) {
                glUniform1f(glGetUniformLocation(prog, "uHot"), e->getFloat("_HotLight", 0.3f));
                Color rnd = e->getColor("_Rnd");
                glUniform2f(glGetUniformLocation(prog, "uRnd"), rnd.r, rnd.g);
            } else if (prog == blurProg) {
                Color d = e->getColor("_Dimensions", Color{0.5f, 0.5f, 0, 0});
                float amount = e->getFloat("_BlurAmount", 0.5f) * 8.0f;
                glUniform2f(glGetUniformLocation(prog, "uStep"), clampf(d.r * amount, 0, 64), clampf(d.g * amount, 0, 64));
            }
            glBindTexture(GL_TEXTURE_2D, targets[src].color);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++stats.drawCalls;
            ++stats.triangles;
            src = 1 - src;
        }
    }
    glDepthMask(GL_TRUE);
    (void)cam;
    (void)width;
    (void)height;
}

Renderer::Renderer(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::create(std::string& why) {
    const char* ver = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* ren = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    if (!ver) {
        why = "no GL context is current";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->glVersion = ver;
    impl->glRenderer = ren ? ren : "unknown";
    impl->es = !epoxy_is_desktop_gl();
    int glv = epoxy_gl_version();
    if ((impl->es && glv < 30) || (!impl->es && glv < 33)) {
        why = "OpenGL " + std::string(impl->es ? "ES 3.0" : "3.3") + " is needed, the context offers " + impl->glVersion;
        return nullptr;
    }
    std::string header = impl->es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
    impl->sceneProg = link(header, kSceneVs.c_str(), kSceneFs, why);
    if (impl->sceneProg) impl->skyProg = link(header, kSkyVs, kSkyFs, why);
    if (impl->skyProg) impl->uiProg = link(header, kUiVs, kUiFs, why);
    if (impl->uiProg) impl->flatProg = link(header, kFlatVs.c_str(), kFlatFs, why);
    if (impl->flatProg) impl->explosionProg = link(header, kExplosionVs.c_str(), kExplosionFs, why);
    if (impl->explosionProg) impl->copyProg = link(header, kPostVs, kCopyFs, why);
    if (impl->copyProg) impl->thermalProg = link(header, kPostVs, kThermalFs, why);
    if (impl->thermalProg) impl->blurProg = link(header, kPostVs, kBlurFs, why);
    if (impl->blurProg) impl->spriteProg = link(header, kSpriteVs, kSpriteFs, why);
    if (!impl->spriteProg) return nullptr;
    auto U = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
    Impl& m = *impl;
    m.uViewProj = U(m.sceneProg, "uViewProj");
    m.uEye = U(m.sceneProg, "uEye");
    m.uSunDir = U(m.sceneProg, "uSunDir");
    m.uFogColor = U(m.sceneProg, "uFogColor");
    m.uFogDensity = U(m.sceneProg, "uFogDensity");
    m.uForward = U(m.skyProg, "uForward");
    m.uRight = U(m.skyProg, "uRight");
    m.uUp = U(m.skyProg, "uUp");
    m.uTanHalf = U(m.skyProg, "uTanHalf");
    m.uZenith = U(m.skyProg, "uZenith");
    m.uHorizon = U(m.skyProg, "uHorizon");
    m.uGround = U(m.skyProg, "uGround");
    m.uGrid = U(m.skyProg, "uGrid");
    m.uScreen = U(m.uiProg, "uScreen");
    m.uAtlas = U(m.uiProg, "uAtlas");

    glGenVertexArrays(1, &m.emptyVao);
    std::vector<render::MeshVertex> v;
    for (int k = 0; k < 5; ++k) {
        render::buildPrimitive(ShapeKind(k), v);
        m.shapes[k].upload(v);
        glGenBuffers(1, &m.instanceVbo[k]);
        instanceAttributes(m.instanceVbo[k]);
        m.instances[k].reserve(512);
    }
    glGenVertexArrays(1, &m.uiVao);
    glGenBuffers(1, &m.uiVbo);
    glGenBuffers(1, &m.uiIbo);
    glBindVertexArray(m.uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.uiIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVert), (void*)0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVert), (void*)(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVert), (void*)(4 * sizeof(float)));
    glGenVertexArrays(1, &m.spriteVao);
    glGenBuffers(1, &m.spriteVbo);
    glGenBuffers(1, &m.spriteIbo);
    glBindVertexArray(m.spriteVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.spriteVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.spriteIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SpriteVert), (void*)0);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(SpriteVert), (void*)(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(SpriteVert), (void*)(5 * sizeof(float)));
    glBindVertexArray(0);
    {
        // The explosion's ramp when its material names none: embers to white heat.
        uint8_t ramp[64 * 4];
        for (int i = 0; i < 64; ++i) {
            float t = float(i) / 63.0f;
            ramp[i * 4 + 0] = uint8_t(std::lround(255 * clampf(t * 2.2f, 0, 1)));
            ramp[i * 4 + 1] = uint8_t(std::lround(255 * clampf(t * 1.6f - 0.35f, 0, 1)));
            ramp[i * 4 + 2] = uint8_t(std::lround(255 * clampf(t * 2.0f - 1.2f, 0, 1)));
            ramp[i * 4 + 3] = 255;
        }
        glGenTextures(1, &m.rampTex);
        glBindTexture(GL_TEXTURE_2D, m.rampTex);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 64, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, ramp);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }

    std::vector<std::filesystem::path> fontDirs;
    if (Engine* w = Engine::current()) fontDirs.push_back(w->config().assetDir / "fonts");
    fontDirs.push_back("/usr/share/fonts/truetype/dejavu");
    m.font.build(fontDirs);
    glGenTextures(1, &m.atlasTex);
    glBindTexture(GL_TEXTURE_2D, m.atlasTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__ // WebGL 2 has no swizzle: white texels carrying the coverage as alpha
    std::vector<uint8_t> atlasRgba(m.font.pixels().size() * 4, 255);
    for (size_t i = 0; i < m.font.pixels().size(); ++i) atlasRgba[i * 4 + 3] = m.font.pixels()[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, render::FontAtlas::kWidth, render::FontAtlas::kHeight, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, atlasRgba.data());
#else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, render::FontAtlas::kWidth, render::FontAtlas::kHeight, 0, GL_RED,
                 GL_UNSIGNED_BYTE, m.font.pixels().data());
#endif
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
#ifndef __EMSCRIPTEN__
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
#endif
    if (Engine* w = Engine::current()) m.textures.setAssetDir(w->config().assetDir);
    // The primitives wind clockwise seen from outside once the game's left-handed axes
    // are projected (the conversion flips handedness).
    glFrontFace(kFrontFace);
    m.uiBatches.reserve(64);
    m.uiVerts.reserve(4096);
    m.uiIndices.reserve(8192);
    m.cameras.reserve(8);
    m.found.reserve(1024);
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

void Renderer::draw(Engine& world, int width, int height) {
    Impl& m = *impl_;
    m.stats = {};
    m.gui = world.findModule<Gui>();
    m.textures.setAssetDir(world.config().assetDir);
    m.time = world.time().gameTime;
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    m.cameras.clear();
    Camera::allCameras(world, m.cameras);
    m.pickSky(world);
    const Vec3 sun = Vec3{-0.35f, 0.8f, -0.45f}.normalized();
    for (Camera* cam : m.cameras) {
        if (!(cam->farClipPlane() > cam->nearClipPlane())) continue;
        Rect px = cam->pixelRect();
        int x = int(std::floor(px.x)), y = int(std::floor(px.y));
        int w = int(std::ceil(px.width)), h = int(std::ceil(px.height));
        if (w <= 0 || h <= 0) continue;
        // Enabled image passes on the camera draw its picture into a screen-sized target first.
        m.effectList.clear();
        for (const auto& comp : cam->gameObject()->components())
            if (auto* e = dynamic_cast<ScreenEffect*>(comp.get()); e && e->isActiveAndEnabled() && !e->passes.empty())
                m.effectList.push_back(e);
        if (!m.effectList.empty()) {
            m.targets[0].ensure(width, height, true);
            m.targets[1].ensure(width, height, false);
            if (!m.targets[0].fbo || !m.targets[1].fbo) m.effectList.clear();
        }
        if (!m.effectList.empty()) {
            glBindFramebuffer(GL_FRAMEBUFFER, m.targets[0].fbo);
            if (cam->clearFlags == CameraClear::Depth || cam->clearFlags == CameraClear::Nothing) {
                // Drawn over the cameras before it: their picture goes through the passes too.
                glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
                glBlitFramebuffer(x, y, x + w, y + h, x, y, x + w, y + h, GL_COLOR_BUFFER_BIT, GL_NEAREST);
                glBindFramebuffer(GL_FRAMEBUFFER, m.targets[0].fbo);
            }
        }
        glViewport(x, y, w, h);
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        GameObject& o = *cam->gameObject();
        Quat q = o.rotation();
        Vec3 eye = o.position(), fwd = q * Vec3::forward(), right = q * Vec3::right(), up = q * Vec3::up();
        switch (cam->clearFlags) {
        case CameraClear::Skybox:
            glClear(GL_DEPTH_BUFFER_BIT); // the sky goes in after the scene, where nothing was drawn
            break;
        case CameraClear::SolidColor:
            glClearColor(cam->backgroundColor.r, cam->backgroundColor.g, cam->backgroundColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Depth:
            glClear(GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClear::Nothing:
            break;
        }
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        m.view = render::viewMatrix(eye, q);
        m.cull = !cam->orthographic;
        m.tanY = std::tan(cam->fieldOfView() * kDeg2Rad * 0.5f);
        m.tanX = m.tanY * cam->aspect();
        m.nearZ = cam->nearClipPlane();
        m.farZ = cam->farClipPlane();
        Mat4 viewProj = render::projection(cam->orthographic, cam->fieldOfView(), cam->aspect(), cam->nearClipPlane(),
                                           cam->farClipPlane(), cam->orthographicSize()) *
                        render::viewMatrix(eye, q);
        glUseProgram(m.sceneProg);
        glUniformMatrix4fv(m.uViewProj, 1, GL_FALSE, viewProj.m);
        glUniform3f(m.uEye, eye.x, eye.y, eye.z);
        glUniform3f(m.uSunDir, sun.x, sun.y, sun.z);
        glUniform3f(m.uFogColor, m.sky.horizon.r, m.sky.horizon.g, m.sky.horizon.b);
        glUniform1f(m.uFogDensity, m.fogDensity());
        m.viewProj = viewProj;
        m.eye = eye;
        m.camRight = right;
        m.camUp = up;
        m.viewportH = float(h);
        glUseProgram(m.flatProg);
        glUniformMatrix4fv(glGetUniformLocation(m.flatProg, "uViewProj"), 1, GL_FALSE, viewProj.m);
        glUniform3f(glGetUniformLocation(m.flatProg, "uEye"), eye.x, eye.y, eye.z);
        glUniform3f(glGetUniformLocation(m.flatProg, "uFogColor"), m.sky.horizon.r, m.sky.horizon.g, m.sky.horizon.b);
        glUniform1f(glGetUniformLocation(m.flatProg, "uFogDensity"), m.fogDensity());
        glUseProgram(m.sceneProg);
        m.drawTerrain(world, cam->cullingMask);
        m.drawShapes(world, cam->cullingMask);
        if (cam->clearFlags == CameraClear::Skybox) m.drawSky(*cam, fwd, right, up);
        m.drawTransparent(world, cam->cullingMask);
        if (!m.effectList.empty()) m.drawEffects(*cam, x, y, w, h, width, height);
        glDisable(GL_SCISSOR_TEST);
        ++m.stats.cameras;
    }
    m.drawUi(world, width, height);
    glBindVertexArray(0);
}

void Renderer::drawConsole(const ConsoleOverlay& console, int width, int height) {
    if (!console.open || width <= 0 || height <= 0) return;
    Impl& m = *impl_;
    // Sized by the screen's height, as the canvases are: 18 pixels of text at 720.
    const float px = std::max(12.0f, height / 40.0f), line = px * 1.3f, pad = px * 0.5f;
    const int shown = std::max(3, int(height * 0.4f / line) - 1);
    const float panelH = (shown + 1) * line + 2 * pad, top = float(height);
    float wu = m.font.whiteU(), wv = m.font.whiteV();
    m.useTexture(m.atlasTex);
    m.addQuad(0, top - panelH, float(width), top, wu, wv, wu, wv, Color32{10, 14, 18, 215});
    m.addQuad(0, top - panelH, float(width), top - panelH + 2, wu, wv, wu, wv, Color32{230, 160, 40, 255});
    size_t first = console.lines.size() > size_t(shown) ? console.lines.size() - size_t(shown) : 0;
    float y = top - pad - px;
    for (size_t i = first; i < console.lines.size(); ++i, y -= line) {
        const std::string& l = console.lines[i];
        bool echo = l.size() >= 2 && l[0] == '>' && l[1] == ' ';
        m.addLine(l, pad, y, px, echo ? Color32{150, 200, 255, 255} : Color32{225, 225, 225, 255});
    }
    y = top - panelH + pad + px * 0.25f;
    float end = m.addLine("> ", pad, y, px, Color32{230, 160, 40, 255});
    end = m.addLine(console.input, end, y, px, Color32{255, 255, 255, 255});
    m.addQuad(end + 1, y - px * 0.2f, end + 1 + px * 0.5f, y + px * 0.85f, wu, wv, wu, wv, Color32{230, 160, 40, 200});
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    m.flushUi(width, height);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

bool Renderer::readPixels(int width, int height, std::vector<uint8_t>& rgba) const {
    if (width <= 0 || height <= 0) return false;
    rgba.resize(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL rows run from the bottom; images from the top.
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> tmp(row);
    for (int yy = 0; yy < height / 2; ++yy) {
        uint8_t* a = rgba.data() + size_t(yy) * row;
        uint8_t* b = rgba.data() + size_t(height - 1 - yy) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return true;
}

const std::string& Renderer::glRenderer() const { return impl_->glRenderer; }
const std::string& Renderer::glVersion() const { return impl_->glVersion; }
const RenderStats& Renderer::stats() const { return impl_->stats; }

} // namespace ws
