// The mesh cache (mesh_cache.h).
#include "platform/render/mesh_cache.h"

#include "platform/data/json_util.h"
#include "platform/log.h"
#include "platform/render/mesh_file.h"
#include "platform/render/shader_files.h"
#include "platform/render/shader_program.h"

namespace ws::render {

namespace {

/// Instance attributes 3..10 read the bound array buffer from its start.
void pointInstances() {
    // The mesh's vertex array and its instance buffer must both be bound by the caller, since each
    // pointer call records the current buffer in the current vertex array. The offsets follow the
    // order of floats in Instance, so the two must change together.
    const size_t stride = sizeof(Instance);
    for (int i = 0; i < 4; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride, (void*)(sizeof(float) * 4 * i));
    // Three vec3s follow the 16 floats above, at floats 16, 19 and 22, which puts attribute 10 at
    // float 25 (byte 100).
    for (int i = 0; i < 3; ++i)
        glVertexAttribPointer(7 + i, 3, GL_FLOAT, GL_FALSE, stride, (void*)(sizeof(float) * (16 + 3 * i)));
    glVertexAttribPointer(10, 3, GL_FLOAT, GL_FALSE, stride, (void*)(sizeof(float) * 25));
}

} // namespace

bool MeshCache::init(bool es, std::string& why) {
    program_ = linkProgram(es, {shaders::instance_glsl, shaders::mesh_vert}, {shaders::mesh_frag}, why);
    if (!program_) return false;
    uViewProj_ = glGetUniformLocation(program_.id(), "uViewProj");
    uEye_ = glGetUniformLocation(program_.id(), "uEye");
    uSunDir_ = glGetUniformLocation(program_.id(), "uSunDir");
    uFogColor_ = glGetUniformLocation(program_.id(), "uFogColor");
    uFogDensity_ = glGetUniformLocation(program_.id(), "uFogDensity");
    return true;
}

void MeshCache::setAssetDir(const std::filesystem::path& dir) {
    // Setting the same folder again keeps every mesh and every remembered failure; a name that
    // failed is tried again only after the folder changes.
    if (dir == assets_) return;
    assets_ = dir;
    // These are cleared together because slots_ and used_ hold indices into entries_. Slot numbers
    // a caller kept from before are stale too.
    slots_.clear();
    entries_.clear();
    used_.clear();
}

int MeshCache::slot(const std::string& name) {
    auto it = slots_.find(name);
    // A failed name is found here as -1, which keeps its file from being read and its warning
    // logged again.
    if (it != slots_.end()) return it->second;
    std::filesystem::path file = assets_ / "meshes" / (name + ".json");
    MeshData data;
    std::string why;
    bool ok = false;
    if (name.empty())
        why = "names no mesh file";
    else if (!isSafeDataName(name))
        why = "is not a name inside the meshes folder";
    else
        ok = loadMeshFile(file, data, why);
    if (!ok) {
        logWarning("RENDER: mesh '" + name + "' (" + file.string() + ") " + why + "; a box is drawn instead");
        slots_.emplace(name, -1);
        return -1;
    }
    Entry& e = entries_.emplace_back();
    e.mesh.upload(data.vertices);
    e.mesh.uploadIndices(data.indices);
    e.radius = data.radius;
    e.instanceVbo = GlBuffer::make();
    glBindBuffer(GL_ARRAY_BUFFER, e.instanceVbo.id());
    // The enables and divisors are recorded in the bound vertex array, so this relies on the
    // mesh's own still being bound after its uploads. Divisor 1 advances these attributes once per
    // instance instead of once per vertex.
    for (int i = 3; i <= 10; ++i) {
        glEnableVertexAttribArray(GLuint(i));
        glVertexAttribDivisor(GLuint(i), 1);
    }
    e.instances.reserve(64);
    // add() lists a slot at most once a frame, so one place per entry is enough for used_ never to
    // grow while shapes are collected.
    used_.reserve(entries_.size());
    const int s = int(entries_.size()) - 1;
    slots_.emplace(name, s);
    glBindVertexArray(0);
    return s;
}

void MeshCache::clearInstances() {
    // Only the slots listed last frame are visited. The mirrored flag must be reset as well, or
    // one mirrored instance would keep culling off for that mesh in later frames.
    for (int s : used_) {
        entries_[size_t(s)].instances.clear();
        entries_[size_t(s)].mirrored = false;
    }
    used_.clear();
}

void MeshCache::add(int slot, const Instance& in, bool mirrored) {
    // The index is used unchecked, so the caller must have dealt with the -1 of slot() before
    // this.
    Entry& e = entries_[size_t(slot)];
    // An empty list means the slot has not been seen this frame; testing it before the push is
    // what keeps the slot from being listed, and drawn, twice.
    if (e.instances.empty()) used_.push_back(slot);
    e.instances.push_back(in);
    e.mirrored = e.mirrored || mirrored;
}

void MeshCache::draw(Shared& shared) {
    if (used_.empty()) return;
    // The sun is the lit program's, so both light alike.
    const Vec3 sun = shared.lit.sun;
    glUseProgram(program_.id());
    glUniformMatrix4fv(uViewProj_, 1, GL_FALSE, shared.view.viewProj.m);
    glUniform3f(uEye_, shared.view.eye.x, shared.view.eye.y, shared.view.eye.z);
    glUniform3f(uSunDir_, sun.x, sun.y, sun.z);
    glUniform3f(uFogColor_, shared.sky.horizon.r, shared.sky.horizon.g, shared.sky.horizon.b);
    glUniform1f(uFogDensity_, shared.sky.fog());
    for (int s : used_) {
        Entry& e = entries_[size_t(s)];
        glBindVertexArray(e.mesh.vao.id());
        glBindBuffer(GL_ARRAY_BUFFER, e.instanceVbo.id());
        uploadGrowing(GL_ARRAY_BUFFER, e.instances, e.instanceCap);
        // slot() enables the attributes but sets no pointers, so both draw and drawOne must do it
        // before their draw call.
        pointInstances();
        // Mirroring turns the winding round, so culling would drop the faces meant to be seen.
        // Culling holds for a whole draw call, so one mirrored instance turns it off for all
        // instances of the mesh.
        if (!e.mirrored) glEnable(GL_CULL_FACE);
        glDrawElementsInstanced(GL_TRIANGLES, e.mesh.count, GL_UNSIGNED_INT, nullptr, GLsizei(e.instances.size()));
        glDisable(GL_CULL_FACE);
        ++shared.stats.drawCalls;
        shared.stats.triangles += int64_t(e.mesh.count / 3) * int64_t(e.instances.size());
    }
    glUseProgram(shared.lit.program.id());
}

void MeshCache::drawOne(int slot, const Instance& in, Shared& shared) {
    if (slot < 0 || size_t(slot) >= entries_.size()) return;
    Entry& e = entries_[size_t(slot)];
    glBindVertexArray(e.mesh.vao.id());
    glBindBuffer(GL_ARRAY_BUFFER, e.instanceVbo.id());
    // The capacity counts bytes and starts at 0, so a slot that draw() never filled gets its
    // storage here, with room for 16 instances.
    if (e.instanceCap < sizeof(Instance)) {
        e.instanceCap = 16 * sizeof(Instance);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(e.instanceCap), nullptr, GL_DYNAMIC_DRAW);
    }
    // This overwrites the slot's first instance in the buffer, which is why it must follow this
    // frame's draw(), whose call has by then been issued with the old data.
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(Instance), &in);
    pointInstances();
    glDrawElementsInstanced(GL_TRIANGLES, e.mesh.count, GL_UNSIGNED_INT, nullptr, 1);
    ++shared.stats.drawCalls;
    shared.stats.triangles += e.mesh.count / 3;
}

} // namespace ws::render
