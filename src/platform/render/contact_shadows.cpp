/*
 * Gathers one camera's ground blobs in two passes: objects carrying a ContactShadow first, then
 * path walkers with a box collider. Both go through addBlob, which culls by view, finds the ground
 * below, sizes and darkens the blob with contactShadowBlob and appends a decal. The passes share
 * found_ as scratch, so it is cleared before each search.
 */
#include "platform/render/contact_shadows.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/paths_follow.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/render/ground.h"
#include "platform/render/ground_decals.h"
#include "platform/render/render_core.h"

namespace ws::render {

namespace {

// The blob reaches past the footprint: the soft edge is mostly light.
constexpr float kSpread = 1.3f;
// The smallest walker footprint, metres: about a deer's; a wider box collider widens it.
constexpr float kWalkerFootprint = 0.6f;
constexpr float kWalkerStrength = 0.65f;
constexpr float kWalkerFade = 2.5f;

void addBlob(const GameObject& o, float footprint, float strength, float fade, const FrameView& view,
             const GroundProbe& ground, GroundDecals& decals) {
    const Vec3 at = o.position();
    if (!view.visible(at, footprint * kSpread + 0.5f)) return;
    GroundPoint g;
    if (!ground.at(at, g)) return;
    // The height is measured from the object's own position, so a pivot above the base lightens
    // the blob.
    const ShadowBlob b = contactShadowBlob(footprint, at.y - g.y, strength, fade);
    if (b.alpha <= 0.002f) return;
    decals.add(roundDecal({at.x, g.y, at.z}, g.normal, b.radius, {0.02f, 0.025f, 0.02f, b.alpha}));
}

} // namespace

ShadowBlob contactShadowBlob(float footprint, float height, float strength, float fadeHeight) {
    // Tested before any arithmetic: NaN would slip past the <= 0 comparisons, and fadeHeight is a
    // divisor below.
    if (!std::isfinite(footprint) || !std::isfinite(height) || !std::isfinite(strength) ||
        !std::isfinite(fadeHeight) || footprint <= 0 || fadeHeight <= 0)
        return {};
    const float h = std::max(height, 0.0f);
    // Footprint 0.6, height 1, strength 0.65 and fade 2.5 give radius 0.78 and alpha 0.65 * 0.6 =
    // 0.39.
    return {footprint * kSpread, std::clamp(strength, 0.0f, 1.0f) * std::clamp(1 - h / fadeHeight, 0.0f, 1.0f)};
}

void ContactShadows::collect(Engine& world, int cullingMask, const FrameView& view, const GroundProbe& ground,
                             GroundDecals& decals) {
    found_.clear();
    world.findAllOfType(registeredTypeOf(typeid(ContactShadow)), found_);
    for (Component* c : found_) {
        const auto& cs = static_cast<const ContactShadow&>(*c);
        const GameObject& o = *cs.gameObject();
        if (!seenBy(cullingMask, o)) continue;
        const Vec3 s = o.lossyScale();
        addBlob(o, cs.radius * std::max(std::fabs(s.x), std::fabs(s.z)), cs.strength, cs.fadeHeight, view, ground,
                decals);
    }
    found_.clear();
    world.findAllOfType(registeredTypeOf(typeid(PathFollower)), found_);
    for (Component* c : found_) {
        const GameObject& o = *c->gameObject();
        // An object with its own ContactShadow belongs to the first pass; a second blob would
        // darken it twice.
        if (!seenBy(cullingMask, o) || o.getComponent<ContactShadow>()) continue;
        // A walker without a body (a bare mover along a track) casts nothing.
        const auto* box = o.getComponent<BoxCollider>();
        if (!box) continue;
        const Vec3 s = o.lossyScale();
        // Half the wider horizontal side: 1 x 2 m gives 1 m, while 0.4 x 0.8 m gives 0.4, raised
        // to 0.6.
        const float footprint = std::max(
            0.5f * std::max(box->size().x * std::fabs(s.x), box->size().z * std::fabs(s.z)), kWalkerFootprint);
        addBlob(o, footprint, kWalkerStrength, kWalkerFade, view, ground, decals);
    }
}

} // namespace ws::render
