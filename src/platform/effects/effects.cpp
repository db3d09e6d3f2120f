/*
 * Keeps the world's lists of enabled outlines, markers and particle systems, and works out where
 * markers sit on the screen. A component enters its list in onEnable through addTo, which stores
 * its index in slot_, and leaves in onDisable through removeFrom. The lists hold plain pointers
 * and own nothing, so a component has to leave before it is destroyed. animate passes the frame's
 * time to each listed particle system.
 */
#include "platform/effects.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/registry.h"

namespace ws {

// ---- the module ---------------------------------------------------------------------------

Effects::Effects(Engine& world) : world_(world) {
    outlines_.reserve(64);
    markers_.reserve(64);
    systems_.reserve(32);
}

Effects::~Effects() {
    // Components may outlive this module. A slot left set would make addTo take them for listed
    // and skip them in a later one.
    for (Outline* o : outlines_) o->slot_ = SIZE_MAX;
    for (NavMarker* m : markers_) m->slot_ = SIZE_MAX;
    for (ParticleSystem* p : systems_) p->slot_ = SIZE_MAX;
}

const NavSystem* Effects::navSystem() const { return world_.findObjectOfType<NavSystem>(); }

void Effects::animate(double dt) {
    // A negative, NaN or infinite dt becomes 0, on which ParticleSystem::step returns at once.
    const float step = std::isfinite(dt) && dt > 0 ? float(dt) : 0;
    // Particle steps call no game code, so the list cannot change under the loop.
    for (ParticleSystem* p : systems_) p->step(step);
}

// ---- Outline ------------------------------------------------------------------------------

float Outline::drawWidth() const { return std::isfinite(width) && width > 0 ? width : 0; }

void Outline::onEnable() {
    // Only warns: the field keeps its value and drawWidth turns it into 0. A width of exactly 0
    // passes without a warning.
    if (!(std::isfinite(width) && width >= 0))
        logWarning("EFFECTS: Outline on '" + gameObject()->path() + "': width " + std::to_string(width) +
                   " is not a width in pixels; it draws nothing");
    if (Engine* w = gameObject()->world()) Effects::addTo(w->module<Effects>().outlines_, this);
}

void Outline::onDisable() {
    if (Engine* w = gameObject()->world())
        if (auto* e = w->findModule<Effects>()) Effects::removeFrom(e->outlines_, this);
}

void Outline::bind(Registry& r) {
    r.type<Outline>("Outline").field("color", &Outline::color).field("width", &Outline::width);
}

// ---- navigation ---------------------------------------------------------------------------

float NavSystem::border() const {
    if (!std::isfinite(offscreenBorder)) return 0.08f;
    return clampf(offscreenBorder, 0, 1);
}

void NavSystem::bind(Registry& r) { r.type<NavSystem>("NavSystem").field("offscreenBorder", &NavSystem::offscreenBorder); }

Vec3 NavMarker::markedPoint() const { return gameObject()->position() + offset; }

void NavMarker::onEnable() {
    if (Engine* w = gameObject()->world()) Effects::addTo(w->module<Effects>().markers_, this);
}

void NavMarker::onDisable() {
    if (Engine* w = gameObject()->world())
        if (auto* e = w->findModule<Effects>()) Effects::removeFrom(e->markers_, this);
}

void NavMarker::bind(Registry& r) {
    r.type<NavMarker>("NavMarker")
        .field("icon", &NavMarker::icon)
        .field("offset", &NavMarker::offset)
        .field("showOffscreen", &NavMarker::showOffscreen)
        .field("color", &NavMarker::color);
}

MarkerPlacement placeMarker(float x, float y, bool behind, float border) {
    MarkerPlacement m;
    if (!std::isfinite(x) || !std::isfinite(y)) return m; // nothing sensible to point at: the centre
    border = std::isfinite(border) ? clampf(border, 0, 1) : 0.08f;
    // Moves the origin to the screen centre with the edges at -1 and 1: x = 0.75 gives cx = 0.5.
    float cx = (x - 0.5f) * 2, cy = (y - 0.5f) * 2;
    if (behind) {
        // A point behind the camera projects mirrored through the centre.
        cx = -cx;
        cy = -cy;
        // Without a direction the division by the larger coordinate below would be by zero.
        if (std::fabs(cx) < 1e-6f && std::fabs(cy) < 1e-6f) cy = -1; // straight behind: at the bottom
    } else if (std::fabs(cx) <= 1 && std::fabs(cy) <= 1) {
        m.x = x;
        m.y = y;
        return m;
    }
    const float reach = 1 - border;
    // Scales the larger coordinate to the inset border and keeps the direction. For (2, 0.5) with
    // border 0.08, cx is 3 and cy 0, so the marker lands at x = 0.96, y = 0.5. A point behind the
    // camera comes here even when its projection is inside the screen: (0.75, 0.5) is held at x =
    // 0.04 with angle 180.
    const float s = reach / std::max(std::fabs(cx), std::fabs(cy));
    m.onScreen = false;
    m.x = 0.5f + cx * s * 0.5f;
    m.y = 0.5f + cy * s * 0.5f;
    m.angle = std::atan2(cy, cx) * kRad2Deg;
    if (m.angle <= -180) m.angle += 360; // -0 from the mirror would read as -180
    return m;
}

void registerEffectsTypes(Registry& r) {
    Outline::bind(r);
    NavSystem::bind(r);
    NavMarker::bind(r);
    ParticleSystem::bind(r);
    ScoreKeeper::bind(r);
}

} // namespace ws
