// Store keys the menu keeps for itself (the shared ones are in state/stored_keys.h).
#pragma once

#include "state/stored_keys.h"

namespace menukeys {

inline constexpr const char* EquippedGun = "EquippedGun";       // rifle taken into the last hunt (0-10)
inline constexpr const char* EquippedBullet = "EquippedBullet"; // bullet taken into the last hunt (0-10)
inline constexpr const char* LoggedInUser = keys::LoggedInUser;

} // namespace menukeys
