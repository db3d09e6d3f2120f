// The x-ray cut-away of a kill replay's impact: the struck animal's hit zones drawn as the
// shapes the rifle's rounds meet (head, heart, lungs, legs) in a see-through blue, the zone the
// round struck in red, the round's path as a thin gold line, and the zone's name on screen.
// Only what is drawn changes (shape renderers' looks, two marker objects, two texts), never
// what the simulation reads, and show() / hide() leave the scene as they found it.
#pragma once

#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/render.h"
#include "state/damage_rules.h"

namespace ws {
class Engine;
class GameObject;
} // namespace ws

class KillXRay {
public:
    /// The screen's words for a zone: "HEART SHOT", "HEAD SHOT", "LUNG SHOT", "LEG SHOT".
    static const char* title(rules::HitZone z);

    /// Cuts `animal` away around the zone `zone`, struck at `point` by a round from `muzzle`.
    void show(ws::Engine& world, ws::GameObject& animal, rules::HitZone zone, ws::Vec3 point, ws::Vec3 muzzle);
    /// Gives every shape its own look back and takes the markers away.
    void hide(ws::Engine& world);
    bool showing() const { return showing_; }

private:
    struct Kept {
        ws::Ref<ws::ShapeRenderer> shape;
        ws::ShapeKind kind;
        std::string mesh, material;
        ws::Vec3 size, center;
        ws::Color color;
    };
    std::vector<Kept> kept_;
    std::vector<ws::Ref<ws::GameObject>> made_;
    bool showing_ = false;
};
