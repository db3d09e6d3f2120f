// The armory's bullet in the hunt. The bullet the player takes into a hunt
// (carry::currentbullet, armory index 0-10) picks the slow-motion shot's flight (one of
// the bullet-time templates weapon/bullettime_0-5, each its own camera path) and the
// model the bullet camera follows: the projectile of the armory's cartridge, weapon/projectileN
// (its tip, a jacket, a boat tail and a faint trail; tools/menu_scene.py writes both).
#pragma once

#include <string>

namespace ws {
class GameObject;
}

namespace bulletchoice {

/// Bullets the armory sells (indices 0-10).
inline constexpr int kBullets = 11;
/// Bullet-time templates (flights 0-5).
inline constexpr int kFlights = 6;
/// Name of the child of a bullet-time copy's flying bullet that carries the flight model.
inline constexpr const char* kModelName = "BulletModel";

/// The bullet as the hunt uses it: an index outside 0-10 (a damaged carry-over) is bullet 0.
int normalized(int bullet);
/// The flight of a bullet: bullets 0-5 fly flights 0-5, bullets 6-10 flights 0-4 again.
int flightOf(int bullet);
/// The flight model of a bullet: "weapon/projectile3".
std::string modelTemplate(int bullet);
/// Puts a copy of the bullet's flight model, nose forward and about 12 cm long, on the
/// flying bullet of the bullet-time copy `rig` and hides its stand-in shape. Returns the
/// model, or null (the stand-in stays, one "WEAPON: " log line) when the rig has no flying
/// bullet or the model template is missing.
ws::GameObject* dress(ws::GameObject& rig, int bullet);

} // namespace bulletchoice
