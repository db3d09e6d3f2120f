// The carry-over state: the process-wide values the menu fills (mode, level, rifle, bullet,
// balances) and every hunting scene reads when it starts. They live for the whole process
// and only their writers change them. The console and the scenes reach them as static
// fields of MainMenu ("MainMenu.currentLevel"), which registers them under these names.
#pragma once

namespace carry {

/// Level to play: 1-40 numbered levels, 41 the endless arena, 0 the versus entry.
inline int currentLevel = 0;
/// Mode of the hunt: 0-2 campaign, 3 campaign variant, 4 endless waves,
/// 5 second level track, 6 versus.
inline int currentMode = 0;
/// Campaign level being played, as the progress keys record it.
inline int UnlockLevels = 0;
/// Second-track counterpart of UnlockLevels.
inline int UnlockLevelsA = 0;
/// Cached copy of the stored "TotalUnlockedLevels".
inline int TotalUnlockedLevels = 0;
/// Rifle in use (armory index 0-10): the owned rifle on display when the hunt starts,
/// else the one of the last hunt (stored "EquippedGun").
inline int currentGun = 0;
/// Bullet in use (armory index 0-10), chosen as the rifle is (stored "EquippedBullet");
/// the hunt flies it (weapon/bullet_choice.h).
inline int currentbullet = 0;
/// Cash paid for a completed level.
inline int currentCash = 1000;
/// Base ammunition; a level starts with this plus 3.
inline int currentAmmo = 5;
/// Copy of the stored cash balance "reward", reloaded every menu frame; nothing is
/// decided by it (the store is the balance).
inline int totalCash = 0;
/// Copy of the stored diamond balance "_Diamonds", likewise.
inline int totalDiamonds = 0;
/// Return straight to the mode panel on the next menu visit.
inline bool ishomemu = false;
/// The rate dialog has been answered (stored "rate" is 1); nothing else reads it.
inline bool isRate = false;
/// Zeroed on every menu's first frame; nothing else uses them.
inline int CounterforUnlockAllGuns = 0;
inline int CounterforUnlockAllbullets = 0;
inline int currentLevelForTesting = 0;

/// The chosen animal's cash and diamond prices as the menu last kept them.
struct AnimalPrices {
    bool valid = false; ///< false until a menu has kept prices in this process
    int cash = 0;
    int diamonds = 0;
};
inline AnimalPrices keptAnimalPrices;
/// Set by the menu when it registers: keeps the live menu's current choice, if a menu is up.
inline void (*keepLiveAnimalPrices)() = nullptr;

/// The chosen animal's prices (the live menu's, else the last kept); false when no menu has
/// run in this process. Hunting scenes read them after the menu scene is gone.
bool chosenAnimalPrices(int& cash, int& diamonds);

} // namespace carry
