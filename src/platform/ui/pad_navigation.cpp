// The game controller in menus: the D-pad (and the left stick, while no look pad wants it)
// moves the focus to the nearest reachable control that way, A presses it, and Left and
// Right move a focused slider.
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/render/text_layout.h"
#include "platform/ui.h"
#include "platform/ui/lookup.h"

namespace ws {

namespace {

// The stick must go this far over to count as a push, and come back inside half of it to
// push again, so a stick resting near the edge does not repeat.
constexpr float kStickPush = 0.6f;
// A slider moves a twentieth of its range per push.
constexpr float kSliderStep = 0.05f;

int stickDirection(float v, int before) {
    if (v >= kStickPush) return 1;
    if (v <= -kStickPush) return -1;
    return std::fabs(v) < kStickPush * 0.5f ? 0 : before;
}

// Whether a look pad is on screen: the sticks then turn the view instead.
bool lookPadShown(Engine& world) {
    std::vector<Component*> found;
    world.findAllOfType(registeredTypeOf(typeid(TouchPad)), found);
    for (Component* c : found)
        if (static_cast<TouchPad*>(c)->isActiveAndEnabled()) return true;
    return false;
}

} // namespace

Selectable* UiEvents::padFocus() const {
    Selectable* s = selected_.get();
    return padFocusShown_ && s && s->isInteractable() ? s : nullptr;
}

std::string UiEvents::padFocusPath() const {
    Selectable* s = padFocus();
    return s ? s->gameObject()->path() : std::string();
}

void UiEvents::padMove(int dx, int dy) {
    const auto& items = render::findScreenItems(world_, render::layoutFont(world_));
    // From the selected control, whether the pad or the game selected it.
    Selectable* from = selected_.get();
    if (from && !from->isInteractable()) from = nullptr;
    Rect a{};
    if (from) a = UiRect::screenRectOf(*from->gameObject());
    Selectable* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (const render::ScreenItem& it : items) {
        if (!it.control) continue;
        auto* s = const_cast<GameObject*>(it.object)->getComponent<Selectable>();
        if (!s || s == from || !s->isInteractable()) continue;
        const Rect& b = it.rect;
        Vec3 p = b.center();
        // Reading order breaks ties: the upper, then the left one.
        const float order = (p.x - p.y * 4) * 1e-4f;
        float score;
        if (!from) {
            score = order; // no focus yet: the first push lands on the top-left control
        } else {
            Vec3 c = a.center();
            if ((p.x - c.x) * float(dx) + (p.y - c.y) * float(dy) <= 1) continue; // not that way
            // Gaps between the rectangles: along the push, and across it (0 when they overlap
            // across it, so the control straight below wins over a nearer one off to the side).
            float along, across;
            if (dx != 0) {
                along = dx > 0 ? b.x - a.xMax() : a.x - b.xMax();
                across = std::max({0.0f, b.y - a.yMax(), a.y - b.yMax()});
            } else {
                along = dy > 0 ? b.y - a.yMax() : a.y - b.yMax();
                across = std::max({0.0f, b.x - a.xMax(), a.x - b.xMax()});
            }
            score = std::max(along, 0.0f) + across * 10 + std::fabs(dx != 0 ? p.y - c.y : p.x - c.x) * 0.01f + order;
            // More beside than that way (a row above, for a push to the left): only when
            // nothing lies that way at all.
            if (across > std::max(along, 0.0f)) score += 1e6f;
        }
        if (score < bestScore) {
            bestScore = score;
            best = s;
        }
    }
    if (best) {
        setSelected(best);
        padFocusShown_ = true;
    } else if (from) {
        padFocusShown_ = true; // an edge: stay where it is
    }
}

void UiEvents::padNavigate() {
    const bool stickFree = world_.time().paused() || !lookPadShown(world_);
    int sx = stickFree ? stickDirection(input_.padAxis(PadAxis::LeftX), stickX_) : 0;
    int sy = stickFree ? stickDirection(input_.padAxis(PadAxis::LeftY), stickY_) : 0;
    int dx = 0, dy = 0;
    if (input_.padButtonDown(PadButton::DPadLeft) || (sx == -1 && stickX_ != -1)) dx = -1;
    if (input_.padButtonDown(PadButton::DPadRight) || (sx == 1 && stickX_ != 1)) dx = 1;
    if (input_.padButtonDown(PadButton::DPadUp) || (sy == 1 && stickY_ != 1)) dy = 1;
    if (input_.padButtonDown(PadButton::DPadDown) || (sy == -1 && stickY_ != -1)) dy = -1;
    stickX_ = sx;
    stickY_ = sy;
    if (dy != 0) dx = 0; // one way at a time; up and down win

    Selectable* focus = selected_.get();
    if (focus && !focus->isInteractable()) focus = nullptr;
    if (dx != 0 || dy != 0) {
        if (auto* slider = dynamic_cast<Slider*>(focus); slider && dx != 0) {
            slider->setNormalizedValue(slider->normalizedValue() + kSliderStep * float(dx));
            padFocusShown_ = true;
        } else
            padMove(dx, dy);
    }
    if (input_.padButtonDown(PadButton::A)) {
        if (auto* b = dynamic_cast<Button*>(focus))
            b->press();
        else if (!focus)
            padMove(0, 0);
    }
}

} // namespace ws
