// The UI model: canvases, anchored rectangles, texts, images, buttons, sliders, input
// fields, the selected control, pointer hits, the on-screen touch controls and
// immediate-mode texture drawing. All of it is built from scene files; the renderer of the
// window build draws it, and headless it is plain data that tests and the console read.
//
// Placement: a Canvas at the root of a UI tree covers the screen. A UiRect places its object
// inside its parent's rectangle by anchors (fractions of the parent), a pivot (fraction of
// itself), an offset of the pivot from the anchors and a size added to the anchors' span, in
// canvas units; the canvas scale turns canvas units into pixels (1280 x 720 units fill a
// 1280 x 720 screen). An object without a UiRect fills its parent's rectangle. Screen
// rectangles are pixels from the bottom-left corner, y up, as in camera.h.
//
// Bindings: buttons, sliders and input fields call operations by name, from the scene file:
//   "onClick": [{"target": "Canvas/Menu", "op": "MainMenu.ButtonsArgument", "arg": "play"}]
// "op" is "Operation" (the first component of the target that registers it) or
// "Type.Operation"; "GameObject.SetActive" switches the target itself. A button passes its
// binding's own argument: "arg" for text, and for a number "number" (or "arg" holding the
// number's text); "object" for an object. Sliders and input fields pass their new value
// (the slider's number, the field's text), converted to what the operation takes.
// A binding that cannot be carried out is skipped with a "UI: " log line naming it.
//
// Focus: selecting an input field (tap, select(), activate()) makes it the selected
// control at once and starts its editing at the start of the next frame, so code that moves
// focus field by field in one frame (Tab) moves it one field, not through the whole chain.
// Selecting something else ends the editing at once, and onEndEdit gets the text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/registry.h"

namespace ws {

class Input;
class Text;

// ---- canvases and rectangles ----------------------------------------------------------------

enum class CanvasRenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };
const std::vector<std::string>& enumNames(CanvasRenderMode);
namespace detail {
template <> struct FieldTraits<CanvasRenderMode> : NamedEnumTraits<CanvasRenderMode> {};
} // namespace detail
/// ScaleToFit: the whole reference resolution fits the screen (the smaller of the width and
/// height ratios), so a layout made for it never runs off a wide or a squarish screen.
enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize, ScaleToFit };
const std::vector<std::string>& enumNames(CanvasScaleMode);
namespace detail {
template <> struct FieldTraits<CanvasScaleMode> : NamedEnumTraits<CanvasScaleMode> {};
} // namespace detail

/// The root of a UI tree. Disabled, nothing under it is drawn or hit.
class Canvas : public Behaviour {
public:
    /// Over the screen (drawn after every camera), in front of `worldCamera` at
    /// `planeDistance` (hits as over the screen; without a camera it is drawn over the
    /// screen), or placed in the world (drawn by the cameras, never hit by the pointer).
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    /// Drawing and hit order among canvases: higher is on top.
    int sortOrder = 0;
    Ref<Camera> worldCamera;
    /// World units in front of worldCamera (typical 100).
    float planeDistance = 100;
    /// How canvas units map to pixels.
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;

    /// Layout size the canvas was made for, units (x, y; default 1280 x 720); above 0.
    Vec3 referenceResolution() const { return reference_; }
    void setReferenceResolution(Vec3 r);
    /// 0 scales with the screen's width, 1 with its height, between: a blend in log space.
    float matchWidthOrHeight() const { return match_; }
    void setMatchWidthOrHeight(float m);
    /// Pixels per unit with ConstantPixelSize (typical 1); above 0.
    float scaleFactor() const { return scaleFactor_; }
    void setScaleFactor(float s);

    /// Pixels per canvas unit on the current screen.
    float scale() const;
    /// The canvas's rectangle in its own units: the whole screen for a root canvas.
    Rect canvasRect() const;
    /// The root-most canvas above (or on) an object, or null.
    static Canvas* rootOf(const GameObject& o);

private:
    Vec3 reference_{1280, 720, 0};
    float match_ = 0;
    float scaleFactor_ = 1;
};

