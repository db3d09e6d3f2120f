/*
 * Turns armory indices into figures and a shot into damage by zone and distance. Callers look the
 * figures up first and pass them on, since the damage functions take figures, not indices.
 */
#include "state/damage_rules.h"

#include <algorithm>
#include <cmath>

namespace rules {

namespace {
int pick(const std::array<int, 11>& table, int index) {
    return index >= 0 && index < int(table.size()) ? table[size_t(index)] : table[0];
}
} // namespace

int riflePower(int gun) { return pick(kRiflePower, gun); }
int rifleRange(int gun) { return pick(kRifleRange, gun); }
int bulletDamage(int bullet) { return pick(kBulletDamage, bullet); }

int bodyDamage(int power, int range, int bullet, float distanceM) {
    const double full = std::max(0, power) + std::max(0, bullet);
    const double reach = 2.0 * std::max(1, range); // metres of full damage
    // A NaN or infinite distance counts as point-blank, so it does full damage.
    double d = std::isfinite(distanceM) ? std::max(0.0f, distanceM) : 0.0;
    double share = 1.0;
    // With power 25, bullet 20 and range 30, 90 m gives share 0.75, so 33.75 rounds to 34.
    if (d > reach) share = std::max(0.5, 1.0 - 0.5 * (d - reach) / reach);
    return int(std::lround(full * share));
}

HitOutcome resolveHit(HitZone zone, int power, int range, int bullet, float distanceM, int hp) {
    HitOutcome o;
    if (hp <= 0) return o;
    int dmg = 0;
    switch (zone) {
    case HitZone::Head:
    case HitZone::Heart:
        dmg = hp;
        break;
    case HitZone::Body:
        dmg = bodyDamage(power, range, bullet, distanceM);
        break;
    case HitZone::Leg:
        dmg = bodyDamage(power, range, bullet, distanceM) / 3;
        break;
    }
    // Capping at hp keeps hpLeft from going negative.
    o.damage = std::min(dmg, hp);
    o.hpLeft = hp - o.damage;
    o.kills = o.hpLeft <= 0;
    o.wounds = zone == HitZone::Leg && !o.kills;
    return o;
}

} // namespace rules
