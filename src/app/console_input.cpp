// Console commands of the touch controls, the view and the UI: press, hold, release, axis,
// pointer, aim, click and type.
#include <cmath>
#include <optional>

#include "app/console.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/input_tape.h"
#include "platform/ui.h"

namespace ws {

namespace {

// Serves the error message only. The lookup asks Input and keyCodeByName, so this text has to be
// updated by hand when the accepted names change.
const char* kNames = "buttons Fire1, Fire2, Jump; keys R, Q, Z, X, C, V, LeftShift, Tab, Return, Escape, Space, "
                     "any letter or digit, Mouse0, Mouse1, Mouse2";

// Exactly one of the two is meaningful: a button name with key -1, or an empty name with a key
// code of 0 or more. Callers test the button first.
struct InputName {
    std::string button; // empty: a key
    int key = -1;
};

// Buttons are tried before keys, so a name known as both acts as the button. "Fire1" gives
// {"Fire1", -1}, while "R" gives an empty name and its key code. An unknown name does not return,
// so callers need no third case.
InputName inputName(Console& c, const ConsoleToken& t, const char* command) {
    Input& in = c.world().module<Input>();
    if (in.hasButton(t.text)) return {t.text, -1};
    int k = keyCodeByName(t.text);
    if (k >= 0) return {"", k};
    Console::fail(2, std::string(command) + ": unknown button or key '" + t.text + "' (" + kNames + ")");
}

// The finite check matters to the callers, which narrow the result to float. What is passed in
// opens the error message, so it names both the command and the value.
double number(Console& c, const ConsoleToken& t, const std::string& what) {
    Value v = c.evaluate(t);
    if (!v.isNumber() || !std::isfinite(v.asNumber()))
        Console::fail(2, what + " must be a number, got '" + t.text + "'");
    return v.asNumber();
}

// Accepts whatever resolves to an object, so a field that holds one works as well as @Name. The
// result is not null, and the commands below rely on that.
GameObject* object(Console& c, const ConsoleToken& t, const char* command) {
    if (t.quoted) Console::fail(2, std::string(command) + ": expects an object (@Name or a field), got text");
    GameObject* o = c.resolve(t.text).get().asObject();
    if (!o) Console::fail(2, std::string(command) + ": " + t.text + " is not a scene object");
    return o;
}

} // namespace

void addInputConsoleCommands(Console& console) {
    console.addCommand("press", [](Console& c, const Console::Args& a) {
        Console::arity(a, 1, 1, "press NAME");
        InputName n = inputName(c, a[0], "press");
        Input& in = c.world().module<Input>();
        if (!n.button.empty())
            in.pressButton(n.button);
        else
            in.pressKey(n.key);
    });
    // One handler serves both words, with the state to set captured in it. The captured name
    // points to a string literal, so it stays valid after this loop and this function have ended.
    for (const char* name : {"hold", "release"}) {
        // The string_view compares the characters; comparing the two char pointers would not be
        // reliable.
        bool held = std::string_view(name) == "hold";
        console.addCommand(name, [held, name](Console& c, const Console::Args& a) {
            Console::arity(a, 1, 1, held ? "hold NAME" : "release NAME");
            InputName n = inputName(c, a[0], name);
            Input& in = c.world().module<Input>();
            if (!n.button.empty())
                in.setButton(n.button, held);
            else
                in.setKey(n.key, held);
        });
    }
    console.addCommand("axis", [](Console& c, const Console::Args& a) {
        Console::arity(a, 2, 2, "axis NAME VALUE");
        Input& in = c.world().module<Input>();
        // An unknown name is refused with the list of known ones. The first entry opens with a
        // quote and later ones with a comma and a quote, so axes A and B read as "A", "B".
        if (!in.hasAxis(a[0].text)) {
            std::string known;
            for (const auto& n : in.axisNames()) known += (known.empty() ? "\"" : ", \"") + n + "\"";
            Console::fail(2, "axis: unknown axis '" + a[0].text + "' (" + known + ")");
        }
        // The value is checked to be a finite number but not limited to a range here, unlike the
        // pad's axes.
        in.setAxis(a[0].text, float(number(c, a[1], "axis: the value")));
    });
    console.addCommand("pointer", [](Console& c, const Console::Args& a) {
        Console::arity(a, 2, 2, "pointer X Y");
        double x = number(c, a[0], "pointer: X"), y = number(c, a[1], "pointer: Y");
        Cameras& cams = c.world().module<Cameras>();
        // The size is read at each call, so the limits follow the current screen. The far edges
        // count as inside: on a screen 1920 wide, 1920 passes and 1920.5 fails.
        int w = cams.screenWidth(), h = cams.screenHeight();
        // A finger is always on the screen; a point beside it is a mistake in the script.
        if (x < 0 || y < 0 || x > w || y > h)
            Console::fail(2, "pointer: " + a[0].text + " " + a[1].text + " is outside the " + std::to_string(w) +
                                 " x " + std::to_string(h) + " screen (origin at the bottom-left)");
        c.world().module<Input>().setMousePosition({float(x), float(y), 0});
    });
    console.addCommand("aim", [](Console& c, const Console::Args& a) {
        Console::arity(a, 1, 4, "aim @Object [X Y Z]");
        // The arity check lets one to four arguments through; this removes two and three, which
        // would be an incomplete point.
        if (a.size() != 1 && a.size() != 4) Console::fail(2, "aim: give the object alone or with X Y Z");
        GameObject* o = object(c, a[0], "aim");
        // The object's own position is the target unless a point follows.
        Vec3 at = o->position();
        // A point of the object in its own axes: the heart of a torso, the knee of a leg.
        if (a.size() == 4)
            at = o->transformPoint(Vec3(float(number(c, a[1], "aim: X")), float(number(c, a[2], "aim: Y")),
                                        float(number(c, a[3], "aim: Z"))));
        std::string why;
        // The aim is noted on the tape only after it succeeded, so a refused aim leaves no entry.
        if (!c.world().module<Cameras>().aim(at, why)) Console::fail(2, "aim: " + why);
        c.world().module<InputTape>().noteAim(at);
    });
    console.addCommand("click", [](Console& c, const Console::Args& a) {
        Console::arity(a, 1, 1, "click OBJECT");
        GameObject* o = object(c, a[0], "click");
        Button* b = o->getComponent<Button>();
        if (!b) Console::fail(2, "click: '" + o->path() + "' has no Button");
        // Component, activity and interactability are tested separately so that the message tells
        // which one stops the click.
        if (!b->isActiveAndEnabled())
            Console::fail(2, "click: the Button on '" + o->path() + "' is not active or not enabled");
        if (!b->interactable) Console::fail(2, "click: the Button on '" + o->path() + "' is not interactable");
        // Noted before the press, while the object is still as it was: the press may change the
        // scene.
        c.world().module<InputTape>().noteClick(*o);
        b->press();
    });
    console.addCommand("pad", [](Console& c, const Console::Args& a) {
        static const char* kUsage = "pad connect | pad disconnect | pad press|hold|release BUTTON | pad axis AXIS VALUE";
        // The verb is read from the first argument just below, so an empty list has to end here.
        if (a.empty()) Console::fail(2, std::string("pad: expects ") + kUsage);
        Input& in = c.world().module<Input>();
        const std::string& verb = a[0].text;
        if (verb == "connect" || verb == "disconnect") {
            // The verb counts as an argument, so this form has one, a button form two and an axis
            // form three.
            Console::arity(a, 1, 1, kUsage);
            in.setPadConnected(verb == "connect");
            return;
        }
        if (verb == "axis") {
            Console::arity(a, 3, 3, kUsage);
            std::optional<PadAxis> ax = padAxisByName(a[1].text);
            if (!ax) Console::fail(2, "pad axis: unknown axis '" + a[1].text + "' (LX, LY, RX, RY, LT, RT)");
            double v = number(c, a[2], "pad axis: the value");
            // Triggers run from 0 to 1 and sticks from -1 to 1: -0.2 is refused for LT but
            // accepted for LX.
            const bool trigger = *ax == PadAxis::LeftTrigger || *ax == PadAxis::RightTrigger;
            if (v > 1 || v < (trigger ? 0 : -1))
                Console::fail(2, "pad axis: " + a[1].text + " reads " + (trigger ? "0 to 1" : "-1 to 1") + ", got " + a[2].text);
            in.setPadAxis(*ax, float(v));
            return;
        }
        if (verb == "press" || verb == "hold" || verb == "release") {
            Console::arity(a, 2, 2, kUsage);
            std::optional<PadButton> b = padButtonByName(a[1].text);
            if (!b)
                Console::fail(2, "pad " + verb + ": unknown button '" + a[1].text +
                                     "' (A, B, X, Y, Back, Start, LS, RS, LB, RB, Up, Down, Left, Right, LT, RT)");
            // Holding and releasing are one call with true or false; a press has a call of its
            // own.
            if (verb == "press") in.pressPadButton(*b);
            else in.setPadButton(*b, verb == "hold");
            return;
        }
        // Each known verb has returned by now, so only unknown ones arrive here.
        Console::fail(2, "pad: unknown '" + verb + "' (" + kUsage + ")");
    });
    console.addCommand("type", [](Console& c, const Console::Args& a) {
        Console::arity(a, 2, 2, "type OBJECT \"text\"");
        GameObject* o = object(c, a[0], "type");
        // The argument is evaluated first and its kind checked after, so an expression that yields
        // text is accepted as well as a quoted word.
        Value text = c.evaluate(a[1]);
        if (text.kind() != ValueKind::String) Console::fail(2, "type: the text must be text, got '" + a[1].text + "'");
        InputField* f = o->getComponent<InputField>();
        if (!f) Console::fail(2, "type: '" + o->path() + "' has no InputField");
        std::string why;
        // The reason is appended straight after the field's path, so it has to read as the rest of
        // that sentence.
        if (!f->typeText(text.asString(), why)) Console::fail(2, "type: the InputField on '" + o->path() + "' " + why);
    });
}

} // namespace ws
