// The world's UI events: selection, the field being edited, pointer hits, and the pointer's
// presses on controls and on the on-screen touch controls.
#include <algorithm>

#include "platform/input.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "platform/ui/lookup.h"

namespace ws {

namespace {

// Turns pointer input into selection, focus, clicks, slider drags and touch-control input for one
// world. Each frameBegin grants a waiting focus request, updates hover, hands press, hold and
// release to their methods, and ends with padNavigate. A press takes the topmost object under the
// pointer and climbs its parents to the nearest control, which is remembered until the release.
// setSelected and unfocus change their field before calling out, because the controls and
// listeners they call may come back in here.
template <class T> T* nearestAbove(GameObject* o) {
    for (GameObject* p = o; p; p = p->parent())
        if (T* t = ui::find<T>(*p)) return t;
    return nullptr;
}

} // namespace

UiEvents::UiEvents(Engine& world) : world_(world), input_(world.module<Input>()) {
    // Input was made first, so its frame start (this frame's edges) runs before ours.
}

// ---- selection and focus ------------------------------------------------------------------

void UiEvents::setSelected(Selectable* s) {
    Selectable* old = selected_.get();
    if (old == s) return;
    // Set before the callbacks, so the old control already reads as not selected during onEndEdit
    // and onDeselect.
    selected_ = s;
    if (old) {
        if (auto* f = dynamic_cast<InputField*>(old)) {
            // unfocus with endEdit true keeps a waiting request, so the old field's request is
            // dropped here.
            if (pendingFocus_ == f) pendingFocus_ = nullptr;
            unfocus(f, true);
        }
        old->onDeselect();
    }
    if (s) s->onSelect();
}

// Takes effect at the next frameBegin, and only if the field is then still selected and
// interactable.
void UiEvents::focusLater(InputField* f) {
    if (focused_ == f) return;
    pendingFocus_ = f;
}

void UiEvents::focusNow(InputField* f) {
    if (pendingFocus_ == f) pendingFocus_ = nullptr;
    InputField* old = focused_.get();
    if (old == f) return;
    // The old field ends its edit, with onEndEdit, before the new one takes over.
    if (old) unfocus(old, true);
    focused_ = f;
}

void UiEvents::unfocus(InputField* f, bool endEdit) {
    if (pendingFocus_ == f && !endEdit) pendingFocus_ = nullptr;
    // The null test matters when nothing is focused: a null f would equal focused_ and reach
    // sendEndEdit.
    if (focused_ != f || !f) return;
    // Cleared before the call, so a listener that deactivates the field does not end the same edit
    // twice.
    focused_ = nullptr;
    if (endEdit) f->sendEndEdit();
}

// ---- pointer hits -------------------------------------------------------------------------

void UiEvents::raycastAll(Vec3 p, std::vector<GameObject*>& out) const {
    out.clear();
    // Every object that can take the pointer, once (an image and a button often share one).
    std::vector<GameObject*>& candidates = hitCandidates_;
    // Both lists are members whose storage is reused between hit tests.
    std::vector<Component*>& found = hitFound_;
    candidates.clear();
    world_.findAllOfType(ui::registered<Graphic>(), found);
    for (Component* c : found)
        if (static_cast<Graphic*>(c)->raycastTarget && !c->gameObject()->destroyPending())
            candidates.push_back(c->gameObject());
    world_.findAllOfType(ui::registered<Selectable>(), found);
    for (Component* c : found)
        if (!c->gameObject()->destroyPending()) candidates.push_back(c->gameObject());
    // Sorting by address only brings duplicates together for unique; the drawing order is worked
    // out below.
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());

