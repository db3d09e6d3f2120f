/*
 * Hands one registry to the static bind of class after class; what gets registered is written in
 * those bind functions, so a new behaviour needs both its own bind and a call here.
 */
#include "animals/register.h"

#include "animals/animal_controller.h"
#include "animals/animation_script.h"
#include "animals/attack_ai.h"
#include "animals/blood_trail.h"
#include "animals/carcass.h"
#include "animals/damage_manager.h"
#include "animals/endless_enemy.h"
#include "animals/waves.h"

void registerAnimalTypes(ws::Registry& r) {
    Animal_Controller::bind(r);
    AnimationScript::bind(r);
    DamageManager::bind(r);
    BloodTrail::bind(r);
    Carcass::bind(r);
    Attack_AI::bind(r);
    ENEMYBorn::bind(r);
    Generateenemy::bind(r);
    Enemy::bind(r);
    EnemyCounter::bind(r);
    Wavegenerater::bind(r);
    Wavwww::bind(r);
}
