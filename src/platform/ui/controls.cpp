// The controls: selection, buttons, sliders and input fields.
#include <cmath>

#include "platform/log.h"
#include "platform/ui.h"
#include "platform/utf8.h"

namespace ws {

namespace {

// Holds the behaviour behind controls: their state and tint, button clicks, slider values and text
// editing. Selection, hover, press and focus live in the world's UiEvents, so controls ask it
// instead of keeping flags of their own. New slider values pass through apply and new text through
// store; both skip visuals and listeners while the control has no world, and onEnable then applies
// limits that may have arrived after the value. Listeners run last, once the new value is stored
// and shown, because they may change the control again or move the focus.
std::string num(float v) { return Value(detail::widenFloat(v)).toText(); }

std::string where(const Component* c) { return c->describe(); }

// Null when the component has no object or its object has no world, so callers test the result
// before they reach for UiEvents.
Engine* worldOf(const Component* c) {
    const GameObject* o = c->gameObject();
    return o ? o->world() : nullptr;
}

} // namespace

// ---- selection ----------------------------------------------------------------------------

void Selectable::awake() {
    // Pointer presses reach controls through the world's UI events.
    if (Engine* w = worldOf(this)) w->module<UiEvents>();
}

void Selectable::select() {
    if (Engine* w = worldOf(this)) w->module<UiEvents>().setSelected(this);
}

// findModule may return null, which counts as nothing being selected.
bool Selectable::isSelected() const {
    Engine* w = worldOf(this);
    UiEvents* ui = w ? w->findModule<UiEvents>() : nullptr;
    return ui && ui->selected() == this;
}

const std::vector<std::string>& enumNames(SelectionState) {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<std::string> names{"Normal", "Highlighted", "Pressed", "Selected", "Disabled"};
    return names;
}

void ColorBlock::describe(RecordBuilder<ColorBlock>& b) {
    b.field("normalColor", &ColorBlock::normalColor)
        .field("highlightedColor", &ColorBlock::highlightedColor)
        .field("pressedColor", &ColorBlock::pressedColor)
        .field("selectedColor", &ColorBlock::selectedColor)
        .field("disabledColor", &ColorBlock::disabledColor)
        .field("colorMultiplier", &ColorBlock::colorMultiplier);
}

// The order of the tests is the priority. A control held down is usually pressed, hovered and
// selected at once and must report Pressed; it keeps doing so when the pointer slides off, until
// the release clears pressed().
SelectionState Selectable::currentState() const {
    if (!isInteractable()) return SelectionState::Disabled;
    Engine* w = worldOf(this);
    UiEvents* ui = w ? w->findModule<UiEvents>() : nullptr;
    if (!ui) return SelectionState::Normal;
    if (ui->pressed() == this) return SelectionState::Pressed;
    if (ui->hovered() == this) return SelectionState::Highlighted;
    if (ui->selected() == this) return SelectionState::Selected;
    return SelectionState::Normal;
}

Color Selectable::stateColor() const {
    Color c;
    switch (currentState()) {
    case SelectionState::Normal: c = colors.normalColor; break;
    case SelectionState::Highlighted: c = colors.highlightedColor; break;
    case SelectionState::Pressed: c = colors.pressedColor; break;
    case SelectionState::Selected: c = colors.selectedColor; break;
    case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    // A bad multiplier from a scene file must not blank the control.
    float k = std::isfinite(colors.colorMultiplier) && colors.colorMultiplier > 0 ? colors.colorMultiplier : 1;
    // The multiplier scales red, green and blue but not alpha. With a multiplier of 2, a channel
    // of 0.8 becomes 1.6 and is clamped to 1; a channel that is not finite becomes 1.
    auto ch = [k](float v) { return std::isfinite(v) ? clampf(v * k, 0, 1) : 1.0f; };
    return {ch(c.r), ch(c.g), ch(c.b), std::isfinite(c.a) ? clampf(c.a, 0, 1) : 1.0f};
}

// ---- button -------------------------------------------------------------------------------

bool Button::press() {
    // Refused before select(), so a disabled button neither takes the selection nor runs its
    // listeners.
    if (!isInteractable()) return false;
    select();
    invokeOnClick();
    return true;
}

// Does not test isInteractable() itself; press() and UiEvents::pointerUp do so before calling.
void Button::invokeOnClick() {
    if (Engine* w = worldOf(this)) invokeUiCalls(*w, onClick, nullptr, this, "onClick");
}

// ---- slider -------------------------------------------------------------------------------

bool Slider::live() const { return worldOf(this) != nullptr; }

// Accepts the bounds in either order, so a minimum above the maximum still gives a usable range.
float Slider::constrain(float v) const {
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = clampf(v, lo, hi);
    if (whole_) v = std::round(v); // halves away from zero, as the game's numbers round
    // Rounding can step past a fractional bound: with a maximum of 2.6, the value 2.6 rounds to 3
    // and is brought back to 2.6. The bounds win over whole numbers.
    return clampf(v, lo, hi);
}

// Constrained on reading too, because value_ may hold a raw number until the slider has a world.
float Slider::value() const { return constrain(value_); }

// The caller passes the value from before its change, since a setter that has already moved a
// bound can no longer get it from value().
void Slider::apply(float v, bool notify, float before) {
    // Tested ahead of the world check, so a scene being read cannot store NaN through here either.
    if (std::isnan(v)) {
        logWarning("UI: " + where(this) + ": value must be a number; kept " + num(value()));
        return;
    }
    if (!live()) {
        value_ = v; // a scene being read: the bounds may not have arrived yet
        return;
    }
    value_ = constrain(v);
    updateVisuals();
    // Compared after constraining: in a range of 0 to 1, setting 7 while the value is 1 changes
    // nothing and calls nobody.
    if (notify && value_ != before) {
        Value ev{detail::widenFloat(value_)};
        invokeUiCalls(*worldOf(this), onValueChanged, &ev, this, "onValueChanged");
    }
}

void Slider::setValue(float v) { apply(v, true, value()); }
void Slider::setValueWithoutNotify(float v) { apply(v, false, value()); }

// Stricter than apply, which refuses only NaN: an infinite value can be clamped to a bound, but an
// infinite bound would leave normalizedValue dividing by infinity.
static bool boundOk(const Component* c, const char* field, float v) {
    if (std::isfinite(v)) return true;
    logWarning("UI: " + where(c) + ": " + field + " must be a finite number; kept the old one");
    return false;
}

void Slider::setMinValue(float v) {
    if (!boundOk(this, "minValue", v)) return;
    float before = value();
    min_ = v;
    // Without a world only the bound is stored. Applying here would cut a value of 50 to the old
    // maximum before a maxValue of 100 had been read.
    if (live()) apply(before, true, before);
}

void Slider::setMaxValue(float v) {
    if (!boundOk(this, "maxValue", v)) return;
    // Must be read before max_ changes. With the value at 8, lowering the maximum from 10 to 5
    // applies 8, gets 5, and listeners hear 5 because it differs from 8.
    float before = value();
    max_ = v;
    if (live()) apply(before, true, before);
}

void Slider::setWholeNumbers(bool on) {
    float before = value();
    whole_ = on;
    if (live()) apply(before, true, before);
}

float Slider::normalizedValue() const {
    // Equal bounds would divide by zero. Swapped bounds work: from 10 to 0 with value 4, -6 / -10
    // gives 0.6.
    if (min_ == max_) return 0;
    return (value() - min_) / (max_ - min_);
}

void Slider::setNormalizedValue(float f) {
    if (std::isnan(f)) {
        logWarning("UI: " + where(this) + ": normalizedValue must be a number; kept " + num(normalizedValue()));
        return;
    }
    // From 10 to 20, a fraction of 0.25 gives 12.5, which setValue rounds to 13 when whole numbers
    // are on. Dragging the slider arrives here as well.
    setValue(min_ + (max_ - min_) * clampf(f, 0, 1));
}

void Slider::onEnable() {
    // Written directly and not through apply, so listeners are not told of this correction.
    value_ = constrain(value_);
    updateVisuals();
}

void Slider::updateVisuals() {
    float f = normalizedValue();
    bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
    bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    int axis = vertical ? 1 : 0;
    // Returns a reference to x or y, so the same assignments below serve both orientations and the
    // other axis keeps its anchors.
    auto part = [axis](Vec3& v) -> float& { return axis ? v.y : v.x; };
    if (UiRect* fill = fillRect.get()) {
        // The fill spans from the start edge to the value.
        part(fill->anchorMin) = reversed ? 1 - f : 0;
        // At 0.25 the fill runs from 0 to 0.25, or from 0.75 to 1 when reversed.
        part(fill->anchorMax) = reversed ? 1 : f;
    }
    if (UiRect* handle = handleRect.get()) {
        // Both anchors get the same number, so the handle is pinned to a point on this axis and is
        // not stretched.
        float at = reversed ? 1 - f : f;
        part(handle->anchorMin) = at;
        part(handle->anchorMax) = at;
    }
}

// ---- input field --------------------------------------------------------------------------

namespace {

// The character limit counts UTF-16 units, so a code point from 0x10000 up, such as an emoji at
// U+1F600, uses two.
int utf16Units(char32_t cp) { return cp >= 0x10000 ? 2 : 1; }

bool isAsciiLetter(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char32_t c) { return c >= '0' && c <= '9'; }

// Whether typing `c` after `sofar` fits the content type.
bool accepts(ContentType type, const std::string& sofar, char32_t c) {
    switch (type) {
    case ContentType::IntegerNumber:
    case ContentType::Pin:
        return isDigit(c) || (c == '-' && sofar.empty());
    case ContentType::DecimalNumber:
        // A sign fits only at the start and a point only once: typing 1.2.3 gives 1.23.
        return isDigit(c) || (c == '-' && sofar.empty()) || (c == '.' && sofar.find('.') == std::string::npos);
    case ContentType::Alphanumeric:
        return isAsciiLetter(c) || isDigit(c);
    case ContentType::Name:
        // A space may neither come first nor follow another space.
        if (c == ' ') return !sofar.empty() && sofar.back() != ' ';
        return isAsciiLetter(c) || c >= 0x80 || c == '\'' || c == '-';
    case ContentType::EmailAddress: {
        if (isAsciiLetter(c) || isDigit(c)) return true;
        if (c == '@') return sofar.find('@') == std::string::npos;
        if (c == '.') return !sofar.empty() && sofar.back() != '.';
        static const std::string_view kSpecial = "!#$%&'*+-/=?^_`{|}~";
        // The range test must come before the cast: U+0121 cut down to a char would pass as '!'.
        return c < 0x80 && kSpecial.find(char(c)) != std::string_view::npos;
    }
    default:
        return true;
    }
}

} // namespace

void InputField::setCharacterLimit(int n) {
    if (n < 0) {
        logWarning("UI: " + where(this) + ": characterLimit must be 0 (no limit) or more, got " + std::to_string(n) +
                   "; kept " + std::to_string(limit_));
        return;
    }
    limit_ = n;
    // Trims the present text to the new limit and notifies if that changed it; a raised limit
    // leaves the text alone.
    if (n > 0) store(text_, true);
}

void InputField::store(std::string_view t, bool notify) {
    // Built apart from text_, because backspace and setCharacterLimit pass in a view of text_
    // itself.
    std::string cut;
    if (limit_ > 0) {
        // Cut at a whole character, never inside one.
        int units = 0;
        size_t i = 0;
        while (i < t.size()) {
            char32_t cp;
            size_t len;
            bool ok = decodeUtf8(t, i, cp, len);
            int u = ok ? utf16Units(cp) : 1;
            // Stops at the first character that does not fit. With a limit of 3, "ab" followed by
            // a two-unit emoji keeps "ab", and whatever comes after is cut too.
            if (units + u > limit_) break;
            units += u;
            // len is used after a failed decode as well, so decodeUtf8 must set it to at least 1
            // or this loop would not end.
            i += len;
        }
        cut.assign(t.substr(0, i));
    } else {
        cut.assign(t);
    }
    // Unchanged text ends here, before the visuals and the listeners.
    if (cut == text_) return;
    text_ = std::move(cut);
    Engine* w = worldOf(this);
    if (!w) return; // a scene being read
    refreshShown();
    if (notify) {
        Value ev(text_);
        invokeUiCalls(*w, onValueChanged, &ev, this, "onValueChanged");
    }
}

void InputField::setText(std::string_view t) { store(t, true); }
void InputField::setTextWithoutNotify(std::string_view t) { store(t, false); }

// Masks with one star per decoded character, not per byte, so a two-byte letter shows as one star.
std::string InputField::displayText() const {
    if (contentType != ContentType::Password && contentType != ContentType::Pin) return text_;
    size_t n = 0;
    for (size_t i = 0; i < text_.size();) {
        char32_t cp;
        size_t len;
        decodeUtf8(text_, i, cp, len);
        i += len;
        ++n;
    }
    return std::string(n, '*');
}

void InputField::refreshShown() {
    if (Text* t = textComponent.get()) t->text = displayText();
    // The placeholder is active exactly while the text is empty; setActive is called only when
    // that has to change.
    if (GameObject* p = placeholder.get(); p && p->activeSelf() != text_.empty()) p->setActive(text_.empty());
}

bool InputField::isFocused() const {
    Engine* w = worldOf(this);
    UiEvents* ui = w ? w->findModule<UiEvents>() : nullptr;
    return ui && ui->focused() == this;
}

void InputField::activate() {
    Engine* w = worldOf(this);
    if (!w) return;
    if (!isInteractable()) {
        logWarning("UI: " + where(this) + ": cannot be edited while it is not interactable or not active");
        return;
    }
    UiEvents& ui = w->module<UiEvents>();
    ui.setSelected(this);
    // Needed even though onSelect asks for focus too: setSelected returns early when this field is
    // already selected.
    ui.focusLater(this);
}

void InputField::onSelect() {
    if (isInteractable())
        if (Engine* w = worldOf(this)) w->module<UiEvents>().focusLater(this);
}

// Ends editing and sends onEndEdit, but leaves the field selected.
void InputField::deactivate() {
    if (Engine* w = worldOf(this))
        if (UiEvents* ui = w->findModule<UiEvents>()) ui->unfocus(this, true);
}

void InputField::sendEndEdit() {
    if (Engine* w = worldOf(this)) {
        Value ev(text_);
        invokeUiCalls(*w, onEndEdit, &ev, this, "onEndEdit");
    }
}

// Appends to text the typed characters that fit. Each is judged against the text built so far,
// including those just accepted. dropped is only added to, so callers start it at 0.
std::string InputField::filtered(std::string text, std::string_view typed, size_t& dropped) const {
    int units = 0;
    for (size_t i = 0; i < text.size();) {
        char32_t cp;
        size_t len;
        units += decodeUtf8(text, i, cp, len) ? utf16Units(cp) : 1;
        i += len;
    }
    for (size_t i = 0; i < typed.size();) {
        char32_t cp;
        size_t len;
        bool ok = decodeUtf8(typed, i, cp, len);
        std::string_view bytes = typed.substr(i, len);
        i += len;
        if (!ok) {
            ++dropped;
            continue;
        }
        bool lineBreak = cp == '\n' || cp == '\r' || cp == '\t';
        if (lineBreak && lineType == LineType::SingleLine) {
            ++dropped;
            continue;
        }
        // Line breaks and tabs that got past the single-line test skip the content type, so a
        // multi-line field takes them whatever its type.
        if (!lineBreak && !accepts(contentType, text, cp)) {
            ++dropped;
            continue;
        }
        // Skips instead of stopping, unlike store. With a limit of 3 and "ab" present, a two-unit
        // emoji is dropped but a following "c" still fits.
        if (limit_ > 0 && units + utf16Units(cp) > limit_) {
            ++dropped;
            continue;
        }
        units += utf16Units(cp);
        text.append(bytes);
    }
    return text;
}

bool InputField::insert(std::string_view typed) {
    if (!isFocused() || readOnly) return false;
    size_t dropped = 0;
    store(filtered(text_, typed, dropped), true);
    // False means something was left out; the characters that did fit are stored all the same.
    return dropped == 0;
}

void InputField::backspace() {
    if (!isFocused() || readOnly || text_.empty()) return;
    // For "a" followed by a two-byte letter, this starts on the last byte, steps back one to the
    // lead byte, and "a" remains.
    size_t i = text_.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text_[i]) & 0xC0) == 0x80) --i; // back to a character's first byte
    store(std::string_view(text_).substr(0, i), true);
}