    hits_.clear();
    orderKeys_.clear();
    for (GameObject* o : candidates) {
        // Hit only through screen canvases that are switched on.
        Canvas* canvas = Canvas::rootOf(*o);
        // An object for which rootOf gives null passes this test and gets sort order 0.
        if (canvas && (!canvas->isActiveAndEnabled() || canvas->renderMode == CanvasRenderMode::WorldSpace)) continue;
        bool blocked = false;
        // A disabled canvas anywhere between the object and its root hides it as well.
        for (GameObject* q = o; q && !blocked; q = q->parent())
            if (Canvas* inner = ui::find<Canvas>(*q); inner && !inner->enabled()) blocked = true;
        if (blocked || !UiRect::screenRectOf(*o).contains(p)) continue;
        size_t first = orderKeys_.size();
        // Collects sibling indices from the object up to its root, then reverses them: 1, 2, 0
        // becomes the path 0, 2, 1. All paths share one array, and each hit keeps its start and
        // length.
        for (const GameObject* q = o; q; q = q->parent()) orderKeys_.push_back(q->siblingIndex());
        std::reverse(orderKeys_.begin() + std::ptrdiff_t(first), orderKeys_.end());
        hits_.push_back({o, canvas ? canvas->sortOrder : 0, first, orderKeys_.size() - first});
    }
    // Topmost first: higher sort order, then later in the hierarchy (drawn later).
    const size_t* keys = orderKeys_.data();
    std::sort(hits_.begin(), hits_.end(), [keys](const Hit& a, const Hit& b) {
        if (a.sortOrder != b.sortOrder) return a.sortOrder > b.sortOrder;
        // b is compared with a, so the later path sorts first: 0, 2 comes before 0, 1, and a child
        // at 0, 2, 1 before its parent at 0, 2.
        return std::lexicographical_compare(keys + b.keyFirst, keys + b.keyFirst + b.keyLen, keys + a.keyFirst,
                                            keys + a.keyFirst + a.keyLen);
    });
    for (const Hit& h : hits_) out.push_back(h.object);
}

GameObject* UiEvents::raycast(Vec3 p) const {
    raycastAll(p, hitScratch_);
    return hitScratch_.empty() ? nullptr : hitScratch_.front();
}

// Only the topmost hit counts. If neither it nor a parent is a Selectable the answer is null, even
// with a button lying beneath.
Selectable* UiEvents::controlAt(Vec3 p) const {
    GameObject* hit = raycast(p);
    return hit ? nearestAbove<Selectable>(hit) : nullptr;
}

// ---- the pointer --------------------------------------------------------------------------

void UiEvents::frameBegin() {
    if (InputField* f = pendingFocus_.get()) {
        pendingFocus_ = nullptr;
        // The selection may have moved since the request; a request that no longer holds is
        // dropped, not kept for later.
        if (selected_ == f && f->isInteractable()) focusNow(f);
    }
    Vec3 p = input_.mousePosition();
    // Hover follows the pointer; tested only when it moved or a press changed things.
    if (!pointerSeen_ || p.x != lastPointer_.x || p.y != lastPointer_.y || input_.getMouseButtonDown(0) ||
        input_.getMouseButtonUp(0)) {
        pointerSeen_ = true;
        lastPointer_ = p;
        hovered_ = controlAt(p);
    }
    if (input_.getMouseButtonDown(0)) {
        padFocusShown_ = false;
        pointerDown(p);
    } else if (input_.getMouseButton(0))
        pointerHeld(p, input_.mouseDelta());
    if (input_.getMouseButtonUp(0)) pointerUp(p);
    // heldButton_ keeps the name apart from the object, so the button can still be released after
    // its object is gone.
    if (heldTouch_.get() == nullptr && !heldButton_.empty())
        releaseTouch(); // its object went away
    else if (TouchButton* t = heldTouch_.get(); t && !t->isActiveAndEnabled())
        releaseTouch();
    padNavigate();
}

