#include "hunt/register.h"

#include "hunt/environment_placer.h"
#include "hunt/game_manager.h"

void registerHuntTypes(ws::Registry& r) {
    gameManager::bind(r);
    enviornmentinstieaiate::bind(r);
}