// Does a whole edit in one call: select, focus, replace the text, end the edit. why is set only
// when it returns false; characters left out are logged and still count as success.
bool InputField::typeText(std::string_view typed, std::string& why) {
    Engine* w = worldOf(this);
    if (!w || !isActiveAndEnabled()) {
        why = "is not active";
        return false;
    }
    if (!interactable) {
        why = "is not interactable";
        return false;
    }
    if (readOnly) {
        why = "is read-only";
        return false;
    }
    UiEvents& ui = w->module<UiEvents>();
    ui.setSelected(this);
    // Focus is taken at once because the edit finishes within this call. It also clears the
    // delayed request that onSelect may just have made.
    ui.focusNow(this);
    size_t dropped = 0;
    std::string result = filtered(std::string(), typed, dropped);
    if (dropped > 0)
        logInfo("UI: " + where(this) + ": typing left out " + std::to_string(dropped) +
                " character(s) the field does not take");
    store(result, true);
    if (ui.focused() == this) ui.unfocus(this, true); // an onValueChanged call may have moved the focus
    return true;
}

void InputField::onEnable() {
    if (worldOf(this)) {
        store(text_, false); // the limit may have arrived after the text
        // store returns early when the text is unchanged, so the shown text and placeholder are
        // brought up to date here.
        refreshShown();
    }
}

void InputField::onDisable() {
    // Switched off or torn down: editing stops without telling anyone.
    if (Engine* w = worldOf(this))
        if (UiEvents* ui = w->findModule<UiEvents>()) ui->unfocus(this, false);
}

} // namespace ws
