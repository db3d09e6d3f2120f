// The shared pieces of the renderer's passes (render_core.h).
#include "platform/render/render_core.h"

#include "platform/render/shader_files.h"
#include "platform/render/shader_program.h"

namespace ws::render {

// Each column of the result is a rotated axis divided by that axis's scale, so a scale of (2, 1,
// 1) halves the first column. The columns are therefore not unit length. A scale within 1e-8 of
// zero gives a zero column instead of an infinite one.
void normalMatrix(Quat q, Vec3 s, float out[9]) {
    auto inv = [](float f) { return std::fabs(f) > 1e-8f ? 1.0f / f : 0.0f; };
    Vec3 x = q * Vec3::right() * inv(s.x), y = q * Vec3::up() * inv(s.y), z = q * Vec3::forward() * inv(s.z);
    float m[9] = {x.x, x.y, x.z, y.x, y.y, y.z, z.x, z.y, z.z};
    std::memcpy(out, m, sizeof m);
}

// The GL objects are made on the first call and refilled on later ones. Sets count to the number
// of vertices, so for an indexed mesh uploadIndices must come afterwards to replace it with the
// number of indices.
void GpuMesh::upload(const std::vector<MeshVertex>& v) {
    if (!vao) vao = GlVertexArray::make();
    if (!vbo) vbo = GlBuffer::make();
    glBindVertexArray(vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, vbo.id());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(MeshVertex)), v.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)0);
    glEnableVertexAttribArray(1);
    // The three attributes are three floats each, at byte offsets 0, 12 and 24, so the order of
    // MeshVertex's members must match.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), (void*)(6 * sizeof(float)));
    count = GLsizei(v.size());
}

void GpuMesh::uploadIndices(const std::vector<uint32_t>& idx) {
    if (!ibo) ibo = GlBuffer::make();
    // The element buffer binding is recorded in the bound vertex array, so the array has to be
    // bound first.
    glBindVertexArray(vao.id());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo.id());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
    count = GLsizei(idx.size());
}

bool LitProgram::init(bool es, std::string& why, bool smooth) {
    return adopt(smooth ? linkProgram(es, {shaders::instance_glsl, shaders::terrain_vert}, {shaders::terrain_frag}, why)
                        : linkProgram(es, {shaders::instance_glsl, shaders::scene_vert}, {shaders::scene_frag}, why));
}

bool LitProgram::adopt(GlProgram linked) {
    program = std::move(linked);
    if (!program) return false;
    // A uniform the linker dropped gives -1, which the glUniform calls silently ignore.
    uViewProj = glGetUniformLocation(program.id(), "uViewProj");
    uEye = glGetUniformLocation(program.id(), "uEye");
    uSunDir = glGetUniformLocation(program.id(), "uSunDir");
    uFogColor = glGetUniformLocation(program.id(), "uFogColor");
    uFogDensity = glGetUniformLocation(program.id(), "uFogDensity");
    return true;
}

void LitProgram::use(const FrameView& v, Vec3 sunDir, const SkyLook& sky) const {
    sun = sunDir;
    // The glUniform calls act on the program in use, so this comes before them.
    glUseProgram(program.id());
    glUniformMatrix4fv(uViewProj, 1, GL_FALSE, v.viewProj.m);
    glUniform3f(uEye, v.eye.x, v.eye.y, v.eye.z);
    glUniform3f(uSunDir, sun.x, sun.y, sun.z);
    glUniform3f(uFogColor, sky.horizon.r, sky.horizon.g, sky.horizon.b);
    glUniform1f(uFogDensity, sky.fog());
}

} // namespace ws::render
