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

namespace {
// The prices outlive the menu scene: a hunting scene shows them after it is gone.
struct KeptPrices {
    bool valid = false;
    int cash = 0, diamonds = 0;
} g_kept;

int entryOr0(const std::vector<int>& list, int i) { return i >= 0 && size_t(i) < list.size() ? list[size_t(i)] : 0; }
} // namespace

void MainMenu::keepPrices() const {
    g_kept.valid = true;
    g_kept.cash = entryOr0(animalsPrices, animalIndex);
    g_kept.diamonds = entryOr0(animalsdiamondsPrices, animalIndex);
}

bool MainMenu::chosenAnimalPrices(int& cash, int& diamonds) {
    if (MainMenu* m = instance.get()) m->keepPrices();
    if (!g_kept.valid) return false;
    cash = g_kept.cash;
    diamonds = g_kept.diamonds;
    return true;
}

void MainMenu::awake() { instance = this; }

void MainMenu::onDestroy() { keepPrices(); }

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
        .staticField("ishomemu", &MainMenu::ishomemu)
        .field("animalsPrices", &MainMenu::animalsPrices)
        .field("animalsdiamondsPrices", &MainMenu::animalsdiamondsPrices)
        .field("animalIndex", &MainMenu::animalIndex);
}
