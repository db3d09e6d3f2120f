// Registry entries of the UI components: the names scene files and the console use.
#include "platform/ui.h"

namespace ws {

// The unnamed argument only picks the overload by its enum type; its value is ignored. The list is
// a function-local static, built on the first call, so the returned reference stays valid
// afterwards. The other enumNames overloads work the same way.
const std::vector<std::string>& enumNames(CanvasRenderMode) {
    static const std::vector<std::string> names{"ScreenSpaceOverlay", "ScreenSpaceCamera", "WorldSpace"};
    return names;
}
// Canvas::scale gives ConstantPixelSize and ScaleToFit branches of their own; ScaleWithScreenSize
// reaches the blend steered by matchWidthOrHeight.
const std::vector<std::string>& enumNames(CanvasScaleMode) {
    static const std::vector<std::string> names{"ConstantPixelSize", "ScaleWithScreenSize", "ScaleToFit"};
    return names;
}
// Listed row by row from the top, and left to right within each row.
const std::vector<std::string>& enumNames(TextAnchor) {
    static const std::vector<std::string> names{"UpperLeft",  "UpperCenter",  "UpperRight",
                                                "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                "LowerLeft",  "LowerCenter",  "LowerRight"};
    return names;
}
const std::vector<std::string>& enumNames(FontStyle) {
    static const std::vector<std::string> names{"Normal", "Bold", "Italic", "BoldAndItalic"};
    return names;
}
const std::vector<std::string>& enumNames(ImageType) {
    static const std::vector<std::string> names{"Simple", "Sliced", "Tiled", "Filled"};
    return names;
}
const std::vector<std::string>& enumNames(FillMethod) {
    static const std::vector<std::string> names{"Horizontal", "Vertical", "Radial90", "Radial180", "Radial360"};
    return names;
}
const std::vector<std::string>& enumNames(SliderDirection) {
    static const std::vector<std::string> names{"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
    return names;
}
const std::vector<std::string>& enumNames(ContentType) {
    static const std::vector<std::string> names{"Standard",     "Autocorrected", "IntegerNumber", "DecimalNumber",
                                                "Alphanumeric", "Name",          "EmailAddress",  "Password",
                                                "Pin",          "Custom"};
    return names;
}
const std::vector<std::string>& enumNames(LineType) {
    static const std::vector<std::string> names{"SingleLine", "MultiLineSubmit", "MultiLineNewline"};
    return names;
}

// Members added with field are reached through a member pointer, so a write there passes no
// setter. Those added with property go through a getter and a setter, which lets the setter refuse
// or clamp a value. A member whose setter checks its input therefore belongs under property.
void registerUiTypes(Registry& r) {
    // The last three members are properties because their setters guard what Canvas::scale
    // computes with: a reference resolution of 0 x 720, say, is refused with a warning and the old
    // one kept. The unary plus turns each captureless lambda into a plain function pointer.
    r.type<Canvas>("Canvas")
        .field("renderMode", &Canvas::renderMode)
        .field("sortOrder", &Canvas::sortOrder)
        .field("worldCamera", &Canvas::worldCamera)
        .field("planeDistance", &Canvas::planeDistance)
        .field("scaleMode", &Canvas::scaleMode)
        .property(
            "referenceResolution", +[](const Canvas& c) { return c.referenceResolution(); },
            +[](Canvas& c, Vec3 v) { c.setReferenceResolution(v); })
        .property(
            "matchWidthOrHeight", +[](const Canvas& c) { return c.matchWidthOrHeight(); },
            +[](Canvas& c, float v) { c.setMatchWidthOrHeight(v); })
        .property(
            "scaleFactor", +[](const Canvas& c) { return c.scaleFactor(); },
            +[](Canvas& c, float v) { c.setScaleFactor(v); });

    // Plain fields are enough here: UiRect::canvasRectOf reads all five afresh on each call and
    // stores no result, so a changed value shows in the next rectangle asked for.
    r.type<UiRect>("UiRect")
        .field("anchorMin", &UiRect::anchorMin)
        .field("anchorMax", &UiRect::anchorMax)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchoredPosition)
        .field("sizeDelta", &UiRect::sizeDelta);

    // Holds what Text and Image have in common; both name it as their base below, so color and
    // raycastTarget are not listed again there.
    r.type<Graphic>("Graphic").field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget);
    // The three sizes go through setters, while text itself is a plain field; the SetText
    // operation calls the member function of that name instead.
    r.type<Text>("Text")
        .inherits<Graphic>("Graphic")
        .field("text", &Text::text)
        .field("font", &Text::font)
        .field("fontStyle", &Text::fontStyle)
        .field("alignment", &Text::alignment)
        .field("bestFit", &Text::bestFit)
        .field("lineSpacing", &Text::lineSpacing)
        .property(
            "fontSize", +[](const Text& t) { return t.fontSize(); }, +[](Text& t, int v) { t.setFontSize(v); })
        .property(
            "minSize", +[](const Text& t) { return t.minSize(); }, +[](Text& t, int v) { t.setMinSize(v); })
        .property(
            "maxSize", +[](const Text& t) { return t.maxSize(); }, +[](Text& t, int v) { t.setMaxSize(v); })
        .op("SetText", &Text::SetText);
    // Of the fill settings only fillAmount has a setter to pass through; the method, origin and
    // direction are written directly.
    r.type<Image>("Image")
        .inherits<Graphic>("Graphic")
        .field("sprite", &Image::sprite)
        .field("imageType", &Image::imageType)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect)
        .property(
            "fillAmount", +[](const Image& i) { return i.fillAmount(); },
            +[](Image& i, float v) { i.setFillAmount(v); });

