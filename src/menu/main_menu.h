// The menu scene's controller: its panels, the one string-keyed button dispatch, mode and
// level selection, the start of a hunt, store links and native dialogs, and the armory
// (rifle and bullet browsers, purchases, markers, unlock-all; defined in armory.cpp).
//
// It fills the carry-over state (state/carry_over.h) and registers it under its own name,
// as the scenes and the console know it ("MainMenu.currentLevel").
//
// Everything it shows or hides is a scene object switched on or off; a designer reference
// that is missing stops the operation that needs it (the loop logs it). Calls to the ad
// manager are made only when one exists.
#pragma once

#include <string>
#include <vector>

#include "state/hunt_rules.h"
#include "platform/behaviour.h"
#include "platform/handle.h"

namespace ws {
class Registry;
class Text;
class AudioSource;
} // namespace ws

class MainMenu : public ws::Behaviour {
public:
    /// The live menu controller.
    static ws::Ref<MainMenu> instance;

    // ---- panels -------------------------------------------------------------------------
    /// One overlay per level slot from 0 (slot i is level i + 1).
    std::vector<ws::Ref<ws::GameObject>> levelsButton;
    /// One lock marker per level slot from 0.
    std::vector<ws::Ref<ws::GameObject>> lockButtonLevelSelection;
    /// The three pages of level buttons; exactly one is shown.
    ws::Ref<ws::GameObject> phase1LevelSelection, phase2LevelSelection, phase3LevelSelection;
    /// The daily reward panel.
    ws::Ref<ws::GameObject> dailyRewardsss;
    /// The JOURNAL panel; the back key closes it to the main panel.
    ws::Ref<ws::GameObject> journalPanel;
    /// 0: the main panel; 2: the panel opened instead after leaving a hunt by "homemu".
    std::vector<ws::Ref<ws::GameObject>> Mainpanel;
    /// 0: the rifle and bullet selection; 1: its companion panel.
    std::vector<ws::Ref<ws::GameObject>> GunSelection;
    ws::Ref<ws::GameObject> ModesSelection;
    ws::Ref<ws::GameObject> LevelSelection;
    /// Optional: the level list's title, naming the mode ("SELECT LEVEL - WILD TRACK").
    ws::Ref<ws::Text> levelTitle;
    /// Optional: the line that says what unlocks a locked level, hidden again after
    /// kLevelMessageSeconds.
    ws::Ref<ws::Text> levelMessage;
    static constexpr double kLevelMessageSeconds = 3.0;
    /// The store panel (opened by "store" and when a purchase cannot be paid).
    ws::Ref<ws::GameObject> InAppPanel;
    ws::Ref<ws::GameObject> quitPanel;
    /// The settings' "Erase all progress?" confirmation; the back key closes it.
    ws::Ref<ws::GameObject> resetConfirm;
    /// The settings toggles' "OFF" marks, shown while the "ON" marks are not.
    ws::Ref<ws::GameObject> soundOffMark, musicOffMark;
    /// Shown while a hunt is being started.
    ws::Ref<ws::GameObject> loadingPanel;
    /// Sound effects on / background music on (working state, restored from the store).
    bool isSound = true;
    bool isMusic = true;
    /// The background music: paused while music is off.
    ws::Ref<ws::AudioSource> Music;
    /// The sound-effect source: its object is active exactly while sound is on.
    ws::Ref<ws::AudioSource> sound;
    /// Optional mark of the music toggle, shown while music is on (the toggle shows its state).
    ws::Ref<ws::GameObject> musicOnMark;
    /// The balances on screen.
    ws::Ref<ws::Text> CashText, DiamondsText;