void UiEvents::pointerDown(Vec3 p) {
    pressed_ = nullptr;
    dragSlider_ = nullptr;
    dragPad_ = nullptr;
    GameObject* hit = raycast(p);
    if (hit) {
        if (TouchButton* t = nearestAbove<TouchButton>(hit); t && t->isActiveAndEnabled()) {
            releaseTouch();
            // Remembered as held only if the input accepted the name, so a refused one is not
            // released later.
            if (input_.setButton(t->buttonName, true)) {
                heldTouch_ = t;
                heldButton_ = t->buttonName;
            }
        }
        if (TouchPad* pad = nearestAbove<TouchPad>(hit); pad && pad->isActiveAndEnabled()) dragPad_ = pad;
    }
    Selectable* s = hit ? nearestAbove<Selectable>(hit) : nullptr;
    if (!s || !s->isInteractable()) {
        // A press on a touch button or pad keeps the selection, so moving or firing does not end a
        // text edit.
        if (!heldTouch_ && !dragPad_) setSelected(nullptr); // a tap beside every control
        return;
    }
    pressed_ = s;
    setSelected(s);
    if (auto* slider = dynamic_cast<Slider*>(s)) {
        dragSlider_ = slider;
        // The slider jumps to the pointer on the press itself, with no movement passed on.
        pointerHeld(p, {});
    }
}

void UiEvents::pointerHeld(Vec3 p, Vec3 delta) {
    if (Slider* s = dragSlider_.get(); s && s->isInteractable()) {
        Rect r = s->gameObject() ? UiRect::screenRectOf(*s->gameObject()) : Rect{};
        bool vertical = s->direction == SliderDirection::BottomToTop || s->direction == SliderDirection::TopToBottom;
        bool reversed = s->direction == SliderDirection::RightToLeft || s->direction == SliderDirection::TopToBottom;
        float span = vertical ? r.height : r.width;
        if (span > 0) {
            // With a rectangle starting at 100 and 200 wide, a pointer at 150 gives 0.25, or 0.75
            // when reversed. Beyond the ends, setNormalizedValue clamps.
            float f = vertical ? (p.y - r.y) / span : (p.x - r.x) / span;
            s->setNormalizedValue(reversed ? 1 - f : f);
        }
    }
    if (TouchPad* pad = dragPad_.get(); pad && pad->isActiveAndEnabled()) {
        // The axes get the movement of this frame, not the distance from the press, so a finger at
        // rest gives 0.
        input_.setAxis(pad->horizontalAxis, delta.x * pad->sensitivity);
        input_.setAxis(pad->verticalAxis, delta.y * pad->sensitivity);
    }
}

void UiEvents::pointerUp(Vec3 p) {
    // A click needs the release over the same control as the press; sliding off before letting go
    // cancels it.
    if (auto* b = dynamic_cast<Button*>(pressed_.get()); b && b->isInteractable() && controlAt(p) == b)
        b->invokeOnClick();
    if (TouchPad* pad = dragPad_.get()) {
        // pointerHeld stops writing the axes once dragPad_ is cleared, so they are set to 0 first.
        input_.setAxis(pad->horizontalAxis, 0);
        input_.setAxis(pad->verticalAxis, 0);
    }
    releaseTouch();
    pressed_ = nullptr;
    dragSlider_ = nullptr;
    dragPad_ = nullptr;
}

void UiEvents::releaseTouch() {
    if (!heldButton_.empty()) input_.setButton(heldButton_, false);
    heldButton_.clear();
    heldTouch_ = nullptr;
}

void UiEvents::sceneUnloading() {
    // A finger on the old scene's fire button must not keep firing in the new one.
    releaseTouch();
    if (TouchPad* pad = dragPad_.get()) {
        input_.setAxis(pad->horizontalAxis, 0);
        input_.setAxis(pad->verticalAxis, 0);
    }
    // Cleared directly and not through setSelected or unfocus, so the old scene's controls get no
    // onDeselect or onEndEdit.
    selected_ = nullptr;
    focused_ = nullptr;
    pendingFocus_ = nullptr;
    pressed_ = nullptr;
    dragSlider_ = nullptr;
    dragPad_ = nullptr;
    hovered_ = nullptr;
    // Makes the next frameBegin test hover again even if the pointer has not moved.
    pointerSeen_ = false;
}

} // namespace ws