/// The anchored rectangle of a UI object (the defaults: 100 x 100 units centred in the parent).
class UiRect : public Component {
public:
    /// Lower-left and upper-right anchors, fractions of the parent rectangle (x, y).
    Vec3 anchorMin{0.5f, 0.5f, 0};
    Vec3 anchorMax{0.5f, 0.5f, 0};
    /// The point of this rectangle that anchoredPosition places, fractions of its size.
    Vec3 pivot{0.5f, 0.5f, 0};
    /// Offset of the pivot from its anchor point, canvas units.
    Vec3 anchoredPosition{0, 0, 0};
    /// Size added to the span of the anchors, canvas units (the whole size when the anchors meet).
    Vec3 sizeDelta{100, 100, 0};

    /// Size in canvas units.
    Vec3 size() const;
    /// The rectangle in canvas units from the canvas's bottom-left corner.
    Rect canvasRect() const;
    /// The rectangle in screen pixels.
    Rect screenRect() const;
    /// The rectangle around its own pivot, canvas units: x = -pivot.x * width, ...
    Rect localRect() const;

    /// Rectangles of any object, with or without a UiRect (see the header comment).
    static Rect canvasRectOf(const GameObject& o);
    static Rect screenRectOf(const GameObject& o);
};

// ---- graphics ---------------------------------------------------------------------------------

/// A colour in 8-bit channels, as UI meshes carry it.
struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    /// Each channel clamped to [0, 1] and rounded to the nearest of 0..255.
    static Color32 from(Color c);
    bool operator==(const Color32&) const = default;
};

struct UiVertex {
    /// Position in canvas units around the graphic's pivot (z = 0).
    Vec3 position;
    Color32 color;
    /// Texture coordinates (0..1).
    float u = 0, v = 0;
};

/// What a graphic fills when its mesh is rebuilt: vertices and triangles (index triples).
class UiMeshBuilder {
public:
    void clear() {
        vertices_.clear();
        indices_.clear();
    }
    void addVertex(Vec3 position, Color32 color, float u = 0, float v = 0) {
        vertices_.push_back({position, color, u, v});
    }
    /// A triangle of three vertex indices; indices past the last vertex are dropped with a
    /// log line when the mesh is finished.
    void addTriangle(uint32_t a, uint32_t b, uint32_t c) { indices_.insert(indices_.end(), {a, b, c}); }
    size_t vertexCount() const { return vertices_.size(); }
    const std::vector<UiVertex>& vertices() const { return vertices_; }
    const std::vector<uint32_t>& indices() const { return indices_; }

private:
    friend class Graphic;
    std::vector<UiVertex> vertices_;
    std::vector<uint32_t> indices_;
};

/// Base of every drawn UI element. Derived widgets override onPopulateMesh.
class Graphic : public Behaviour {
public:
    /// Tint, straight alpha.
    Color color;
    /// Whether the pointer hits it (and through it the control it belongs to).
    bool raycastTarget = true;

    /// Its rectangle around its pivot, canvas units (the UiRect's localRect).
    Rect localRect() const;
    Rect screenRect() const;
    /// The mesh, rebuilt when the colour, the size, the pivot or meshKey changed since the
    /// last build, or after setVerticesDirty. The buffers keep their storage between builds.
    const UiMeshBuilder& mesh();
    /// Asks for a rebuild (a widget whose own fields changed).
    void setVerticesDirty() { dirty_ = true; }

protected:
    Graphic() = default;
    Graphic(const Graphic& o) : Behaviour(o), color(o.color), raycastTarget(o.raycastTarget) {}
    /// Fills `out` with the shape in local units around the pivot (see localRect); the
    /// default is one quad over the whole rectangle in `color`.
    virtual void onPopulateMesh(UiMeshBuilder& out);
    /// A number that changes whenever the widget's own fields that shape its mesh change
    /// (pack or hash them); a different number from the last build rebuilds the mesh.
    virtual uint64_t meshKey() const { return 0; }

private:
    UiMeshBuilder mesh_;
    bool dirty_ = true;
    Color builtColor_;
    Rect builtRect_;
    uint64_t builtKey_ = 0;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
const std::vector<std::string>& enumNames(TextAnchor);
namespace detail {
template <> struct FieldTraits<TextAnchor> : NamedEnumTraits<TextAnchor> {};
} // namespace detail
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };
const std::vector<std::string>& enumNames(FontStyle);
namespace detail {
template <> struct FieldTraits<FontStyle> : NamedEnumTraits<FontStyle> {};
} // namespace detail

