// The menu scene's controller. For now it holds the carry-over state: the process-wide
// fields the menu fills (mode, level, rifle, bullet) and every hunting scene reads when it
// starts. They live for the whole process and only their writers change them.
#pragma once

#include <vector>

#include "platform/behaviour.h"

namespace ws {
class Registry;
}

class MainMenu : public ws::Behaviour {
public:
    // ---- carry-over state (process-wide) ----------------------------------------------
    /// Level to play: 1-40 numbered levels, 41 the endless arena, 0 the versus entry.
    static int currentLevel;
    /// Mode of the hunt: 0-2 campaign, 3 campaign variant, 4 endless waves,
    /// 5 second level track, 6 versus.
    static int currentMode;
    /// Campaign level being played, as the progress keys record it.
    static int UnlockLevels;
    /// Second-track counterpart of UnlockLevels.
    static int UnlockLevelsA;
    /// Cached copy of the stored "TotalUnlockedLevels".
    static int TotalUnlockedLevels;
    /// Rifle in use (armory index 0-10).
    static int currentGun;
    /// Bullet kind in use; drawn anew at every hunt start.
    static int currentbullet;
    /// Cash paid for a completed level.
    static int currentCash;
    /// Base ammunition; a level starts with this plus 3.
    static int currentAmmo;
    /// Cash balance as the menu last loaded it from "reward".
    static int totalCash;
    /// Diamond balance as the menu last loaded it from "_Diamonds".
    static int totalDiamonds;
    /// The live menu controller.
    static ws::Ref<MainMenu> instance;
    /// Return straight to the mode panel on the next menu visit.
    static bool ishomemu;

    // ---- designer fields ---------------------------------------------------------------
    /// Cash price of each animal of the menu's animal choice.
    std::vector<int> animalsPrices;
    /// Diamond price of each animal.
    std::vector<int> animalsdiamondsPrices;
    /// The animal chosen in the menu.
    int animalIndex = 0;

    /// The chosen animal's prices as the menu last had them; false when no menu has run in
    /// this process. Hunting scenes read them after the menu scene is gone.
    static bool chosenAnimalPrices(int& cash, int& diamonds);

    void awake() override;
    void onDestroy() override;

    static void bind(ws::Registry& r);

private:
    void keepPrices() const;
};
