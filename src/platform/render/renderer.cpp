#include "platform/render.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render/font.h"
#include "platform/render/gl_math.h"
#include "platform/render/meshes.h"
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
        .field("color", &ShapeRenderer::color);
}

namespace {

using render::Mat4;

// The same sources serve desktop GL 3.3 core and GL ES 3.0; only the first lines differ.
const char* kSceneVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aColor;
// Per instance (shapes), or constant attributes for a single terrain draw.
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec3 iNormal0;
layout(location = 8) in vec3 iNormal1;
layout(location = 9) in vec3 iNormal2;
layout(location = 10) in vec3 iTint;
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uSunDir;
uniform float uFogDensity;
// Faces are flat, so their light is worked out once per vertex; pixels only fog it.
flat out vec3 vLit;
out float vFog;
void main() {
    vec4 world = mat4(iModel0, iModel1, iModel2, iModel3) * vec4(aPos, 1.0);
    vec3 n = normalize(mat3(iNormal0, iNormal1, iNormal2) * aNormal);
    float d = dot(n, uSunDir);
    float diffuse = abs(d) * (d > 0.0 ? 1.0 : 0.35);
    vLit = aColor * iTint * (0.38 + 0.72 * diffuse);
    vFog = clamp(1.0 - exp(-uFogDensity * length(world.xyz - uEye)), 0.0, 1.0);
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
const char* kSkyVs = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";
const char* kSkyFs = R"(
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec2 uTanHalf;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
out vec4 fragColor;
void main() {
    vec3 d = normalize(uForward + uRight * vNdc.x * uTanHalf.x + uUp * vNdc.y * uTanHalf.y);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uZenith, pow(d.y, 0.6)) : mix(uHorizon, uGround, clamp(-d.y * 6.0, 0.0, 1.0));
    fragColor = vec4(c, 1.0);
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
    fragColor = vec4(vColor.rgb, vColor.a * texture(uAtlas, vUv).r);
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
    GLint uForward = -1, uRight = -1, uUp = -1, uTanHalf = -1, uZenith = -1, uHorizon = -1, uGround = -1;
    GLint uScreen = -1, uAtlas = -1;
    GLuint emptyVao = 0, uiVao = 0, uiVbo = 0, uiIbo = 0, atlasTex = 0;
    size_t uiVboCap = 0, uiIboCap = 0;
    GpuMesh shapes[5];
    GLuint instanceVbo[5] = {};
    size_t instanceCap[5] = {};
    std::vector<Instance> instances[5];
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
    std::vector<Canvas*> canvases;
    std::vector<render::MeshVertex> terrainScratch;
    std::vector<uint32_t> terrainIndexScratch;
    /// The view of the camera being drawn, for culling spheres against its frustum.
    Mat4 view;
    float tanX = 1, tanY = 1, nearZ = 0.3f, farZ = 1000;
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
    std::unordered_set<std::string> warnedSprites;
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
        glDeleteProgram(sceneProg);
        glDeleteProgram(skyProg);
        glDeleteProgram(uiProg);
    }