/// A line or block of text.
class Text : public Graphic {
public:
    Text() = default;
    Text(const Text&) = default;

    std::string text;
    /// Font name ("DejaVuSans").
    std::string font = "DejaVuSans";
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::UpperLeft;
    /// Shrink or grow the size between minSize and maxSize so the text fits its rectangle.
    bool bestFit = false;
    /// Line height as a multiple of the font's (typical 1).
    float lineSpacing = 1;
    /// Character height in canvas units (typical 14); at least 1.
    int fontSize() const { return fontSize_; }
    void setFontSize(int s);
    /// Bounds of bestFit, canvas units; at least 1.
    int minSize() const { return minSize_; }
    void setMinSize(int s);
    int maxSize() const { return maxSize_; }
    void setMaxSize(int s);

    /// Operation "SetText" for bindings.
    void SetText(std::string t) { text = std::move(t); }

private:
    int fontSize_ = 14;
    int minSize_ = 10;
    int maxSize_ = 40;
};

enum class ImageType { Simple, Sliced, Tiled, Filled };
const std::vector<std::string>& enumNames(ImageType);
namespace detail {
template <> struct FieldTraits<ImageType> : NamedEnumTraits<ImageType> {};
} // namespace detail
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
const std::vector<std::string>& enumNames(FillMethod);
namespace detail {
template <> struct FieldTraits<FillMethod> : NamedEnumTraits<FillMethod> {};
} // namespace detail

/// A sprite or a plain coloured rectangle.
class Image : public Graphic {
public:
    Image() = default;
    Image(const Image&) = default;

    /// Sprite name ("ui/button_round"); empty draws the colour alone.
    std::string sprite;
    ImageType imageType = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    /// Where the fill starts (0: left or bottom, 1: right or top; radial: 0-3 from the bottom).
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Keep the sprite's width to height inside the rectangle.
    bool preserveAspect = false;
    /// Part shown when Filled, 0..1 (values outside are clamped; NaN is refused).
    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float f);

protected:
    /// Filled horizontally or vertically: the quad is cut to fillAmount.
    void onPopulateMesh(UiMeshBuilder& out) override;
    uint64_t meshKey() const override;

private:
    float fillAmount_ = 1;
};

// ---- controls ---------------------------------------------------------------------------------

/// One binding of a control's event to an operation (see the header comment).
struct UiCall {
    /// The object whose component (or the object itself) the operation is called on.
    Ref<GameObject> target;
    /// "Operation", "Type.Operation" or "GameObject.SetActive".
    std::string op;
    /// Text argument (or a number, true/false, or "x y z" written as text).
    std::string arg;
    /// Number argument, used when "arg" is empty.
    double number = 0;
    /// Object argument.
    Ref<GameObject> object;

    static void describe(RecordBuilder<UiCall>& b);
};

/// Runs bindings in order. `eventValue` (may be null) is what the event passes; without it
/// each binding's own argument goes. `source` and `event` name them in log lines. A call may
/// change or destroy the control: the list is copied first.
void invokeUiCalls(Engine& world, const std::vector<UiCall>& calls, const Value* eventValue, const Component* source,
                   const char* event);

