// The keyword action of an animation state: attached to states in controller files
// ({"type": "AnimationScript", "args": "dead"}), it runs when its state is entered.
#pragma once

#include <string>

#include "platform/animation.h"
#include "platform/audio.h"

namespace ws {
class Registry;
}

class AnimationScript : public ws::StateBehaviour {
public:
    /// The action keyword: "dead", "run", "walk", "attack", "roar" or "girlDead".
    std::string args;
    /// Not read: the roar is the source on the scene object named "Roar".
    ws::Ref<ws::AudioSource> roar;

    /// "dead" marks the machine's animal dead and counts the kill (once per animal);
    /// "run" sets "isRun", "walk" sets "walk", "attack" clears "isRun", "roar" plays the
    /// roar, "girlDead" fails the level. Any other text does nothing.
    void onStateEnter(ws::Animator& animator, const ws::AnimatorStateInfo& state, int layer) override;

    static void bind(ws::Registry& r);
};
