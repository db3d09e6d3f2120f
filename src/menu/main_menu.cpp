#include "menu/main_menu.h"

#include "platform/registry.h"

int MainMenu::currentLevel = 0;
int MainMenu::currentMode = 0;
int MainMenu::UnlockLevels = 0;
int MainMenu::UnlockLevelsA = 0;
int MainMenu::TotalUnlockedLevels = 0;
int MainMenu::currentGun = 0;
int MainMenu::currentbullet = 0;
int MainMenu::currentCash = 1000;
int MainMenu::currentAmmo = 5;
int MainMenu::totalCash = 0;
int MainMenu::totalDiamonds = 0;
ws::Ref<MainMenu> MainMenu::instance;
bool MainMenu::ishomemu = false;

void MainMenu::bind(ws::Registry& r) {
    r.type<MainMenu>("MainMenu")
        .instanceField("instance", &MainMenu::instance)
        .staticField("currentLevel", &MainMenu::currentLevel)
        .staticField("currentMode", &MainMenu::currentMode)
        .staticField("UnlockLevels", &MainMenu::UnlockLevels)
        .staticField("UnlockLevelsA", &MainMenu::UnlockLevelsA)
        .staticField("TotalUnlockedLevels", &MainMenu::TotalUnlockedLevels)
        .staticField("currentGun", &MainMenu::currentGun)
        .staticField("currentbullet", &MainMenu::currentbullet)
        .staticField("currentCash", &MainMenu::currentCash)
        .staticField("currentAmmo", &MainMenu::currentAmmo)
        .staticField("totalCash", &MainMenu::totalCash)
        .staticField("totalDiamonds", &MainMenu::totalDiamonds)
        .staticField("ishomemu", &MainMenu::ishomemu);
}
