// The shape pass (shape_pass.h). Each primitive kind has one instance buffer holding the
// frame's plain instances, then its outline hulls; the buffers only grow, so a steady scene
// reuses their storage.
#include "platform/render/shape_pass.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/render/effect_pass.h"
#include "platform/render/translucent_pass.h"

namespace ws::render {

namespace {

/// Instance attributes 3..10 read `buffer` from instance `first` on, one instance a draw.
void pointInstances(GLuint buffer, size_t first) {
    // glVertexAttribPointer records the buffer bound at the time of the call in the bound vertex
    // array, so both bindings must be right before the pointers are set.
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    // The instanced draws used here take no first instance, so a later run in the buffer is
    // reached by shifting each pointer by whole instances.
    const size_t base = first * sizeof(Instance);
    // These offsets fix the layout of Instance: floats 0 to 15 are the model matrix, 16 to 24 the
    // normal matrix, 25 to 27 the tint. Reordering its fields means changing them too.
    for (int i = 0; i < 4; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(base + sizeof(float) * 4 * i));
    for (int i = 0; i < 3; ++i)
        glVertexAttribPointer(7 + i, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(base + sizeof(float) * (16 + 3 * i)));
    glVertexAttribPointer(10, 3, GL_FLOAT, GL_FALSE, sizeof(Instance), (void*)(base + sizeof(float) * 25));
}

// Changes whichever vertex array is bound, so init calls it straight after uploading a mesh. A
// divisor of 1 advances these attributes once per instance instead of once per vertex.
void enableInstanceAttributes(GLuint buffer) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    for (int i = 3; i <= 10; ++i) {
        glEnableVertexAttribArray(GLuint(i));
        glVertexAttribDivisor(GLuint(i), 1);
    }
    pointInstances(buffer, 0);
}

} // namespace

void placeShape(const ShapeRenderer& sr, float grow, Instance& in, Vec3& at, float& radius) {
    const GameObject& o = *sr.gameObject();
    Vec3 s = o.lossyScale();
    Quat q = o.rotation();
    Vec3 extent = scale(s, sr.size);
    // Growing works on absolute extents, as adding to a negative one would shrink it: with grow
    // 0.1, -3 becomes 3.2 rather than -2.8. Without growth the sign stays, and a mirrored shape
    // keeps its mirrored matrix.
    if (grow > 0)
        extent = {std::fabs(extent.x) + 2 * grow, std::fabs(extent.y) + 2 * grow, std::fabs(extent.z) + 2 * grow};
    at = o.transformPoint(sr.center);
    // A sphere around the unit primitive, scaled: half the diagonal.
    radius = 0.5f * extent.length();
    Mat4 model = trs(at, q, extent);
    std::memcpy(in.model, model.m, sizeof in.model);
    normalMatrix(q, extent, in.normal);
    in.tint[0] = sr.color.r;
    in.tint[1] = sr.color.g;
    in.tint[2] = sr.color.b;
}

bool ShapePass::init(bool es, std::string& why) {
    if (!meshFiles_.init(es, why)) return false;
    std::vector<MeshVertex> v;
    for (int k = 0; k < kShapeKinds; ++k) {
        buildPrimitive(ShapeKind(k), v);
        meshes_[k].upload(v);
        instanceVbo_[k] = GlBuffer::make();
        enableInstanceAttributes(instanceVbo_[k].id());
        instances_[k].reserve(512);
        const ShapeKind kind = ShapeKind(k);
        if (kind == ShapeKind::Sphere || kind == ShapeKind::Cylinder || kind == ShapeKind::Cone) {
            buildPrimitive(kind, v, true);
            coarse_[k].upload(v);
            // The coarse mesh has its own vertex array but reads the same instance buffer, so one
            // upload per kind serves both.
            enableInstanceAttributes(instanceVbo_[k].id());
            far_[k].reserve(512);
        }
    }
    return true;
}

