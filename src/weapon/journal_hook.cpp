/*
 * Passes shots, first hits and kills to the hunting journal, and hits to the versus ghost too.
 * Both functions go through the running engine's store, so an engine must be current when they are
 * called.
 */
#include "weapon/journal_hook.h"

#include "platform/device.h"
#include "platform/engine.h"
#include "platform/object.h"
#include "state/carry_over.h"
#include "state/hunt_board.h"
#include "state/journal.h"
#include "state/versus_ghost.h"
#include "widgets/shot_feedback.h"

using namespace ws;

void journalShot() { journal::recordShot(Engine::current()->store()); }

// A round that strikes two animals records one hit, as only the first carries firstOfRound, but
// each kill gets its own entry.
void journalHit(GameObject& animal, const Vec3& point, const char* zone, bool firstOfRound, bool killed) {
    SettingsStore& s = Engine::current()->store();
    if (firstOfRound) journal::recordHit(s);
    ghost::noteHit(firstOfRound, killed);
    if (!killed) return;
    // The hunter stands where the board's player is; a scene without one measures from the shot.
    Vec3 from = point;
    // With no board or player, from stays equal to point and the kill is recorded at 0 metres.
    if (HuntBoard* gm = HuntBoard::live(); gm && gm->Player) from = gm->Player->position();
    journal::Kill k;
    const auto* label = animal.getComponent<SpeciesLabel>();
    k.species = label && !label->title.empty() ? label->title : animal.name;
    k.level = carry::currentLevel;
    k.mode = carry::currentMode;
    k.rifle = carry::currentGun;
    k.bullet = carry::currentbullet;
    k.metres = (point - from).length();
    k.zone = zone;
    k.shots = journal::hunt().shots;
    k.time = static_cast<long long>(Engine::current()->module<Device>().unixTime());
    journal::recordKill(s, k);
}