/// What is wrong with a binding as a scene file gives it, or empty when nothing is: the target,
/// the operation on one of its components (or SetActive), and, when the event passes no value of
/// its own (`fixedArgument`), the binding's argument in the operation's kind and, for an operation
/// that dispatches on words, one of those. `member` is set to the member at fault ("op").
std::string checkUiCall(const UiCall& call, bool fixedArgument, std::string& member);

/// How a control looks to the player at the moment.
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
const std::vector<std::string>& enumNames(SelectionState);
namespace detail {
template <> struct FieldTraits<SelectionState> : NamedEnumTraits<SelectionState> {};
} // namespace detail

/// The tints a control's graphic takes in each state, multiplying the graphic's own colour.
struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    /// Under the mouse pointer.
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    /// Held down by the pointer or a finger.
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    /// The world's selected control (keyboard focus).
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    /// Not interactable: greyed and half transparent.
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    /// Scales the state tints' colour channels (typical 1; 1 to 5 brightens).
    float colorMultiplier = 1;
    static void describe(RecordBuilder<ColorBlock>& b);
};

/// Base of the controls the player can select and press.
class Selectable : public Behaviour {
public:
    /// Whether it reacts to the player.
    bool interactable = true;
    /// The graphic tinted by the state (default: the first graphic on the control's object).
    Ref<Graphic> targetGraphic;
    /// The tints of the states.
    ColorBlock colors;
    /// The state shown: Disabled when not interactable, else Pressed while held, Highlighted
    /// under the mouse, Selected as the world's selected control, else Normal.
    SelectionState currentState() const;
    /// The tint of the current state (colours times colorMultiplier, each clamped to 0..1).
    Color stateColor() const;
    /// Interactable, enabled and on an active object in a world.
    bool isInteractable() const { return interactable && isActiveAndEnabled(); }
    /// Makes it the selected control of its world (focus, for the menu's pre-selected buttons).
    void select();
    /// Whether it is its world's selected control.
    bool isSelected() const;

    /// Makes sure the world's UiEvents exist, so pointer presses reach the control.
    void awake() override;

protected:
    Selectable() = default;
    Selectable(const Selectable&) = default;
    friend class UiEvents;
    /// It became / stopped being the selected control.
    virtual void onSelect() {}
    virtual void onDeselect() {}
};

/// A control that runs its bindings when tapped.
class Button : public Selectable {
public:
    Button() = default;
    Button(const Button&) = default;

    /// Bindings run on each click, in order, each with its own argument.
    std::vector<UiCall> onClick;

    /// A tap: when interactable, selects it and runs onClick; false (and nothing happens)
    /// otherwise. Operation "Press".
    bool press();
    /// Runs onClick whatever the button's state (code that presses it for the player).
    void invokeOnClick();
};

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
const std::vector<std::string>& enumNames(SliderDirection);
namespace detail {
template <> struct FieldTraits<SliderDirection> : NamedEnumTraits<SliderDirection> {};
} // namespace detail

/// A value between minValue and maxValue, dragged along the slider's rectangle.
class Slider : public Selectable {
public:
    Slider() = default;
    Slider(const Slider&) = default;

    /// Which way the value grows along the rectangle.
    SliderDirection direction = SliderDirection::LeftToRight;
    /// Shown parts: the fill is stretched to the value, the handle placed at it.
    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;
    /// Bindings run when the value changes; each gets the new value.
    std::vector<UiCall> onValueChanged;

    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    bool wholeNumbers() const { return whole_; }
    /// Bounds and rounding; changing them re-clamps the value (and tells onValueChanged).
    /// Values that are not finite are refused.
    void setMinValue(float v);
    void setMaxValue(float v);
    void setWholeNumbers(bool on);
    /// The value: between the bounds, and whole (halves away from zero) with wholeNumbers.
    float value() const;
    /// Sets it clamped and rounded; onValueChanged runs when the value changed. NaN is refused.
    /// Operation "SetValue".
    void setValue(float v);
    void setValueWithoutNotify(float v);
    /// The value as a fraction of the way from minValue to maxValue.
    float normalizedValue() const;
    void setNormalizedValue(float f);

