// Canvases and anchored rectangles: where each UI object sits, in canvas units and pixels.
#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/ui.h"
#include "platform/ui/lookup.h"

namespace ws {

namespace {

// Goes through Value::toText, so numbers in these warnings look the way a Value prints elsewhere.
std::string num(float v) { return Value(detail::widenFloat(v)).toText(); }

std::string where(const Component* c) { return c->describe(); }

// Falls back to 1280 x 720 when there is no object or it belongs to no world, so callers still get
// a size.
void screenOf(const GameObject* o, float& w, float& h) {
    w = 1280;
    h = 720;
    if (o && o->world()) {
        Cameras& c = o->world()->module<Cameras>();
        w = float(c.screenWidth());
        h = float(c.screenHeight());
    }
}

// Starts at the parent, so a canvas on the object itself does not count; this tells a root canvas
// from a nested one.
bool canvasAbove(const GameObject& o) {
    for (const GameObject* p = o.parent(); p; p = p->parent())
        if (ui::find<Canvas>(*p)) return true;
    return false;
}

} // namespace

// ---- canvas -------------------------------------------------------------------------------

void Canvas::setReferenceResolution(Vec3 r) {
    // Written as !(x > 0) because NaN fails that comparison too; scale() divides by both numbers,
    // so neither may be zero.
    if (!(r.x > 0) || !(r.y > 0) || !r.isFinite()) {
        logWarning("UI: " + where(this) + ": referenceResolution needs a width and height above 0; kept " +
                   num(reference_.x) + " x " + num(reference_.y));
        return;
    }
    reference_ = {r.x, r.y, 0};
}

// Only NaN and infinities are refused; a finite number out of range is clamped, so 1.7 is stored
// as 1.
void Canvas::setMatchWidthOrHeight(float m) {
    if (!std::isfinite(m)) {
        logWarning("UI: " + where(this) + ": matchWidthOrHeight must be a number from 0 to 1; kept " + num(match_));
        return;
    }
    match_ = clampf(m, 0, 1);
}

void Canvas::setScaleFactor(float s) {
    if (!(s > 0) || !std::isfinite(s)) {
        logWarning("UI: " + where(this) + ": scaleFactor must be above 0; kept " + num(scaleFactor_));
        return;
    }
    scaleFactor_ = s;
}

float Canvas::scale() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor_;
    float w, h;
    screenOf(gameObject(), w, h);
    // The smaller ratio fits both ways: a 1280 x 720 reference on a 2560 x 720 screen gives min(2,
    // 1) = 1.
    if (scaleMode == CanvasScaleMode::ScaleToFit) return std::min(w / reference_.x, h / reference_.y);
    // A blend in log space, so a screen twice as wide and half as high keeps the size at 0.5.
    float lw = std::log2(w / reference_.x), lh = std::log2(h / reference_.y);
    // A match of 0 follows the width alone, 1 the height alone. For that 2560 x 720 screen at 0.5,
    // lw is 1 and lh is 0, giving 2^0.5, about 1.41.
    return std::exp2(lw + (lh - lw) * match_);
}

Rect Canvas::canvasRect() const {
    const GameObject* o = gameObject();
    // A nested canvas is laid out like any other rectangle. canvasRectOf calls back here only for
    // a canvas with none above it, which keeps the two from recursing forever.
    if (o && canvasAbove(*o)) return UiRect::canvasRectOf(*o);
    if (renderMode == CanvasRenderMode::WorldSpace) {
        const UiRect* r = o ? ui::find<UiRect>(*o) : nullptr;
        Vec3 s = r ? r->sizeDelta : Vec3{100, 100, 0};
        return {0, 0, s.x, s.y};
    }
    float w, h;
    screenOf(o, w, h);
    float s = scale();
    // Pixels over scale give canvas units: 1920 x 1080 at a scale of 1.5 is 1280 x 720.
    return {0, 0, w / s, h / s};
}

// Climbs to the top without stopping at the first hit, so the outermost canvas wins; null when
// there is none.
Canvas* Canvas::rootOf(const GameObject& o) {
    Canvas* found = nullptr;
    for (const GameObject* p = &o; p; p = p->parent())
        if (Canvas* c = ui::find<Canvas>(*p)) found = c;
    return found;
}

// ---- rectangles ---------------------------------------------------------------------------

Rect UiRect::canvasRectOf(const GameObject& o) {
    if (const Canvas* own = ui::find<Canvas>(o); own && !canvasAbove(o)) return own->canvasRect();
    Rect parent;
    if (const GameObject* p = o.parent()) {
        parent = canvasRectOf(*p);
    } else {
        // Outside any canvas the screen itself is the parent, one unit a pixel.
        float w, h;
        screenOf(&o, w, h);
        parent = {0, 0, w, h};
    }
    const UiRect* r = ui::find<UiRect>(o);
    // An object without a UiRect passes its parent's rectangle on unchanged, so plain grouping
    // objects do not disturb the layout below them.
    if (!r) return parent;
    float ax0 = parent.x + parent.width * r->anchorMin.x, ay0 = parent.y + parent.height * r->anchorMin.y;
    float ax1 = parent.x + parent.width * r->anchorMax.x, ay1 = parent.y + parent.height * r->anchorMax.y;
    // sizeDelta is added to the span between the anchors. With both anchors at one point it is the
    // size itself; with anchors 0 and 1 in a parent 1280 wide, -20 gives 1260.
    float w = ax1 - ax0 + r->sizeDelta.x, h = ay1 - ay0 + r->sizeDelta.y;
    float px = ax0 + (ax1 - ax0) * r->pivot.x + r->anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * r->pivot.y + r->anchoredPosition.y;
    // The pivot point is placed first, then the corner is found back from it: anchors and pivot at
    // 1, position -10 and width 200 in a parent 1280 wide give px = 1270 and x = 1070.
    return {px - w * r->pivot.x, py - h * r->pivot.y, w, h};
}

Rect UiRect::screenRectOf(const GameObject& o) {
    Rect r = canvasRectOf(o);
    const Canvas* root = Canvas::rootOf(o);
    // Only the root's scale applies, since nested canvases are already measured in the root's
    // units.
    float s = root ? root->scale() : 1.0f;
    return {r.x * s, r.y * s, r.width * s, r.height * s};
}

Vec3 UiRect::size() const {
    Rect r = canvasRect();
    return {r.width, r.height, 0};
}

Rect UiRect::canvasRect() const {
    return gameObject() ? canvasRectOf(*gameObject()) : Rect{0, 0, sizeDelta.x, sizeDelta.y};
}

Rect UiRect::screenRect() const { return gameObject() ? screenRectOf(*gameObject()) : canvasRect(); }

Rect UiRect::localRect() const {
    // Puts the origin at the pivot: a 200 x 50 rectangle with its pivot at 0.5, 0.5 starts at
    // -100, -25.
    Vec3 s = size();
    return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

} // namespace ws