    void drawSky(const Camera& cam, Vec3 fwd, Vec3 right, Vec3 up) {
        glUseProgram(skyProg);
        float tanY = std::tan(cam.fieldOfView() * kDeg2Rad * 0.5f);
        glUniform3f(uForward, fwd.x, fwd.y, fwd.z);
        glUniform3f(uRight, right.x, right.y, right.z);
        glUniform3f(uUp, up.x, up.y, up.z);
        glUniform2f(uTanHalf, tanY * cam.aspect(), tanY);
        glUniform3f(uZenith, 0.24f, 0.45f, 0.78f);
        glUniform3f(uHorizon, 0.74f, 0.84f, 0.92f);
        glUniform3f(uGround, 0.46f, 0.50f, 0.44f);
        // At the far plane with LEQUAL: shaded only where the scene left the cleared depth.
        glDepthMask(GL_FALSE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glBindVertexArray(emptyVao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glDepthMask(GL_TRUE);
        ++stats.drawCalls;
        ++stats.triangles;
    }

    void drawTerrain(Engine& world, int cullingMask);
    void drawShapes(Engine& world, int cullingMask);
    void drawUi(Engine& world, int width, int height);
    void drawGraphicTree(const GameObject& o, float scale);
    void addText(const Text& t, float scale);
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
            if (!render::buildTerrainMesh(tc, terrainScratch, terrainIndexScratch, entry.chunks)) {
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
        for (const render::MeshChunk& ch : entry.chunks) {
            if (!visible(o.transformPoint(ch.center), ch.radius * maxScale)) continue;
            glDrawElements(GL_TRIANGLES, ch.count, GL_UNSIGNED_INT, (void*)(sizeof(uint32_t) * size_t(ch.first)));
            ++stats.drawCalls;
            stats.triangles += ch.count / 3;
        }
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

void Renderer::Impl::drawShapes(Engine& world, int cullingMask) {
    for (auto& list : instances) list.clear();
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
        Vec3 s = o.lossyScale();
        Quat q = o.rotation();
        Vec3 extent = scale(s, sr.size);
        Vec3 at = o.transformPoint(sr.center);
        // A sphere around the unit primitive, scaled: half the diagonal.
        if (!visible(at, 0.5f * extent.length())) continue;
        Mat4 model = render::trs(at, q, extent);
        Instance& in = instances[kind].emplace_back();
        std::memcpy(in.model, model.m, sizeof in.model);
        normalMatrix(q, scale(s, sr.size), in.normal);
        in.tint[0] = sr.color.r;
        in.tint[1] = sr.color.g;
        in.tint[2] = sr.color.b;
    }
    // One call per primitive kind; the instance buffers only grow, so a steady scene
    // reuses their storage.
    for (int k = 0; k < 5; ++k) {
        const auto& list = instances[k];
        if (list.empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo[k]);
        size_t bytes = list.size() * sizeof(Instance);
        if (bytes > instanceCap[k]) {
            instanceCap[k] = bytes * 2;
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceCap[k]), nullptr, GL_DYNAMIC_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), list.data());
        glBindVertexArray(shapes[k].vao);
        glDrawArraysInstanced(GL_TRIANGLES, 0, shapes[k].count, GLsizei(list.size()));
        ++stats.drawCalls;
        stats.triangles += int64_t(shapes[k].count / 3) * int64_t(list.size());
    }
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

void Renderer::Impl::addText(const Text& t, float scale) {
    if (t.text.empty() || !font.hasGlyphs()) return;
    Rect r = t.screenRect();
    FontStyle st = t.fontStyle;
    // Measure at the baked size: widest line and line count.
    float widest = 0, lineW = 0;
    int lines = 1;
    for (unsigned char ch : t.text) {
        if (ch == '\n') {
            widest = std::max(widest, lineW);
            lineW = 0;
            ++lines;
            continue;
        }
        if ((ch & 0xC0) == 0x80) continue; // UTF-8 continuation: one '?' per character
        lineW += font.glyph(st, ch).advance;
    }
    widest = std::max(widest, lineW);
    float spacing = t.lineSpacing > 0 && std::isfinite(t.lineSpacing) ? t.lineSpacing : 1.0f;
    float units = float(t.fontSize());
    if (t.bestFit && widest > 0) {
        float perUnitW = widest / render::FontAtlas::kBakePx, perUnitH = lines * font.lineHeight(st) * spacing / render::FontAtlas::kBakePx;
        float fit = std::min(r.width / scale / perUnitW, r.height / scale / perUnitH);
        units = std::clamp(std::floor(fit), float(t.minSize()), float(t.maxSize()));
    }
    float k = units * scale / render::FontAtlas::kBakePx;
    float lineH = font.lineHeight(st) * spacing * k;
    float total = lines * lineH;
    int a = int(t.alignment);
    int col = a % 3, row = a / 3;
    float top = row == 0 ? r.yMax() : row == 1 ? r.y + r.height * 0.5f + total * 0.5f : r.y + total;
    Color32 c = Color32::from(t.color);
    size_t start = 0;
    for (int li = 0; li < lines; ++li) {
        size_t end = t.text.find('\n', start);
        if (end == std::string::npos) end = t.text.size();
        float w = 0;
        for (size_t i = start; i < end; ++i) {
            auto ch = (unsigned char)t.text[i];
            if ((ch & 0xC0) != 0x80) w += font.glyph(st, ch).advance * k;
        }
        float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - w) * 0.5f : r.xMax() - w;
        float baseline = top - font.ascent(st) * k - li * lineH;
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

void Renderer::Impl::drawGraphicTree(const GameObject& o, float scale) {
    if (!o.activeInHierarchy()) return;
    for (const auto& comp : o.components()) {
        auto* g = dynamic_cast<Graphic*>(comp.get());
        if (!g || !g->isActiveAndEnabled()) continue;
        if (auto* t = dynamic_cast<Text*>(g)) {
            addText(*t, scale);
            continue;
        }
        if (auto* img = dynamic_cast<Image*>(g); img && !img->sprite.empty() && !warnedSprites.count(img->sprite) &&
                                                  warnedSprites.insert(img->sprite).second)
            logWarning("RENDER: sprite '" + img->sprite + "' is not loaded; '" + o.name + "' is drawn in its colour");
        Rect sr = g->screenRect(), lr = g->localRect();
        const UiMeshBuilder& m = g->mesh();
        auto base = uint32_t(uiVerts.size());
        float wu = font.whiteU(), wv = font.whiteV();
        for (const UiVertex& v : m.vertices())
            uiVerts.push_back({sr.x + (v.position.x - lr.x) * scale, sr.y + (v.position.y - lr.y) * scale, wu, wv,
                               v.color.r, v.color.g, v.color.b, v.color.a});
        const auto& idx = m.indices();
        for (size_t i = 0; i + 2 < idx.size(); i += 3) {
            if (idx[i] >= m.vertexCount() || idx[i + 1] >= m.vertexCount() || idx[i + 2] >= m.vertexCount()) continue;
            uiIndices.insert(uiIndices.end(), {base + idx[i], base + idx[i + 1], base + idx[i + 2]});
        }
    }
    for (const auto& ch : o.children()) drawGraphicTree(*ch, scale);
}

void Renderer::Impl::flushUi(int width, int height) {
    if (uiIndices.empty()) return;
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    // The buffers only grow; a frame the size of the last one reuses their storage.
    size_t vbytes = uiVerts.size() * sizeof(UiVert), ibytes = uiIndices.size() * sizeof(uint32_t);
    if (vbytes > uiVboCap) {
        uiVboCap = vbytes * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(uiVboCap), nullptr, GL_DYNAMIC_DRAW);
    }
    if (ibytes > uiIboCap) {
        uiIboCap = ibytes * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(uiIboCap), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(vbytes), uiVerts.data());
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, GLsizeiptr(ibytes), uiIndices.data());
    glUseProgram(uiProg);
    glUniform2f(uScreen, float(width), float(height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, atlasTex);
    glUniform1i(uAtlas, 0);
    glDrawElements(GL_TRIANGLES, GLsizei(uiIndices.size()), GL_UNSIGNED_INT, nullptr);
    ++stats.drawCalls;
    stats.triangles += int64_t(uiIndices.size() / 3);
    uiVerts.clear();
    uiIndices.clear();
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
    for (Canvas* cv : canvases) drawGraphicTree(*cv->gameObject(), cv->scale());
    // Immediate-mode textures (crosshair, scope) go over the canvases; without their
    // images yet, each shows as its tinted rectangle.
    if (Gui* gui = world.findModule<Gui>()) {
        float wu = font.whiteU(), wv = font.whiteV();
        for (const GuiDraw& d : gui->draws()) {
            if (!d.rect.isFinite()) continue;
            addQuad(d.rect.x, d.rect.y, d.rect.xMax(), d.rect.yMax(), wu, wv, wu, wv, Color32::from(d.tint));
        }
    }
    flushUi(width, height);
    glDisable(GL_BLEND);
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
    impl->sceneProg = link(header, kSceneVs, kSceneFs, why);
    if (impl->sceneProg) impl->skyProg = link(header, kSkyVs, kSkyFs, why);
    if (impl->skyProg) impl->uiProg = link(header, kUiVs, kUiFs, why);
    if (!impl->uiProg) return nullptr;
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
    glBindVertexArray(0);

    std::vector<std::filesystem::path> fontDirs;
    if (Engine* w = Engine::current()) fontDirs.push_back(w->config().assetDir / "fonts");
    fontDirs.push_back("/usr/share/fonts/truetype/dejavu");
    m.font.build(fontDirs);
    glGenTextures(1, &m.atlasTex);
    glBindTexture(GL_TEXTURE_2D, m.atlasTex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, render::FontAtlas::kWidth, render::FontAtlas::kHeight, 0, GL_RED,
                 GL_UNSIGNED_BYTE, m.font.pixels().data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    m.uiVerts.reserve(4096);
    m.uiIndices.reserve(8192);
    m.cameras.reserve(8);
    m.found.reserve(1024);
    return std::unique_ptr<Renderer>(new Renderer(std::move(impl)));
}

void Renderer::draw(Engine& world, int width, int height) {
    Impl& m = *impl_;
    m.stats = {};
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, 0, 1);
    glClearDepthf(1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_CULL_FACE);
    m.cameras.clear();
    Camera::allCameras(world, m.cameras);
    const Vec3 sun = Vec3{-0.35f, 0.8f, -0.45f}.normalized();
    for (Camera* cam : m.cameras) {
        if (!(cam->farClipPlane() > cam->nearClipPlane())) continue;
        Rect px = cam->pixelRect();
        int x = int(std::floor(px.x)), y = int(std::floor(px.y));
        int w = int(std::ceil(px.width)), h = int(std::ceil(px.height));
        if (w <= 0 || h <= 0) continue;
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
        glUniform3f(m.uFogColor, 0.74f, 0.84f, 0.92f);
        glUniform1f(m.uFogDensity, 0.0035f);
        m.drawTerrain(world, cam->cullingMask);
        m.drawShapes(world, cam->cullingMask);
        if (cam->clearFlags == CameraClear::Skybox) m.drawSky(*cam, fwd, right, up);
        glDisable(GL_SCISSOR_TEST);
        ++m.stats.cameras;
    }
    m.drawUi(world, width, height);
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
