#include "weapon/register.h"

#include "weapon/gun.h"

void registerWeaponTypes(ws::Registry& r) { Gun::bind(r); }
