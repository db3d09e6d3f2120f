// The rifle's and the bullet's word to the hunting journal (state/journal.h): a round fired,
// a round that struck an animal, an animal it killed, with what the journal keeps of them.
#pragma once

#include "platform/math.h"

namespace ws {
class GameObject;
}

/// A round left the rifle.
void journalShot();
/// A hit on `animal` at `point` (world units, taken as metres), in the zone read as `zone`;
/// `firstOfRound` is the round's first hit on an animal, `killed` that it took the last hit points.
void journalHit(ws::GameObject& animal, const ws::Vec3& point, const char* zone, bool firstOfRound, bool killed);