    /// Constrains a value that came from the scene file, and places the fill and handle.
    void onEnable() override;

private:
    friend class UiEvents;
    float constrain(float v) const;
    void apply(float v, bool notify, float before);
    void updateVisuals();
    /// Loading happens before the object is in a world: values are kept as given then and
    /// constrained once it is.
    bool live() const;
    float min_ = 0, max_ = 1, value_ = 0;
    bool whole_ = false;
};

enum class ContentType {
    Standard,
    Autocorrected,
    IntegerNumber,
    DecimalNumber,
    Alphanumeric,
    Name,
    EmailAddress,
    Password,
    Pin,
    Custom
};
const std::vector<std::string>& enumNames(ContentType);
namespace detail {
template <> struct FieldTraits<ContentType> : NamedEnumTraits<ContentType> {};
} // namespace detail
enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };
const std::vector<std::string>& enumNames(LineType);
namespace detail {
template <> struct FieldTraits<LineType> : NamedEnumTraits<LineType> {};
} // namespace detail

/// A text the player types.
class InputField : public Selectable {
public:
    InputField() = default;
    InputField(const InputField&) = default;

    /// What typing may enter (digits only, an e-mail address, ...); Password and Pin show stars.
    ContentType contentType = ContentType::Standard;
    /// SingleLine drops line breaks and tabs from typed text.
    LineType lineType = LineType::SingleLine;
    /// Shown but not editable by typing.
    bool readOnly = false;
    /// The Text that shows the field (its text follows the field, starred for passwords).
    Ref<Text> textComponent;
    /// Shown while the field is empty.
    Ref<GameObject> placeholder;
    /// Bindings run after every change of the text; each gets the text.
    std::vector<UiCall> onValueChanged;
    /// Bindings run when editing ends; each gets the text.
    std::vector<UiCall> onEndEdit;

    const std::string& text() const { return text_; }
    /// Sets the text, cut to characterLimit; onValueChanged runs when it changed.
    void setText(std::string_view t);
    void setTextWithoutNotify(std::string_view t);
    /// setText for bindings (operation "SetText").
    void SetText(std::string t) { setText(t); }
    /// Most characters (UTF-16 units, as the game counts them); 0: no limit. At least 0.
    int characterLimit() const { return limit_; }
    void setCharacterLimit(int n);

    /// Being edited (focused).
    bool isFocused() const;
    /// Selects it and starts editing at the start of the next frame. Operation
    /// "ActivateInputField" (and "Select").
    void activate();
    /// Ends editing now; onEndEdit gets the text. Operation "DeactivateInputField".
    void deactivate();
    /// What typing `typed` would do: focus, replace the text with what the content type and
    /// limit let through, and end editing (onValueChanged, then onEndEdit). False with the
    /// reason when the field is not interactable, not active or read-only.
    bool typeText(std::string_view typed, std::string& why);
    /// The text as shown: stars for Password and Pin.
    std::string displayText() const;
    /// Keyboard text arriving while the field is being edited (the window's text input):
    /// appended as far as the content type and the limit let it; false when something was
    /// left out or the field is not being edited.
    bool insert(std::string_view typed);
    /// Removes the last character while being edited.
    void backspace();

    /// Shows the text (and the hint when empty) once in a world.
    void onEnable() override;
    /// Switched off or torn down: editing stops without calling onEndEdit.
    void onDisable() override;

protected:
    void onSelect() override;

private:
    friend class UiEvents;
    void store(std::string_view t, bool notify);
    std::string filtered(std::string text, std::string_view typed, size_t& dropped) const;
    void refreshShown();
    void sendEndEdit();
    std::string text_;
    int limit_ = 0;
};

// ---- the world's UI events ----------------------------------------------------------------------

/// Holds the button of the touch controls (input.h) named `buttonName` while the pointer is
/// pressed on this object or one of its children (the on-screen fire button: "Fire1").
class TouchButton : public Behaviour {
public:
    /// A button name of Input ("Fire1", "Fire2", "Jump").
    std::string buttonName = "Fire1";
};