void ShapePass::draw(Engine& world, int cullingMask, Shared& shared, OutlinePass& outlines) {
    // clear() keeps each vector's capacity, so a steady scene fills these lists without allocating
    // again.
    for (auto& list : instances_) list.clear();
    for (auto& list : hulls_) list.clear();
    for (auto& list : far_) list.clear();
    // Pixels one metre covers at one metre's distance, along the view's height.
    const float pixelsPerMetre = shared.view.viewportH / (2 * shared.view.tanY);
    for (bool& m : mirrored_) m = false;
    shells_.clear();
    waters_.clear();
    meshFiles_.clearInstances();
    meshFiles_.setAssetDir(world.config().assetDir);
    if (translucent_) translucent_->clear();
    shared.found.clear();
    world.findAllOfType(registeredTypeOf(typeid(ShapeRenderer)), shared.found);
    for (Component* c : shared.found) {
        auto& sr = static_cast<ShapeRenderer&>(*c);
        GameObject& o = *sr.gameObject();
        if (!seenBy(cullingMask, o)) continue;
        // The finite tests are needed beside the sign tests because NaN compares false with 0. A
        // size of 0 is let through.
        if (!sr.size.isFinite() || sr.size.x < 0 || sr.size.y < 0 || sr.size.z < 0 || !sr.center.isFinite()) {
            // insert reports true only for a component not yet in the set, so a bad shape logs
            // once and not every frame.
            if (warnedShapes_.insert(c).second)
                logWarning("RENDER: ShapeRenderer on '" + o.name + "' has a negative or non-finite size or centre; not drawn");
            continue;
        }
        // A mesh that cannot be drawn shows as the box of its size.
        const int slot = sr.shape == ShapeKind::Mesh ? meshFiles_.slot(sr.mesh) : -1;
        // The clamp keeps an out-of-range shape value from indexing past the per-kind arrays.
        int kind = sr.shape == ShapeKind::Mesh ? 0 : std::clamp(int(sr.shape), 0, kShapeKinds - 1);
        Instance in;
        Vec3 at;
        float radius;
        placeShape(sr, 0, in, at, radius);
        if (slot >= 0) {
            // A file may reach past the unit cube its size stretches.
            Vec3 e = scale(o.lossyScale(), sr.size);
            // The longest axis bounds how far the file can reach: extents (1, 4, 2) and a file
            // radius of 0.9 give 3.6, more than the box's half diagonal of about 2.3.
            float longest = std::max({std::fabs(e.x), std::fabs(e.y), std::fabs(e.z)});
            radius = std::max(radius, meshFiles_.radius(slot) * longest);
        }
        // Shells, waters and translucent shapes are gathered below this test, so those passes also
        // get only what is in view.
        if (!shared.view.visible(at, radius)) continue;
        Vec3 ls = o.lossyScale();
        // True for an odd number of negative axes: (-1, 1, 1) is mirrored, (-1, -1, 1) is only a
        // turn and is not.
        const bool mirrored = (ls.x < 0) != ((ls.y < 0) != (ls.z < 0));
        // A named material takes precedence over alpha, so such a shape goes on to its material's
        // branch. At alpha 0 or below a plain shape is dropped altogether.
        if (sr.color.a < 1 && sr.material.empty() && translucent_) {
            if (sr.color.a > 0) translucent_->add(kind, slot, in, at, sr.color.a, mirrored, shared.view);
            continue;
        }
        if (slot >= 0 && sr.material.empty()) {
            // Judged by the sphere's radius on screen at its centre's distance.
            const float dist = (at - shared.view.eye).length();
            // Radius 2 at distance 100 with 900 pixels per metre gives 18 pixels. With culling
            // off, or the eye inside the sphere, the huge value stands for a shape that fills the
            // view and also avoids dividing by zero.
            const float pixels = shared.view.cull && dist > radius ? radius * pixelsPerMetre / dist : 1e9f;
            meshFiles_.add(meshFiles_.detailFor(slot, pixels), in, mirrored);
            continue;
        }
        // The flag covers the whole kind because all its instances share one draw and so one
        // culling state.
        if (mirrored) mirrored_[kind] = true;
        if (sr.material.empty()) {
            // Round kinds across their axis (x and z of the unit primitive), judged at their
            // nearest point, so a long pole reaching towards the camera stays fine.
            const Vec3 e = scale(ls, sr.size);
            // A cylinder of extents (0.1, 6, 0.1) counts as 0.05 across, its length left out; a
            // sphere has no long axis to ignore, so y counts too.
            const float across = 0.5f * std::max({std::fabs(e.x), std::fabs(e.z),
                                                  kind == int(ShapeKind::Sphere) ? std::fabs(e.y) : 0.0f});
            if (coarse_[kind].count && shared.view.cull &&
                coarsePrimitive(across, (at - shared.view.eye).length() - radius, pixelsPerMetre))
                far_[kind].push_back(in);
            else
                instances_[kind].push_back(in);
        } else if (sr.material == "Explosion") {
            // The instance is copied, but the shape is a plain pointer: the entry is good only
            // while the component lives, and the next draw clears the list.
            shells_.push_back({kind, in, &sr});
        } else if (sr.material == "Water") {
            waters_.push_back({kind, in, &sr});
        } else {
            if (warnedMaterials_.insert(c).second)
                logWarning("RENDER: ShapeRenderer on '" + o.name + "' names material '" + sr.material +
                           "', which does not exist; drawn plain");
            instances_[kind].push_back(in);
        }
    }
    // Hulls must be complete before the upload loop, which sizes the buffer and places the far
    // shapes by their count.
    outlines.collect(world, cullingMask, shared.view, hulls_);
    for (int k = 0; k < kShapeKinds; ++k) {
        // Sorting has to come before the upload, since the buffer receives the instances in list
        // order.
        order_.sort(instances_[k], shared.view.eye);
        order_.sort(far_[k], shared.view.eye);
    }
    for (int k = 0; k < kShapeKinds; ++k) {
        const auto& list = instances_[k];
        const auto& hull = hulls_[k];
        const auto& far = far_[k];
        if (list.empty() && hull.empty() && far.empty()) continue;
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_[k].id());
        size_t bytes = (list.size() + hull.size() + far.size()) * sizeof(Instance);
        // Doubling leaves headroom: needing room for 100 instances reserves 200, so small
        // increases in later frames keep the same capacity.
        if (bytes > instanceCap_[k]) instanceCap_[k] = bytes * 2;
        freshStorage(GL_ARRAY_BUFFER, instanceCap_[k]);
        // The three runs lie end to end: with 100 plain, 20 hull and 30 far instances, hulls start
        // at instance 100 and far ones at 120. The pointInstances calls below must use the same
        // starts.
        if (!list.empty()) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(list.size() * sizeof(Instance)), list.data());
        if (!hull.empty())
            glBufferSubData(GL_ARRAY_BUFFER, GLsizeiptr(list.size() * sizeof(Instance)),
                            GLsizeiptr(hull.size() * sizeof(Instance)), hull.data());
        if (!far.empty())
            glBufferSubData(GL_ARRAY_BUFFER, GLsizeiptr((list.size() + hull.size()) * sizeof(Instance)),
                            GLsizeiptr(far.size() * sizeof(Instance)), far.data());
        glBindVertexArray(meshes_[k].vao.id());
        // Closed primitives show only their outside: culling the far side halves the
        // triangles the rasterizer sets up. A plane stays two-sided.
        bool closed = ShapeKind(k) != ShapeKind::Plane && !mirrored_[k];
        if (closed) glEnable(GL_CULL_FACE);
        if (!hull.empty()) {
            // The hull shows its inside only, so it rings the shape without covering it.
            glCullFace(GL_FRONT);
            glUseProgram(outlines.program());
            // Hulls leave no depth behind, so the shapes drawn next are not hidden by their own
            // outline.
            glDepthMask(GL_FALSE);
            pointInstances(instanceVbo_[k].id(), list.size());
            glDrawArraysInstanced(GL_TRIANGLES, 0, meshes_[k].count, GLsizei(hull.size()));
            // Pointers stay in the vertex array after the draw. Both the plain draw below and
            // drawOne expect this one to start at instance 0.
            pointInstances(instanceVbo_[k].id(), 0);
            glDepthMask(GL_TRUE);
            // The plain and far draws, and the next kind's, rely on the lit program being bound
            // again.
            glUseProgram(shared.lit.program.id());
            glCullFace(GL_BACK);
            ++shared.stats.drawCalls;
            shared.stats.triangles += int64_t(meshes_[k].count / 3) * int64_t(hull.size());
        }
        if (!list.empty()) {
            glDrawArraysInstanced(GL_TRIANGLES, 0, meshes_[k].count, GLsizei(list.size()));
            ++shared.stats.drawCalls;
            shared.stats.triangles += int64_t(meshes_[k].count / 3) * int64_t(list.size());
        }
        if (!far.empty()) {
            glBindVertexArray(coarse_[k].vao.id());
            // The coarse array's start moves with the list sizes, so it is set before every draw
            // and needs no reset.
            pointInstances(instanceVbo_[k].id(), list.size() + hull.size());
            glDrawArraysInstanced(GL_TRIANGLES, 0, coarse_[k].count, GLsizei(far.size()));
            ++shared.stats.drawCalls;
            shared.stats.triangles += int64_t(coarse_[k].count / 3) * int64_t(far.size());
        }
        // Culling is switched off after each kind, so a plane or a mirrored kind that follows is
        // drawn two-sided.
        glDisable(GL_CULL_FACE);
    }
    meshFiles_.draw(shared, order_);
}

// Reuses the kind's instance buffer and overwrites its start, so it belongs after draw has issued
// that kind's draws. It uses the fine mesh, whatever the distance.
void ShapePass::drawOne(int kind, const Instance& in, Shared& shared) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_[kind].id());
    // A kind that has had no instances yet has capacity 0; room for 64 is set aside so the single
    // instance fits.
    if (instanceCap_[kind] < sizeof(Instance)) instanceCap_[kind] = 64 * sizeof(Instance);
    freshStorage(GL_ARRAY_BUFFER, instanceCap_[kind]);
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof(Instance), &in);
    glBindVertexArray(meshes_[kind].vao.id());
    glDrawArraysInstanced(GL_TRIANGLES, 0, meshes_[kind].count, 1);
    ++shared.stats.drawCalls;
    shared.stats.triangles += meshes_[kind].count / 3;
}

} // namespace ws::render