    // ---- armory ---------------------------------------------------------------------------
    /// Rifle on display: index of a child of `guns`.
    int gunIndex = 0;
    /// Bullet on display: index of a child of `bullets`.
    int BulletIndex = 0;
    /// Animal choice; no bounds. Hunting scenes read its prices.
    int animalIndex = 0;
    /// One rifle model per rifle, as ordered children; hidden when a hunt starts.
    ws::Ref<ws::GameObject> guns;
    /// One bullet model per bullet, as ordered children.
    ws::Ref<ws::GameObject> bullets;
    /// One bullet button per bullet, as ordered children, each with a focusable button.
    ws::Ref<ws::GameObject> bulletsa;
    /// The bullet browser's next and previous arrows.
    ws::Ref<ws::GameObject> nextButtonb, PrevButtonb;
    /// Cash and diamond prices by rifle index, by bullet index and by animal index.
    std::vector<int> WeaponPrices, DiamondsPrices;
    std::vector<int> bulletPrices, BulletdiamondsPrices;
    std::vector<int> animalsPrices, animalsdiamondsPrices;
    /// Prices of the rifle and of the bullet on display. With the diamond text set the two
    /// show their numbers apart; without it the cash text shows the whole price
    /// ("2500 $ + 10 DIAMONDS").
    ws::Ref<ws::Text> PriceText, PriceDiamonds;
    ws::Ref<ws::Text> PriceTextb, PriceDiamondsb;
    /// Optional: "EQUIPPED" (the rifle / bullet of the last hunt), "OWNED", or "" for the
    /// rifle and the bullet on display.
    ws::Ref<ws::Text> gunStatus, bulletStatus;
    /// The store's line saying what a refused purchase lacks ("YOU NEED 4700 $ MORE"); empty
    /// when the store is opened from its own button.
    ws::Ref<ws::Text> shortfallText;
    /// One power bar per rifle / bullet, parallel to `guns` / `bullets`.
    ws::Ref<ws::GameObject> gunsPower, bulletPower;
    /// Buy controls and equip button of the rifle on display, and of the bullet.
    ws::Ref<ws::GameObject> purchaseScnerio, equipButton;
    ws::Ref<ws::GameObject> purchaseScneriob, equipButtonb;
    /// The rifle restored when the menu was created; written only.
    int GG = 0;
    /// Marker of rifle N at element N (1-10), hidden once it is bought with currency.
    std::vector<ws::Ref<ws::GameObject>> gunindexxred;
    /// Marker of bullet N at element N (1-4), hidden once it is bought with currency.
    std::vector<ws::Ref<ws::GameObject>> bulletindexxred;

    // ---- video offers (paid by the ad manager, which clears the flags) --------------------
    bool iswatchbool = false;       ///< cash video requested
    bool iswatchboolgun = false;    ///< video for the rifle on display requested
    bool iswatchboolbullet = false; ///< video for the bullet on display requested
    /// The cash video offer, hidden once paid.
    ws::Ref<ws::GameObject> rewardedvideofile;
    /// "NO VIDEO AVAILABLE": shown by the ad manager when a video is asked for and none is loaded.
    ws::Ref<ws::GameObject> novideopanel;

    // ---- lifecycle ------------------------------------------------------------------------
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // ---- menu operations ------------------------------------------------------------------
    /// The button dispatch: exact, case-sensitive texts; an unknown text does nothing.
    void ButtonsArgument(std::string btn);
    /// Every text ButtonsArgument acts on, so a scene binding another fails its load.
    static std::vector<std::string> buttonWords();
    /// One step back through the panels (store, quit, main, levels, armory).
    void BackOperation();
    /// Sets the mode, names it in the level list and shows each level's lock as the stored
    /// progress has it (levelOpen).
    void modeSelection(int mode);
    /// Whether level `level` (1-40) is open in `mode`: in the campaign modes up to one past
    /// "levelsUnlock"; on the Wild Track (5) also up to one past "levelsUnlockunlock".
    static bool levelOpen(Mode mode, int level);
    /// A tap on the lock of `level`: levelMessage says what unlocks it.
    void lockedLevel(int level);
    void HideLevelMessage();
    /// Picks a level and opens the rifle selection.
    void levelSelection(int level);
    /// Records the picked level in the campaign modes; saves the store.
    void NewLevelSystem(int Level);
    void PlayCurrentUnlockedLevel();
    /// The versus entry: mode 6, level 0.
    void RANDOMLEVEL();
    void CheckLevelUnlock();
    /// The three level pages as a ring.
    void NextFromLevelSeelection();
    void PrevsFromLevelSeelection();
    /// Endless and versus skip the armory and start at once with the last hunt's rifle and bullet.
    void isendlesstrue();
    /// Loads the hunting scene of `currentLevel` (the delayed call "StartGame").
    void StartGame();
    /// Writes the balances into CashText and DiamondsText.
    void Scoredisplay();
    /// Opens the game's store page.
    void Amarket();
    /// Opens the address a button passes (cross promotion, privacy policy).
    void CrossPromoAds(std::string adLink);
    void Privacy(std::string st);
    /// Native dialogs: "Quit Game" (yes quits, no steps back) and the rate prompt.
    void ShowQuitDialog();
    void ShowRateDialog();
    /// Reloads totalCash and totalDiamonds from the store (after any change of a balance).
    void reloadBalances();
    /// Video offers: set the request flag and ask the ad manager for a rewarded video
    /// (cash, the rifle on display, the bullet on display); the cash button adds 1000.
    void watchVideo();
    void watchVideog();
    void watchVideob();
    void AddCash();

