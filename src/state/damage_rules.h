// What a rifle shot does to an animal: the armory's figures (the bars the armory prints are
// these numbers, tools/menu_scene.py reads them from here) and the damage of a hit by zone.
#pragma once

#include <array>

namespace rules {

/// Where a round struck an animal. Heart stands for the front third of the torso, where
/// heart and lungs sit.
enum class HitZone { Head, Heart, Body, Leg };

/// The armory's rifle and bullet figures, 0-100, by armory index 0-10.
inline constexpr std::array<int, 11> kRiflePower{25, 32, 40, 48, 55, 62, 70, 78, 85, 92, 100};
inline constexpr std::array<int, 11> kRifleRange{30, 36, 43, 50, 56, 62, 69, 76, 82, 88, 95};
inline constexpr std::array<int, 11> kBulletDamage{20, 28, 36, 44, 52, 60, 68, 76, 84, 92, 100};

/// The figures of an armory index; an index outside 0-10 reads as the starting one (0).
int riflePower(int gun);
int rifleRange(int gun);
int bulletDamage(int bullet);

/// A hit's result against an animal with `hp` hit points left.
struct HitOutcome {
    int damage = 0;      ///< hit points taken (never more than it had)
    int hpLeft = 0;      ///< what is left, 0 when it dies
    bool kills = false;  ///< hp reached 0
    bool wounds = false; ///< a leg hit that left it alive: it runs slowed and bleeds
};

/// Damage of a torso hit at `distanceM` metres: rifle power plus bullet damage in full up to
/// twice the rifle's RANGE figure in metres, falling evenly to half at four times it.
int bodyDamage(int power, int range, int bullet, float distanceM);

/// Head and heart kill at once; the body takes `bodyDamage`; a leg a third of it (rounded
/// down) and wounds. A dead animal (`hp` 0 or less) takes nothing.
HitOutcome resolveHit(HitZone zone, int power, int range, int bullet, float distanceM, int hp);

} // namespace rules
