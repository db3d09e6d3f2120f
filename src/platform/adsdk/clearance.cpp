/*
 * Finds out where advertisement strips collide with the game's own screen items. adObstacles
 * gathers the items, clearPlace picks a position for a strip before it is placed, and
 * findAdOverlaps reports collisions of strips already up. The shared test is crosses, on
 * rectangles in screen pixels.
 */
#include "platform/ad_clearance.h"

#include "platform/camera.h"

namespace ws {

namespace {
// Both overlaps must exceed one pixel: sharing 0.5 pixel is touching, 2 by 3 is a crossing.
// Rectangles apart give a negative overlap and fail.
bool crosses(const Rect& a, const Rect& b) {
    constexpr float kSlack = 1; // pixels: rectangles that only touch do not count
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    return w > kSlack && h > kSlack;
}

// Marks canvases that carry an advertisement component. These must stay out of the obstacles, or a
// strip would collide with its own label.
bool advertCanvas(const Canvas& c) {
    const GameObject* o = c.gameObject();
    return o && (o->getComponent<AdBanner>() || o->getComponent<AdPanel>());
}
} // namespace

std::vector<render::ScreenItem> adObstacles(Engine& world) {
    return render::findScreenItems(world, render::layoutFont(world), advertCanvas);
}

const std::vector<render::ScreenItem>& adObstacles(Engine& world, render::LayoutScratch& scratch) {
    return render::findScreenItems(world, render::layoutFont(world), scratch, advertCanvas);
}

// The pointer refers into items and lasts no longer than that list.
const render::ScreenItem* firstCrossed(const std::vector<render::ScreenItem>& items, const Rect& r) {
    for (const auto& i : items)
        if (crosses(i.rect, r)) return &i;
    return nullptr;
}

// Candidates are tried in the given order and the first free one wins, so list the preferred place
// first; nullopt when none is free.
std::optional<BannerPosition> clearPlace(AdKind k, std::span<const BannerPosition> candidates,
                                         const std::vector<render::ScreenItem>& items, const std::optional<Rect>& avoid,
                                         double screenWidth, double screenHeight) {
    for (BannerPosition p : candidates) {
        const Rect r = stripRect(k, p, screenWidth, screenHeight);
        if (avoid && crosses(*avoid, r)) continue;
        if (!firstCrossed(items, r)) return p;
    }
    return std::nullopt;
}

std::vector<render::TextOverlap> findAdOverlaps(Engine& world) {
    std::vector<Component*> strips;
    world.findAllOfType(registeredTypeOf(typeid(AdBanner)), strips);
    std::vector<render::TextOverlap> out;
    if (strips.empty()) return out;
    const auto items = adObstacles(world);
    for (Component* c : strips) {
        auto* s = static_cast<AdBanner*>(c);
        GameObject* o = s->gameObject();
        // Inactive strips, such as hidden or unloaded ones, cover nothing.
        if (!o || !o->activeInHierarchy()) continue;
        const Rect r{float(s->x), float(s->y), float(s->width), float(s->height)};
        // Each crossed item gives an entry, so one strip can appear several times.
        for (const auto& i : items)
            if (crosses(i.rect, r)) out.push_back({o->path(), i.object->path()});
    }
    return out;
}

} // namespace ws