    // isSelected gets a null setter, so there is no function to write it with; selection goes
    // through the Select operation. The cast is there because a bare nullptr carries no function
    // type from which the value type could be read.
    r.type<Selectable>("Selectable")
        .field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("colors", &Selectable::colors)
        .property(
            "isSelected", +[](const Selectable& s) { return s.isSelected(); },
            static_cast<void (*)(Selectable&, bool)>(nullptr))
        .op("Select", &Selectable::select);
    // Press runs the same Button::press that the controller's A button calls on a focused button,
    // so both routes behave alike.
    r.type<Button>("Button")
        .inherits<Selectable>("Selectable")
        .field("onClick", &Button::onClick)
        .op("Press", &Button::press);
    // value and normalizedValue are two properties of one slider, each with its own setter; the
    // controller's Left and Right use the normalized one. The SetValue operation binds the same
    // Slider::setValue as the value property, so bindings and property writes take one path.
    r.type<Slider>("Slider")
        .inherits<Selectable>("Selectable")
        .property(
            "minValue", +[](const Slider& s) { return s.minValue(); }, +[](Slider& s, float v) { s.setMinValue(v); })
        .property(
            "maxValue", +[](const Slider& s) { return s.maxValue(); }, +[](Slider& s, float v) { s.setMaxValue(v); })
        .property(
            "wholeNumbers", +[](const Slider& s) { return s.wholeNumbers(); },
            +[](Slider& s, bool v) { s.setWholeNumbers(v); })
        .property(
            "value", +[](const Slider& s) { return s.value(); }, +[](Slider& s, float v) { s.setValue(v); })
        .property(
            "normalizedValue", +[](const Slider& s) { return s.normalizedValue(); },
            +[](Slider& s, float v) { s.setNormalizedValue(v); })
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .op("SetValue", &Slider::setValue);
    // Select and ActivateInputField are two names for the same InputField::activate. Select is
    // also an operation of the Selectable base, where it runs Selectable::select, so this type
    // binds the name to its own function. isFocused has a null setter like isSelected; focus is
    // changed with the activate and deactivate operations.
    r.type<InputField>("InputField")
        .inherits<Selectable>("Selectable")
        .property(
            "text", +[](const InputField& f) { return f.text(); }, +[](InputField& f, std::string v) { f.setText(v); })
        .property(
            "characterLimit", +[](const InputField& f) { return f.characterLimit(); },
            +[](InputField& f, int v) { f.setCharacterLimit(v); })
        .field("contentType", &InputField::contentType)
        .field("lineType", &InputField::lineType)
        .field("readOnly", &InputField::readOnly)
        .field("textComponent", &InputField::textComponent)
        .field("placeholder", &InputField::placeholder)
        .field("onValueChanged", &InputField::onValueChanged)
        .field("onEndEdit", &InputField::onEndEdit)
        .property(
            "isFocused", +[](const InputField& f) { return f.isFocused(); },
            static_cast<void (*)(InputField&, bool)>(nullptr))
        .op("SetText", &InputField::SetText)
        .op("Select", &InputField::activate)
        .op("ActivateInputField", &InputField::activate)
        .op("DeactivateInputField", &InputField::deactivate);

    r.type<TouchButton>("TouchButton").field("buttonName", &TouchButton::buttonName);
    // Controller navigation looks up the registered type of TouchPad to find out whether one is on
    // screen, so this entry serves more than scene files.
    r.type<TouchPad>("TouchPad")
        .field("horizontalAxis", &TouchPad::horizontalAxis)
        .field("verticalAxis", &TouchPad::verticalAxis)
        .field("sensitivity", &TouchPad::sensitivity);
    // Registered by name alone, with no fields, properties or operations.
    r.type<ModalPanel>("ModalPanel");
}

} // namespace ws
