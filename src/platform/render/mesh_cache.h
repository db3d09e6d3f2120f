// The mesh files shapes draw (ShapeKind::Mesh): each read and uploaded once, on the first
// frame a shape shows it, then drawn instanced with the smooth program. A file that cannot
// be read is logged once and its shapes fall back to a box.
#pragma once

#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/render_core.h"

namespace ws::render {

class MeshCache {
public:
    /// Compiles the smooth program; false with the reason in `why`.
    bool init(bool es, std::string& why);
    /// Where mesh names are looked up (the world's asset folder); a new folder drops every
    /// mesh, so the next frame reads them from there.
    void setAssetDir(const std::filesystem::path& dir);
    /// The slot of mesh `name`, reading and uploading it the first time; -1 when it cannot
    /// be drawn (logged once per name).
    int slot(const std::string& name);
    /// Largest distance of the slot's vertices from its origin, in file units.
    float radius(int slot) const { return entries_[size_t(slot)].radius; }
    /// Forgets the last frame's instances (keeping their storage).
    void clearInstances();
    void add(int slot, const Instance& in, bool mirrored);
    /// Draws every slot's instances with the smooth program, lit as the lit program is
    /// (`lit` must be bound: its sun is read back), and binds `lit` again.
    void draw(Shared& shared);
    /// Draws one instance of `slot` with the program bound (after this frame's draw).
    void drawOne(int slot, const Instance& in, Shared& shared);

private:
    struct Entry {
        GpuMesh mesh;
        GlBuffer instanceVbo;
        size_t instanceCap = 0;
        float radius = 0;
        std::vector<Instance> instances;
        bool mirrored = false;
    };
    GlProgram program_;
    GLint uViewProj_ = -1, uEye_ = -1, uSunDir_ = -1, uFogColor_ = -1, uFogDensity_ = -1;
    std::filesystem::path assets_;
    /// Name to slot; -1 for a name that failed.
    std::unordered_map<std::string, int> slots_;
    std::vector<Entry> entries_;
    /// Slots with instances this frame, in first-seen order.
    std::vector<int> used_;
};

} // namespace ws::render
