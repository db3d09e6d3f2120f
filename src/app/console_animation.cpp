// Console commands of the animation service:
//
//   anim-set OBJECT PARAM VALUE          sets a parameter of the object's Animator (true/false
//                                        or a number; true sets a trigger, false resets it)
//   anim-expect OBJECT NAME OP VALUE [~ TOL]
//                                        checks an Animator parameter by name, or a clip of the
//                                        object's ClipPlayer: CLIP.normalizedTime, CLIP.weight,
//                                        CLIP.speed, CLIP.playing
// The state itself reads as object words: @Stag.Animator.state, .nextState, .normalizedTime,
// .inTransition; @Rifle.ClipPlayer.current, .isPlaying.
#include <cmath>

#include "app/console.h"
#include "platform/animation.h"
#include "platform/engine.h"
#include "platform/format.h"

namespace ws {

namespace {

// Quoted text is refused before it is resolved, so "@Stag" in quotes counts as text. The callers
// use the result without a null check, which relies on Console::fail not returning.
GameObject* objectOf(Console& c, const ConsoleToken& t) {
    if (t.quoted) Console::fail(2, "expects an object (@Name), got text");
    GameObject* o = c.resolve(t.text).get().asObject();
    if (!o) Console::fail(2, t.text + " is not a scene object");
    return o;
}

Animator* animatorOf(GameObject* o, const std::string& word) {
    auto* a = o->getComponent<Animator>();
    if (!a) Console::fail(2, word + " has no Animator");
    return a;
}

} // namespace

void addAnimationConsoleCommands(Console& console) {
    console.addCommand("anim-set", [](Console& c, const Console::Args& a) {
        Console::arity(a, 3, 3, "anim-set OBJECT PARAM VALUE");
        GameObject* o = objectOf(c, a[0]);
        Animator* an = animatorOf(o, a[0].text);
        // The missing controller is tested first, so it is reported as the cause and not as an
        // unknown parameter.
        if (!an->hasController()) Console::fail(2, a[0].text + "'s Animator has no controller (see the log)");
        if (!an->hasParameter(a[1].text)) Console::fail(2, "controller '" + an->controller() + "' has no parameter '" + a[1].text + "'");
        Value v = c.evaluate(a[2]);
        // Bools and numbers share one float setter: true arrives as 1.0, false as 0.0 and 2.5 as
        // 2.5. Infinity and NaN are refused before they can reach the Animator.
        if (v.kind() == ValueKind::Bool) an->setParameter(a[1].text, v.asBool() ? 1.0f : 0.0f);
        else if (v.isNumber() && std::isfinite(v.asNumber())) an->setParameter(a[1].text, float(v.asNumber()));
        else Console::fail(2, "anim-set needs true, false or a number, got '" + a[2].text + "'");
    });

    console.addCommand("anim-expect", [](Console& c, const Console::Args& a) {
        // Five arguments would be a tolerance mark without its number, so only four or six pass.
        if (a.size() != 4 && a.size() != 6) Console::fail(2, "usage: anim-expect OBJECT NAME OP VALUE [~ TOL]");
        if (a[2].quoted || !isConsoleComparison(a[2].text)) Console::fail(2, "unknown comparison '" + a[2].text + "'");
        // A float 0.1 widened to double reads about 0.1000000015, so the default tolerance leaves
        // room for differences of that size.
        double tol = 0.0001;
        if (a.size() == 6) {
            if (a[4].text != "~" || a[4].quoted) Console::fail(2, "usage: anim-expect OBJECT NAME OP VALUE [~ TOL]");
            Value t = c.evaluate(a[5]);
            if (!t.isNumber() || t.asNumber() < 0) Console::fail(2, "the tolerance must be a number of at least 0");
            tol = t.asNumber();
        }
        GameObject* o = objectOf(c, a[0]);
        const std::string& name = a[1].text;
        Value found;
        // A dot anywhere in the name selects the ClipPlayer. The last dot splits it, so a clip
        // name may contain dots itself: "deer.run.speed" asks for "speed" of the clip "deer.run".
        size_t dot = name.rfind('.');
        if (dot != std::string::npos) {
            auto* p = o->getComponent<ClipPlayer>();
            if (!p) Console::fail(2, a[0].text + " has no ClipPlayer");
            std::string clip = name.substr(0, dot), what = name.substr(dot + 1);
            const ClipState* s = p->state(clip);
            if (!s) Console::fail(2, a[0].text + "'s ClipPlayer has no clip '" + clip + "'");
            // The value keeps its type for the comparison: playing stays a bool, the other three
            // become doubles.
            if (what == "normalizedTime") found = Value(double(s->normalizedTime()));
            else if (what == "weight") found = Value(double(s->weight()));
            else if (what == "speed") found = Value(double(s->speed));
            else if (what == "playing") found = Value(s->playing());
            else Console::fail(2, "a clip has normalizedTime, weight, speed and playing, not '" + what + "'");
        } else {
            Animator* an = animatorOf(o, a[0].text);
            if (!an->hasParameter(name)) Console::fail(2, "controller '" + an->controller() + "' has no parameter '" + name + "'");
            found = an->parameterValue(name);
        }
        Value want = c.evaluate(a[3]);
        std::string err;
        // An error text means the two values could not be compared at all, so it is looked at
        // before the result.
        bool held = compareConsoleValues(found, a[2].text, want, tol, err);
        if (!err.empty()) Console::fail(2, err);
        // Status 1 is kept for a comparison that was made and did not hold. Each obstacle before
        // it ends with status 2, so a script can tell a wrong state from a wrong command.
        if (!held)
            Console::fail(1, "anim-expect failed: " + a[0].text + " " + name + " " + a[2].text + " " + a[3].text + ": found " +
                                 found.toText());
    });
}

} // namespace ws
