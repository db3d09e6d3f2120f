/*
 * Counts a versus match down and reports the loss to the game manager when the time runs out. Each
 * update first looks for a panel, then asks whether the match is already decided, and only then
 * takes off the frame's time. Elapsed time is not stored but derived from the time left.
 */
#include "hunt/versus_clock.h"

#include <algorithm>
#include <cmath>

#include "hunt/game_manager.h"
#include "state/hunt_rules.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "state/carry_over.h"

using namespace ws;

namespace {

bool up(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

} // namespace

void VersusMatchClock::start() {
    // The negated comparison refuses NaN along with zero and negative lengths.
    if (!(matchSeconds > 0) || !std::isfinite(matchSeconds)) {
        logWarning("HUNT: VersusMatchClock on '" + gameObject()->path() + "': matchSeconds must be above 0; using 150");
        matchSeconds = 150;
    }
    timeLeft = matchSeconds;
}

// With a 150 s match and 147.5 s left this gives 2500. The clamp keeps the last frame's overshoot
// from exceeding the match length.
int VersusMatchClock::elapsedMs() const {
    return int(std::lround(std::clamp(matchSeconds - timeLeft, 0.0f, matchSeconds) * 1000));
}

void VersusMatchClock::update() {
    gameManager* gm = gameManager::instance.get();
    if (!gm || modes::of(carry::currentMode) != Mode::Versus) return;
    const bool between = up(gm->betselectionpannel) || up(gm->waitingpannel) || up(gm->foundoppnentpannel) ||
                         up(gm->ismultiplayercomplete) || up(gm->ismultiplayerlevelfail) || up(gm->loadingPanal);
    if (between || !up(gm->Player)) {
        // With no panel up but the player object inactive, the time left is kept, so the clock
        // only pauses.
        if (between) {
            timeLeft = matchSeconds;
            // No displayed second is -1, so the next match writes its first time even when the
            // number has not changed.
            shownSecond_ = -1;
        }
        return;
    }
    // The winning shot plays out to its result whatever the clock says.
    if (gm->versusDecided()) return;
    timeLeft -= float(Engine::current()->time().deltaTime);
    const int second = int(std::floor(std::max(0.0f, timeLeft)));
    if (second != shownSecond_) {
        shownSecond_ = second;
        gm->DisplayTime(float(second));
    }
    if (timeLeft <= 0) gm->versusLost();
}

void VersusMatchClock::bind(Registry& r) {
    r.type<VersusMatchClock>("VersusMatchClock")
        .field("matchSeconds", &VersusMatchClock::matchSeconds)
        .field("timeLeft", &VersusMatchClock::timeLeft);
}
