/*
 * Turns the entry into an animation state into a game effect chosen by the text in args. Some
 * keywords set Animator flags that Animal_Controller polls to move or stop; others reach the
 * HuntBoard or a scene sound and log a warning when it is absent.
 */
#include "animals/animation_script.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "state/hunt_board.h"

using namespace ws;

namespace {
std::string where(Animator& a) { return a.gameObject() ? "'" + a.gameObject()->path() + "'" : "an animator"; }
} // namespace

void AnimationScript::onStateEnter(Animator& a, const AnimatorStateInfo&, int) {
    if (args == "dead") {
        // A machine that comes back into its death state must not count the same kill twice.
        if (a.getBool("isDead")) return;
        // Set before counting, so re-entry stops at the check above. Without a HuntBoard the
        // animal is still marked dead.
        a.setBool("isDead", true);
        if (HuntBoard* gm = HuntBoard::live()) --gm->totalTarget;
        else logWarning("ANIMALS: AnimationScript \"dead\" on " + where(a) + ": no gameManager to count the kill");
    } else if (args == "run") {
        a.setBool("isRun", true);
    } else if (args == "walk") {
        a.setBool("walk", true);
    } else if (args == "attack") {
        // Halts the charge during the strike, since Animal_Controller::Attack() moves forward only
        // while "isRun" is set.
        a.setBool("isRun", false);
    } else if (args == "roar") {
        Engine* w = Engine::current();
        // Searched by name on each entry, so the sound object may appear later than the animal.
        GameObject* o = w ? w->find("Roar") : nullptr;
        AudioSource* s = o ? o->getComponent<AudioSource>() : nullptr;
        if (s) s->play();
        else logWarning("ANIMALS: AnimationScript \"roar\" on " + where(a) + ": no object \"Roar\" with an AudioSource");
    } else if (args == "girlDead") {
        if (HuntBoard* gm = HuntBoard::live()) gm->failLevel(HuntBoard::FailReason::CivilianKilled);
        else logWarning("ANIMALS: AnimationScript \"girlDead\" on " + where(a) + ": no gameManager to fail the level");
    }
}

void AnimationScript::bind(Registry& r) {
    r.type<AnimationScript>("AnimationScript").field("args", &AnimationScript::args).field("roar", &AnimationScript::roar);
}
