// Store keys the menu keeps for itself (the shared ones are in state/stored_keys.h).
#pragma once

namespace menukeys {

inline constexpr const char* EquippedGun = "EquippedGun";       // rifle taken into the last hunt (0-10)
inline constexpr const char* EquippedBullet = "EquippedBullet"; // bullet taken into the last hunt (0-10)
inline constexpr const char* LoggedInUser = "LoggedInUser";     // text: the account logged in, "" when none

} // namespace menukeys
