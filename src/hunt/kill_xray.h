// The x-ray cut-away of a kill replay's impact: the struck animal drawn as a faint see-through
// shell (every shape of it, so its outline still reads), the zone the round struck solid red
// inside it (the head, the torso's front third where heart and lungs sit, the rest of the
// torso, or the one leg hit), the round's path a thin gold line into it, and the zone's name
// on screen. Only what is drawn changes (shape renderers' colours, three marker objects),
// never what the simulation reads, and show() / hide() leave the scene as they found it.
#pragma once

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
    /// The shell's colour; its alpha below 1 draws it in the renderer's translucent pass.
    static constexpr ws::Color kShell{0.62f, 0.86f, 1.0f, 0.26f};
    /// The struck zone's colour, opaque.
    static constexpr ws::Color kStruck{1.0f, 0.12f, 0.06f, 1};

    /// The screen's words for a zone: "HEART SHOT", "HEAD SHOT", "BODY SHOT", "LEG SHOT".
    static const char* title(rules::HitZone z);

    /// Cuts `animal` away around the zone `zone`, struck at `point` by a round from `muzzle`.
    void show(ws::Engine& world, ws::GameObject& animal, rules::HitZone zone, ws::Vec3 point, ws::Vec3 muzzle);
    /// Gives every shape its own colour back and takes the markers away.
    void hide(ws::Engine& world);
    bool showing() const { return showing_; }
    /// The struck zone's marker while showing (null otherwise): a box in the struck part.
    ws::GameObject* zoneMarker() const;

private:
    struct Kept {
        ws::Ref<ws::ShapeRenderer> shape;
        ws::Color color;
    };
    std::vector<Kept> kept_;
    std::vector<ws::Ref<ws::GameObject>> made_;
    ws::Ref<ws::GameObject> zone_;
    bool showing_ = false;
};
