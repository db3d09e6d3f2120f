#include "hunt/game_manager.h"

#include "platform/registry.h"

ws::Ref<gameManager> gameManager::instance;
int gameManager::ammo = 0;
bool gameManager::isLevelComplete = false;
int gameManager::Wavescount = 0;

void gameManager::bind(ws::Registry& r) {
    r.type<gameManager>("gameManager")
        .instanceField("instance", &gameManager::instance)
        .staticField("ammo", &gameManager::ammo)
        .staticField("isLevelComplete", &gameManager::isLevelComplete)
        .staticField("Wavescount", &gameManager::Wavescount);
}
