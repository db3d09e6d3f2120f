/*
 * Draws flat, see-through quads on the ground, all in one instanced call. roundDecal turns a spot,
 * a normal and a radius into a centre, two axes and a colour; init links the program and records
 * how those fields are read; draw uploads the list and blends it over the scene. init must have
 * succeeded before draw is called.
 */
#include "platform/render/ground_decals.h"

#include "platform/render/render_core.h"
#include "platform/render/shader_files.h"

namespace ws::render {

GroundDecal roundDecal(Vec3 at, Vec3 normal, float radius, Color color) {
    Vec3 n = normal.normalized();
    // Any direction across the normal: the blob is round.
    Vec3 u = cross(n, std::fabs(n.z) < 0.9f ? Vec3{0, 0, 1} : Vec3{1, 0, 0}).normalized() * radius;
    Vec3 v = cross(u, n).normalized() * radius;
    // Lifted 4 cm along the normal, so the quad does not share a plane with the ground.
    const Vec3 c = at + n * 0.04f;
    return {{c.x, c.y, c.z}, {u.x, u.y, u.z}, {v.x, v.y, v.z}, {color.r, color.g, color.b, color.a}};
}

bool GroundDecals::init(bool es, std::string& why) {
    program_ = linkProgram(es, {shaders::decal_vert}, {shaders::decal_frag}, why);
    // On failure no vertex array or buffer has been made yet.
    if (!program_) return false;
    uViewProj_ = glGetUniformLocation(program_.id(), "uViewProj");
    uEye_ = glGetUniformLocation(program_.id(), "uEye");
    uFogDensity_ = glGetUniformLocation(program_.id(), "uFogDensity");
    vao_ = GlVertexArray::make();
    corners_ = GlBuffer::make();
    instances_ = GlBuffer::make();
    glBindVertexArray(vao_.id());
    // Ordered for a triangle strip: the second and third corners are the edge both triangles
    // share.
    const float corners[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glBindBuffer(GL_ARRAY_BUFFER, corners_.id());
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    // These must match GroundDecal's fields in order and size: 13 floats, starting at bytes 0, 12,
    // 24 and 36.
    const GLint sizes[4] = {3, 3, 3, 4};
    size_t offset = 0;
    for (int i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(GLuint(1 + i));
        glVertexAttribPointer(GLuint(1 + i), sizes[i], GL_FLOAT, GL_FALSE, sizeof(GroundDecal), (void*)offset);
        // Moves on once per decal instead of once per corner; attribute 0 keeps stepping by
        // corner.
        glVertexAttribDivisor(GLuint(1 + i), 1);
        offset += sizeof(float) * size_t(sizes[i]);
    }
    decals_.reserve(512);
    glBindVertexArray(0);
    return true;
}

void GroundDecals::draw(Shared& shared) {
    if (decals_.empty()) return;
    glUseProgram(program_.id());
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, shared.view.viewProj.m);
    glUniform3f(uEye_, shared.view.eye.x, shared.view.eye.y, shared.view.eye.z);
    glUniform1f(uFogDensity_, shared.sky.fog());
    glBindVertexArray(vao_.id());
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    uploadGrowing(GL_ARRAY_BUFFER, decals_, capacity_);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Without depth writes, overlapping decals blend instead of hiding one another.
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pulls the quads towards the viewer in depth, which with the lift above keeps them from
    // flickering against the ground.
    glPolygonOffset(-1, -2);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, GLsizei(decals_.size()));
    // Sets fixed values instead of restoring what was there, so later passes find blending off and
    // depth writes on.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    ++shared.stats.drawCalls;
    shared.stats.triangles += int64_t(decals_.size()) * 2;
}

} // namespace ws::render