/// Turns a drag that starts on this object into axis values: pointer motion in pixels per
/// frame times `sensitivity` (typical 0.1), 0 when the finger rests or lifts.
class TouchPad : public Behaviour {
public:
    /// Axis names of Input fed with the horizontal and vertical motion.
    std::string horizontalAxis = "Mouse X";
    std::string verticalAxis = "Mouse Y";
    /// Axis units per pixel of motion.
    float sensitivity = 0.1f;
};

/// The world's selected control, focused input field and pointer hits. Each frame it reads
/// pointer button 0 of Input: a press on a control selects it (and drags a slider, holds a
/// TouchButton, starts a TouchPad drag), and a release over the same button clicks it.
class UiEvents : public FrameService {
public:
    explicit UiEvents(Engine& world);

    Selectable* selected() const { return selected_.get(); }
    /// Selects a control (null: none). The input field being edited, if it is another, stops.
    void setSelected(Selectable* s);
    /// The input field being edited, or null.
    InputField* focused() const { return focused_.get(); }

    /// The objects under a screen point that the pointer hits (raycast-target graphics and
    /// controls on enabled screen canvases), topmost first.
    void raycastAll(Vec3 screen, std::vector<GameObject*>& out) const;
    /// The topmost of them, or null.
    GameObject* raycast(Vec3 screen) const;
    /// The control a press at the point reaches (it may be non-interactable), or null.
    Selectable* controlAt(Vec3 screen) const;
    /// The control under the mouse pointer (hover; null on touch screens between taps) and
    /// the one held down by the pointer, or null.
    Selectable* hovered() const { return hovered_.get(); }
    Selectable* pressed() const { return pressed_.get(); }

    /// The control the game controller has moved to, while the pad is what the player last
    /// used (the focus ring is drawn around it); null otherwise.
    Selectable* padFocus() const;
    /// Its path, "" when none (the console's pad.focus).
    std::string padFocusPath() const;

    /// Starts the edit asked for in the last frame, then handles the pointer's press, drag and
    /// release, and the pad's moves between controls (D-pad, left stick) and A.
    void frameBegin() override;
    /// Lets go of every press and selection of the scene going away.
    void sceneUnloading() override;

private:
    friend class InputField;
    void focusLater(InputField* f);
    void focusNow(InputField* f);
    void unfocus(InputField* f, bool endEdit);
    void pointerDown(Vec3 p);
    void pointerHeld(Vec3 p, Vec3 delta);
    void pointerUp(Vec3 p);
    void releaseTouch();
    // pad_navigation.cpp
    void padNavigate();
    void padMove(int dx, int dy);

    Engine& world_;
    Input& input_;
    Ref<Selectable> selected_;
    Ref<InputField> focused_;
    Ref<InputField> pendingFocus_;
    Ref<Selectable> pressed_;
    Ref<Slider> dragSlider_;
    Ref<TouchButton> heldTouch_;
    std::string heldButton_;
    Ref<TouchPad> dragPad_;
    Ref<Selectable> hovered_;
    Vec3 lastPointer_{-1, -1, 0};
    bool pointerSeen_ = false;
    bool padFocusShown_ = false;   // the pad moved the focus since the pointer last pressed
    int stickX_ = 0, stickY_ = 0; // the left stick's direction last frame, -1, 0 or 1 each
    // Scratch of the hit tests, kept so that hover tests each frame allocate nothing.
    mutable std::vector<GameObject*> hitCandidates_, hitScratch_;
    mutable std::vector<Component*> hitFound_;
    struct Hit {
        GameObject* object;
        int sortOrder;
        size_t keyFirst, keyLen; // sibling indices from the root, in orderKeys_
    };
    mutable std::vector<Hit> hits_;
    mutable std::vector<size_t> orderKeys_;
};

// ---- immediate-mode drawing ---------------------------------------------------------------------