    // ---- armory operations (armory.cpp) -----------------------------------------------------
    /// Clamps gunIndex to the rifles and shows that rifle with its buy or equip controls.
    void gunAssembler();
    /// The same for BulletIndex, with the bullet arrows.
    void BulletAssembler();
    /// Clamps BulletIndex to the bullet buttons.
    void BulletAssemblera();
    /// Buys the rifle / the bullet on display with both prices, or opens the store.
    void Purchase();
    void Purchase1();
    /// Records a currency purchase of the item on display for its marker.
    void gunset();
    void bulletset();
    /// Hides the markers of the items bought with currency.
    void guncheck();
    void bulletcheck();
    /// Applies an unlock-all grant when its stored text is "True".
    void UnlockAllGunsFunc();
    void UnlockAllbulletsFunc();
    /// Step an index by one, with no clamp and no redraw.
    void NectGun();
    void PrevGun();
    void NectBullet();
    void Prevbullet();
    void Nectanimals();
    void Prevanimals();
    /// Set an index, with no clamp and no redraw.
    void CheckGunSelected(int id);
    void CheckBUlletSelected(int id);
    void Checkcurrentanimal(int id);

    static void bind(ws::Registry& r);

    /// The name of the rifle (or bullet) on display when a rewarded video would unlock it
    /// (not owned, one of items 1-10), else "".
    std::string videoOffer(bool rifle) const;

    /// The stored rifle or bullet of the last hunt when it is still owned, else 0.
    static int equipped(const char* ownedPrefix, const char* equippedKey);

private:
    void keepPrices() const;
    /// Takes the rifle and the bullet on display into the hunt (the last hunt's where one is
    /// not owned), records them, and starts the hunt after `delay` seconds.
    void startHunt(double delay);
    /// The owned item on display, else the stored one of the last hunt; recorded as equipped.
    static int takeIntoHunt(const char* what, const char* ownedPrefix, const char* equippedKey, int onDisplay);
    /// The back key and the pad's B on the panels that sit over the menu's own steps: the
    /// daily rewards (their claim note first) and the journal; true when one was closed.
    bool backFromOverlay();
    void selectBulletButton();
    void refreshSoundObjects();
    /// Shows child `index` of `root` and hides the others; false when it has no such child.
    static bool showOnly(ws::GameObject& root, int index);
    /// Shows the purchase state of the rifle on display (creation step and browser step).
    void showRifleOffer();

    // The armory's two browsers show, sell and mark their goods alike (armory.cpp).
    enum class Goods { Rifles, Bullets };
    struct Ware;
    static const Ware& ware(Goods g);
    /// The item last shown (stored), kept within the models, shown with its power bar.
    void restoreBrowser(Goods g);
    /// Keeps the index on display within the models; their count, 0 (logged) without any.
    int browse(Goods g);
    /// Shows the model and power bar on display and stores it as the one last shown.
    void showBrowsed(Goods g);
    /// The buy or equip controls, the price and the status line of the item on display.
    void showOffer(Goods g);
    /// Buys the item on display when the stored balances pay both prices, else opens the
    /// store; true when it is owned afterwards (also when it already was).
    bool buy(Goods g);
    /// True, with a log line, when a hunt button is tapped so soon after a purchase that the
    /// tap is the second half of a double tap on BUY (the hunt button takes BUY's place).
    bool tapBelongsToPurchase(const char* button) const;
    void markBought(Goods g);
    void hideBoughtMarkers(Goods g);
    void grantAll(Goods g);
    bool startLoggedNoScene_ = false;
    double boughtAt_ = -1; ///< real time of the last purchase that swapped BUY for a hunt button, s
};
