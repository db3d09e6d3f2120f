// A predator on the hunter: the reach test, the health it takes by the second, and the
// HUD's attack warning circle, shared by the charging animals (Animal_Controller "Attack")
// and the dangerous ones (Attack_AI).
#pragma once

#include "platform/math.h"

namespace ws {
class Slider;
}

namespace animals {

/// Whether the hunter at `hunter` is within `reach` units of the animal at `self` along the
/// ground. Heights are left out: the hunter stands on a raised firing spot above the animals.
bool inReach(ws::Vec3 self, ws::Vec3 hunter, float reach);

/// Takes `perSecond * dt` health units (never below the slider's minimum) from `health`;
/// a slider whose maximum is under 1 holds no health and is left alone. True when the health
/// is empty afterwards.
bool bite(ws::Slider& health, float perSecond, float dt);

/// Shows the hunting controller's attack warning circle (`iscircleobj`) while some living
/// attacker of the current world is on the hunter, and hides it otherwise.
void refreshAttackWarning();

} // namespace animals