/// Marks a panel that covers the play view (pause, fail, loading...): while one is active in
/// the hierarchy, the immediate-mode layer (crosshair, scope) is not drawn over it.
class ModalPanel : public Component {};

enum class GuiScaleMode { StretchToFill, ScaleAndCrop, ScaleToFit };

/// One texture drawn this frame.
struct GuiDraw {
    /// Screen pixels, bottom-left origin.
    Rect rect;
    /// Texture id; Gui::textureName gives the name.
    uint32_t texture = 0;
    Color tint;
    GuiScaleMode scaleMode = GuiScaleMode::StretchToFill;
};

/// Pixels of a texture the game made at run time (Gui::defineTexture).
struct TextureData {
    /// Size in pixels, at least 1 each (typical 64 x 64).
    int width = 0, height = 0;
    /// RGBA, 8 bits a channel, straight alpha, rows from the top; width * height * 4 bytes.
    std::vector<uint8_t> rgba;
    /// Smooth (linear) sampling; false keeps hard pixel edges (nearest pixel), for pixel art.
    bool smooth = true;
    /// Goes up each time the texture is defined again; the renderer re-uploads on a change.
    uint32_t version = 0;
};

/// Immediate-mode drawing: behaviours' onGui calls drawTexture; the renderer draws the
/// frame's list over everything else. The list is cleared at the start of each frame, so
/// after a frame it holds that frame's draws.
class Gui : public FrameService {
public:
    explicit Gui(Engine& world);

    /// Draws a texture over a screen rectangle (pixels, bottom-left origin), tinted. An empty
    /// name or a rectangle that is not finite is skipped with a log line.
    void drawTexture(Rect screenRect, std::string_view texture, Color tint = {},
                     GuiScaleMode mode = GuiScaleMode::StretchToFill);
    const std::vector<GuiDraw>& draws() const { return draws_; }
    std::string_view textureName(uint32_t id) const;

    /// Pixel sizes of textures, as the renderer loads them (or a test declares them).
    void setTextureSize(std::string_view texture, int width, int height);
    /// False when the size is not known.
    bool textureSize(std::string_view texture, int& width, int& height) const;

    /// Defines (or replaces) a texture the game drew itself: `Image` sprites and drawTexture
    /// of this name then show these pixels, ahead of a PNG file of the same name. `rgba` holds
    /// width * height * 4 bytes, rows from the top. A size below 1, above 8192, or pixels of
    /// another length are refused with a "GUI: " log line (false; the old pixels stay).
    bool defineTexture(std::string_view name, int width, int height, std::vector<uint8_t> rgba, bool smooth = true);
    /// The pixels of a defined texture, or null. The pointer stays valid for the world's life
    /// (a new definition changes the pixels behind it and bumps its version).
    const TextureData* textureData(std::string_view name) const;

    /// Screen size in pixels (see Cameras).
    int screenWidth() const;
    int screenHeight() const;

    /// Whether an active ModalPanel is up; drawTexture then draws nothing.
    bool modalShowing() const;

    /// While set (and active), the interface drawn is this object's tree alone: a replay's own
    /// caption over its own view. Drawing only: every control still takes presses as before.
    Ref<GameObject> soleInterface;

    /// A new frame: the last frame's draws are dropped (their storage is kept).
    void frameBegin() override { draws_.clear(); }

private:
    uint32_t intern(std::string_view name);
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    Engine& world_;
    std::vector<GuiDraw> draws_;
    std::unordered_map<std::string, uint32_t, NameHash, std::equal_to<>> ids_;
    std::vector<std::string> names_;
    std::vector<std::pair<int, int>> sizes_; // by id; negative: unknown
    std::vector<std::unique_ptr<TextureData>> data_; // by id; null: not defined
    bool warnedEmpty_ = false;
};

/// Registers Canvas, UiRect, Graphic, Text, Image, Selectable, Button, Slider, InputField,
/// TouchButton, TouchPad and ModalPanel.
void registerUiTypes(Registry& r);

} // namespace ws
