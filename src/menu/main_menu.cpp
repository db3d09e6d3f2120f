/*
 * Runs the main menu: button words arrive in ButtonsArgument, which switches panels, browses the
 * armory, stores settings and starts hunts. Which panels are active is the menu's only record of
 * where the player is, and BackOperation reads it to choose the step back. Balances, progress and
 * ownership live in the settings store; the carry:: variables take copies and choices across to
 * the hunting scenes. awake draws the menu, start then seeds missing store entries and draws the
 * armory again, and update refreshes the balances and handles the back key. A hunt goes from
 * levelSelection through startHunt to a delayed StartGame, which loads the scene.
 */
#include "menu/main_menu.h"

#include <algorithm>

#include "hunt/game_manager.h"
#include "menu/menu_detail.h"
#include "menu/menu_keys.h"
#include "menu/menu_offers.h"
#include "platform/adsdk.h"
#include "platform/audio.h"
#include "platform/device.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "platform/registry.h"
#include "platform/scenes.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "state/carry_over.h"
#include "state/hunt_rules.h"
#include "state/levels.h"
#include "state/store_links.h"
#include "state/stored_keys.h"

using namespace ws;
using namespace menu_detail;

// Set in awake and again in start. Callbacks that may run after a menu is gone reach it through
// here and test for null instead of holding a this pointer.
Ref<MainMenu> MainMenu::instance;

namespace {
// The next and previous animal buttons move animalIndex without a range check, so an index outside
// the list, or an empty list, has to give 0 here.
int entryOr0(const std::vector<int>& list, int i) { return i >= 0 && size_t(i) < list.size() ? list[size_t(i)] : 0; }
} // namespace

namespace menu_detail {

// Dereferences the current engine without a test, so the menu's helpers may be called only while
// one is running.
Engine& world() { return *Engine::current(); }
SettingsStore& store() { return world().store(); }

// A panel not set in the scene costs a warning and this one step; the caller carries on. Where
// half a switch would strand the player, callers check with allPresent first.
void show(const Ref<GameObject>& o, bool on, const char* field) {
    if (GameObject* g = o.get()) {
        g->setActive(on);
        return;
    }
    warnMissing(field);
}

// The slot number goes into the warned name, as in "Mainpanel[2]", so two missing slots of one
// list are reported separately.
void showAt(const std::vector<Ref<GameObject>>& list, size_t i, bool on, const char* field) {
    if (i < list.size() && list[i]) {
        list[i]->setActive(on);
        return;
    }
    warnMissing((std::string(field) + "[" + std::to_string(i) + "]").c_str());
}

// Looks at the object's own switch, not its parents': a panel left on inside a hidden parent still
// counts as shown.
bool isShown(const Ref<GameObject>& o) { return o && o->activeSelf(); }

bool isShownAt(const std::vector<Ref<GameObject>>& list, size_t i) { return i < list.size() && isShown(list[i]); }

void warnMissing(const char* field) {
    // Once per field and world: a panel pressed a hundred times says it once.
    static Engine* warnedWorld = nullptr;
    static std::vector<std::string> warned;
    // The list belongs to one engine; when another becomes current it is emptied, so the new
    // world's gaps are reported again.
    if (warnedWorld != Engine::current()) {
        warnedWorld = Engine::current();
        warned.clear();
    }
    for (const auto& w : warned)
        if (w == field) return;
    // Stores a copy of the text, because showAt passes a pointer into a temporary string that is
    // gone after the call.
    warned.emplace_back(field);
    logWarning(std::string("MENU: MainMenu.") + field + " is not set in the menu scene; that step is skipped");
}

std::string indexedKey(const char* prefix, int i) { return std::string(prefix) + std::to_string(i); }

} // namespace menu_detail

// ---- animal prices kept for the hunting scenes ------------------------------------------------

// The prices outlive the menu scene: a hunting scene shows them after it is gone.
void MainMenu::keepPrices() const {
    // Runs when the menu is destroyed and also on request through carry::keepLiveAnimalPrices, so
    // the prices kept are those of the animal on display at that moment.
    carry::keptAnimalPrices = {true, entryOr0(animalsPrices, animalIndex),
                               entryOr0(animalsdiamondsPrices, animalIndex)};
}

// ---- creation, first frame, frame ---------------------------------------------------------------

void MainMenu::awake() {
    // Registered at once as well as on the first frame: the daily calendar may start before
    // this menu does and must reach the live menu, not the last scene's.
    instance = this;
    SettingsStore& s = store();

    guncheck();
    show(phase1LevelSelection, true, "phase1LevelSelection");
    bulletcheck();

    carry::TotalUnlockedLevels = s.getInt(keys::TotalUnlockedLevels);

    restoreBrowser(Goods::Rifles);
    GG = gunIndex;

    // The calendar comes up at the first menu of every run, so a day's reward waiting is seen
    // (the stored flag once kept it hidden on every launch after the very first); coming back
    // from a hunt it stays down, and OpenCalendar brings it up.
    static bool calendarShownThisRun = false;
    show(dailyRewardsss, !calendarShownThisRun, "dailyRewardsss");
    calendarShownThisRun = true;
    s.setInt(keys::IsDaiilyReward, 1);

    showRifleOffer();

    restoreBrowser(Goods::Bullets);
    selectBulletButton();

    // Mainpanel[0] is the main panel and Mainpanel[2] the modes, so with this flag set the menu
    // opens on the modes instead.
    if (carry::ishomemu) {
        showAt(Mainpanel, 0, false, "Mainpanel");
        showAt(Mainpanel, 2, true, "Mainpanel");
    }

    ads::call(&Adverts::_test_banner_small);
    ads::call(&Adverts::hideLargeBanner);

    for (const auto* list : {&WeaponPrices, &DiamondsPrices, &bulletPrices, &BulletdiamondsPrices})
        for (int p : *list)
            if (p < 0) {
                logWarning("MENU: a price list of the menu holds the negative price " + std::to_string(p) +
                           "; that item cannot be bought");
                // Leaves the inner loop only: each of the four lists reports its first negative
                // price and the check goes on with the next list.
                break;
            }
}

void MainMenu::start() {
    SettingsStore& s = store();
    world().module<Device>().setKeepAwake(true);
    carry::CounterforUnlockAllGuns = 0;
    carry::CounterforUnlockAllbullets = 0;
    carry::currentLevelForTesting = 0;

    // Tests for the key, not for 0: a player who has spent everything keeps a balance of 0 and is
    // not given the starting 200 again. The diamonds below follow the same rule.
    if (!s.hasKey(keys::reward)) s.setInt(keys::reward, 200);
    carry::totalCash = s.getInt(keys::reward);
    if (!s.hasKey(keys::Diamonds)) s.setInt(keys::Diamonds, 5);
    carry::totalDiamonds = s.getInt(keys::Diamonds);
    if (carry::totalCash < 0 || carry::totalDiamonds < 0)
        logWarning("MENU: the stored balances are negative (cash " + std::to_string(carry::totalCash) + ", diamonds " +
                   std::to_string(carry::totalDiamonds) +
                   "); they are kept, and nothing with a price above them can be bought");

    // takeIntoHunt falls back to rifle 0 and bullet 0 when nothing else is owned, so both must be
    // marked as owned before a hunt can start.
    if (!s.hasKey(indexedKey(keys::gunPrefix, 0))) s.setInt(indexedKey(keys::gunPrefix, 0), 1);
    if (!s.hasKey(indexedKey(keys::bulPrefix, 0))) s.setInt(indexedKey(keys::bulPrefix, 0), 1);

    UnlockAllGunsFunc();
    // The creation drew the armory before the first rifle and bullet were seeded and before
    // a grant was applied; draw both again so a fresh install shows them owned.
    if (guns && guns->childCount() > 0) gunAssembler();
    if (bullets && bullets->childCount() > 0) BulletAssembler();

    CheckLevelUnlock();
    instance = this;

    // Sets the flag but does not clear it; ShowRateDialog stores the 1 once the player has rated
    // or declined.
    if (s.getInt(keys::rate) == 1) carry::isRate = true;

    // The stored values are the reverse of the flags: 0 means on and 1 means off. The "sound" and
    // "music" buttons write them the same way round.
    isSound = s.getInt(keys::sound) == 0;
    isMusic = s.getInt(keys::music) == 0;
    refreshSoundObjects();

    // After a finished hunt the main panel is skipped. modeSelection has to run again for the mode
    // just played, because the level completed may have opened the next lock.
    if (gameManager::isLevelComplete) {
        showAt(Mainpanel, 0, false, "Mainpanel");
        modeSelection(carry::currentMode);
        // Back in the mode just played: its level list, not an empty screen.
        show(LevelSelection, true, "LevelSelection");
    }

    // The one-time welcome gift of 500 diamonds, added to the 5 a fresh install was seeded with
    // above. Setting FirstTime to 1 keeps it from being paid at the next start.
    if (s.getInt(keys::FirstTime) == 0) {
        s.setInt(keys::Diamonds, rules::addToBalance(s.getInt(keys::Diamonds), 500));
        s.setInt(keys::FirstTime, 1);
        // totalDiamonds was read before the gift, so it is read again here.
        reloadBalances();
    }
}

void MainMenu::update() {
    Scoredisplay();
    // The phone's back key (the desktop's Escape) and the pad's B step back through the menus;
    // an advertisement on screen keeps the key for its own close control.
    const Input& in = world().module<Input>();
    // The advertisement module may be absent; then no advertisement counts as showing and the back
    // key works as usual.
    const AdSdk* sdk = world().findModule<AdSdk>();
    const bool advert = sdk && sdk->showing().has_value();
    if (!in.padButtonDown(PadButton::B) && !(in.getKeyDown(Key::Escape) && !advert)) return;
    // While the hunt loads, the menu is on its way out: nothing to go back to.
    if (isShown(loadingPanel) || backFromOverlay()) return;
    // Reached when neither the loading screen nor an overlay took the press, so a single press
    // does not close an overlay and also step back in the panel behind it.
    BackOperation();
}

namespace {
// Presses the button at `path` under `root` as a tap would; false when it is not there to tap.
bool pressButton(const Ref<GameObject>& root, std::string_view path) {
    GameObject* o = root ? root->findChild(path) : nullptr;
    // Being active itself is not enough: a button under a hidden parent is no target for a tap.
    // Returning false for it lets backFromOverlay try the next close button.
    auto* b = o && o->activeInHierarchy() ? o->getComponent<Button>() : nullptr;
    if (!b || !b->isActiveAndEnabled() || !b->isInteractable()) return false;
    b->invokeOnClick();
    return true;
}
} // namespace

// Returns true when an overlay used up the press, even if it could not be closed, so update does
// not go on to BackOperation. The calendar is looked at before the journal.
bool MainMenu::backFromOverlay() {
    if (isShown(dailyRewardsss)) {
        // The claim's note first, then the calendar, each as its own close control does.
        if (!pressButton(dailyRewardsss, "RewardPanel/Close") && !pressButton(dailyRewardsss, "Window/Close"))
            dailyRewardsss->setActive(false);
        // With the claim's note open, the first press closes the note and the calendar takes
        // another. If neither close button can be tapped, the calendar is switched off directly,
        // so the player cannot get stuck in it.
        return true;
    }
    if (isShown(journalPanel)) {
        // Without a main panel to return to, the journal stays open rather than leaving an empty
        // screen; the press still counts as used.
        if (!allPresent(*this, "back", {needAt("Mainpanel", Mainpanel, 0)})) return true;
        journalPanel->setActive(false);
        Mainpanel[0]->setActive(true);
        return true;
    }
    return false;
}

void MainMenu::onDestroy() { keepPrices(); }

void MainMenu::Scoredisplay() {
    // The store is the balance: whatever paid last (a claim, a video, a hunt) shows at once.
    reloadBalances();
    // Thousands grouped in the player's number style ("1,300" or "1.300").
    if (CashText) {
        std::string v = fmt::number(int64_t(carry::totalCash), "N0");
        // update calls this on each frame, so the text is assigned only when the formatted number
        // differs.
        if (CashText->text != v) CashText->text = std::move(v);
    } else {
        warnMissing("CashText");
    }
    if (DiamondsText) {
        std::string v = fmt::number(int64_t(carry::totalDiamonds), "N0");
        if (DiamondsText->text != v) DiamondsText->text = std::move(v);
    } else {
        warnMissing("DiamondsText");
    }
}

// Overwrites the carry:: copies from the store. Since update gets here on each frame, an amount
// changed only in carry::totalCash or carry::totalDiamonds is lost at the next one; a payment must
// be written to the store.
void MainMenu::reloadBalances() {
    carry::totalCash = store().getInt(keys::reward);
    carry::totalDiamonds = store().getInt(keys::Diamonds);
}

// The three video requests differ only in the flag member they hand over, along with that member's
// name as text.
void MainMenu::watchVideo() { menuoffers::requestVideo(&MainMenu::iswatchbool, "iswatchbool"); }
void MainMenu::watchVideog() { menuoffers::requestVideo(&MainMenu::iswatchboolgun, "iswatchboolgun"); }
void MainMenu::watchVideob() { menuoffers::requestVideo(&MainMenu::iswatchboolbullet, "iswatchboolbullet"); }
void MainMenu::AddCash() { menuoffers::addCash(); }

// Brings the scene into line with isSound and isMusic, so it must follow any change of either.
// Sound is switched through its game object, while music is paused and resumed, which keeps its
// place in the track. Each object is optional and skipped without a warning.
void MainMenu::refreshSoundObjects() {
    if (sound) sound->gameObject()->setActive(isSound);
    if (Music) {
        if (isMusic) Music->unPause();
        else Music->pause();
    }
    if (musicOnMark) musicOnMark->setActive(isMusic);
    if (soundOffMark) soundOffMark->setActive(!isSound);
    if (musicOffMark) musicOffMark->setActive(!isMusic);
}

// ---- the dispatch -------------------------------------------------------------------------------

// Kept in step with the branches of ButtonsArgument below.
std::vector<std::string> MainMenu::buttonWords() {
    // bind registers these as the arguments of ButtonsArgument. The dispatch compares its own
    // strings and does not consult this list, so a new branch needs its word added here by hand.
    return {"play",     "quit",       "store",   "setting",     "back",        "Yes",         "rateUs",
            "MoreGames", "nextGun",   "nextGuna", "prevGun",    "prevGuna",    "nextanimals", "prevanimals",
            "nextbullet", "prevbullet", "nextbulleta", "prevbulleta", "equipb", "equip",      "equipl",
            "purchase", "purchasebb", "sound",   "music",       "SSS",         "pla",         "SSSb"};
}

// Words match exactly, including case. Branches that swap one panel for another check with
// allPresent that they have both before touching either, so a missing one leaves the screen as it
// was.
void MainMenu::ButtonsArgument(std::string btn) {
    if (btn == "play") {
        if (!allPresent(*this, "play",
                        {needAt("Mainpanel", Mainpanel, 0), need("ModesSelection", ModesSelection),
                         need("LevelSelection", LevelSelection)}))
            return;
        showAt(Mainpanel, 0, false, "Mainpanel");
        show(ModesSelection, false, "ModesSelection");
        show(LevelSelection, true, "LevelSelection");
    } else if (btn == "quit") {
        if (!allPresent(*this, "quit", {needAt("Mainpanel", Mainpanel, 0), need("quitPanel", quitPanel)})) return;
        showAt(Mainpanel, 0, false, "Mainpanel");
        show(quitPanel, true, "quitPanel");
        ads::call(&Adverts::test_MediumRectangle);
    } else if (btn == "store") {
        if (!allPresent(*this, "store", {need("InAppPanel", InAppPanel)})) return;
        // Text left from an earlier shortfall would make no sense when the store is opened from
        // its button.
        if (shortfallText) shortfallText->text.clear();
        show(InAppPanel, true, "InAppPanel");
    } else if (btn == "setting") {
        // The settings can be opened from the main panel or from the armory; this hides whichever
        // of the two is behind them.
        if (isShownAt(Mainpanel, 0)) {
            showAt(Mainpanel, 0, false, "Mainpanel");
        } else {
            if (!allPresent(*this, "setting", {needAt("GunSelection", GunSelection, 0), needAt("GunSelection", GunSelection, 1)}))
                return;
            showAt(GunSelection, 0, false, "GunSelection");
            showAt(GunSelection, 1, false, "GunSelection");
        }
    } else if (btn == "back") {
        BackOperation();
    } else if (btn == "Yes") {
        world().module<Device>().requestQuit();
    } else if (btn == "rateUs") {
        Amarket();
    } else if (btn == "MoreGames") {
        world().module<Device>().openUrl(storelinks::developerPage());
    } else if (btn == "nextGun" || btn == "nextGuna") {
        // The index moves first, without a range check here, and gunAssembler then works from the
        // new value. The bullet branches keep the same order.
        ++gunIndex;
        gunAssembler();
    } else if (btn == "prevGun" || btn == "prevGuna") {
        --gunIndex;
        gunAssembler();
    } else if (btn == "nextanimals") {
        // Nothing is redrawn in this branch; the index is read by keepPrices, where a value
        // outside the price lists gives 0.
        ++animalIndex;
    } else if (btn == "prevanimals") {
        --animalIndex;
    } else if (btn == "nextbullet") {
        ++BulletIndex;
        BulletAssembler();
        BulletAssemblera();
    } else if (btn == "prevbullet") {
        --BulletIndex;
        BulletAssembler();
    } else if (btn == "nextbulleta") {
        ++BulletIndex;
        BulletAssembler();
        // The two words ending in "a" also select the bullet button, which "nextbullet" and
        // "prevbullet" leave alone.
        selectBulletButton();
    } else if (btn == "prevbulleta") {
        --BulletIndex;
        BulletAssembler();
        selectBulletButton();
    } else if (btn == "equipb") {
        // When the tap is taken as meant for the purchase, neither the hunt nor the advertisement
        // calls below may run. "equip" has the same guard with its own label and a delay of 1.0
        // instead of 1.2.
        if (tapBelongsToPurchase("LOAD & HUNT")) return;
        startHunt(1.2);
        ads::call(&Adverts::LoadssssAd);
        ads::call(&Adverts::_test_banner_small);
        ads::call(&Adverts::test_MediumRectangle);
    } else if (btn == "equip") {
        if (tapBelongsToPurchase("EQUIP & HUNT")) return;
        startHunt(1.0);
        ads::call(&Adverts::LoadssssAd);
    } else if (btn == "equipl") {
        selectBulletButton();
    } else if (btn == "purchase") {
        Purchase();
    } else if (btn == "purchasebb") {
        Purchase1();
        selectBulletButton();
    } else if (btn == "sound") {
        // Stores the opposite of the new flag: sound that was on (before is true) goes off and is
        // stored as 1, which start reads back as off.
        const bool before = isSound;
        isSound = !isSound;
        store().setInt(keys::sound, before ? 1 : 0);
        refreshSoundObjects();
    } else if (btn == "music") {
        const bool before = isMusic;
        isMusic = !isMusic;
        store().setInt(keys::music, before ? 1 : 0);
        refreshSoundObjects();
    } else if (btn == "SSS") {
        // Rifle 0 is seeded as owned in start, so it can show the equip button and hide the
        // purchase part without looking at the store. Other rifles are left as they are.
        if (gunIndex == 0) {
            if (!allPresent(*this, "SSS", {need("equipButton", equipButton), need("purchaseScnerio", purchaseScnerio)}))
                return;
            show(equipButton, true, "equipButton");
            show(purchaseScnerio, false, "purchaseScnerio");
        }
    } else if (btn == "pla") {
        setEnabled(true);
    } else if (btn == "SSSb") {
        // The same shortcut for bullet 0; the redraw and the selection below run for whichever
        // bullet is on display.
        if (BulletIndex == 0) {
            if (!allPresent(*this, "SSSb", {need("equipButtonb", equipButtonb), need("purchaseScneriob", purchaseScneriob)}))
                return;
            show(equipButtonb, true, "equipButtonb");
            show(purchaseScneriob, false, "purchaseScneriob");
        }
        BulletAssembler();
        selectBulletButton();
    }
    // Any other text does nothing.
}

// Used by the "back" button, by update and by the "no" answer of the quit dialog. The first branch
// that matches wins, so the order matters: the reset question is closed before the settings, and
// the store before the armory it may cover.
void MainMenu::BackOperation() {
    // Each step checks what it switches before switching anything.
    if (isShown(resetConfirm)) {
        resetConfirm->setActive(false);
    } else if (isShownAt(Mainpanel, 1) || isShownAt(Mainpanel, 2)) {
        // Settings or the modes: back to the main panel.
        if (!allPresent(*this, "back", {needAt("Mainpanel", Mainpanel, 0)})) return;
        Mainpanel[1]->setActive(false);
        if (Mainpanel.size() > 2 && Mainpanel[2]) Mainpanel[2]->setActive(false);
        Mainpanel[0]->setActive(true);
    } else if (isShown(InAppPanel)) {
        // The store can be opened over the armory. GunSelection[0] still being on tells that case
        // apart, and then GunSelection[1] is switched back on as the store closes.
        const bool armory = isShownAt(GunSelection, 0);
        if (armory && !allPresent(*this, "back", {needAt("GunSelection", GunSelection, 1)})) return;
        InAppPanel->setActive(false);
        if (armory) GunSelection[1]->setActive(true);
    } else if (isShown(quitPanel)) {
        if (!allPresent(*this, "back", {needAt("Mainpanel", Mainpanel, 0)})) return;
        quitPanel->setActive(false);
        // Takes down the large banner that goes with the quit panel; the "quit" button requests it
        // when it opens that panel.
        ads::call(&Adverts::hideLargeBanner);
        Mainpanel[0]->setActive(true);
    } else if (isShownAt(Mainpanel, 0)) {
        // On the main panel there is nothing further back, so the step opens the quit question.
        // Another step back closes it again through the branch above.
        if (!allPresent(*this, "back", {need("quitPanel", quitPanel)})) return;
        Mainpanel[0]->setActive(false);
        quitPanel->setActive(true);
    } else if (isShown(LevelSelection)) {
        if (!allPresent(*this, "back", {needAt("Mainpanel", Mainpanel, 0)})) return;
        LevelSelection->setActive(false);
        Mainpanel[0]->setActive(true);
    } else if (isShownAt(GunSelection, 0)) {
        // The armory needs both its own parts and the level list before it closes, because the
        // level list is the screen it returns to.
        if (!allPresent(*this, "back", {needAt("GunSelection", GunSelection, 1), need("LevelSelection", LevelSelection)}))
            return;
        GunSelection[0]->setActive(false);
        GunSelection[1]->setActive(false);
        LevelSelection->setActive(true);
    }
}

// ---- modes and levels -----------------------------------------------------------------------------

namespace {
const char* modeName(Mode mode) {
    switch (mode) {
    case Mode::HardHunt: return "HARD HUNT";
    case Mode::Endless: return "ENDLESS";
    case Mode::WildTrack: return "WILD TRACK";
    case Mode::Versus: return "VERSUS";
    // Campaign has no case of its own, so it shares this title with any mode not named above.
    default: return "CAMPAIGN";
    }
}
} // namespace

bool MainMenu::levelOpen(Mode mode, int level) {
    SettingsStore& s = store();
    // The highest level completed opens the one after it.
    int reached = s.getInt(keys::levelsUnlock);
    // This mode also counts its own progress and takes the larger of the two: with 3 and 6 stored,
    // levels 1 to 7 are open.
    if (mode == Mode::WildTrack) reached = std::max(reached, s.getInt(keys::levelsUnlockunlock));
    // With 3 levels completed, 4 is open and 5 is locked; with none completed, level 1 is still
    // open. Numbers below 1 are refused.
    return level >= 1 && level <= reached + 1;
}

void MainMenu::modeSelection(int mode) {
    // Set before anything is drawn, since lockedLevel later judges a tapped level by this mode.
    carry::currentMode = mode;
    SettingsStore& s = store();
    // The stored values are read again at every step, as the progress may change under us.
    // Every lock is set both ways: a mode with fewer levels open closes them again.
    for (size_t i = 0; i < lockButtonLevelSelection.size(); ++i)
        if (lockButtonLevelSelection[i]) lockButtonLevelSelection[i]->setActive(!levelOpen(modes::of(mode), int(i) + 1));
    // The bound is inclusive: a stored total of 2 switches off buttons 0, 1 and 2, as far as the
    // list reaches.
    for (int i = 0; size_t(i) < levelsButton.size() && i <= s.getInt(keys::TotalUnlockedLevels); ++i)
        if (levelsButton[size_t(i)]) levelsButton[size_t(i)]->setActive(false);
    if (Text* t = levelTitle.get()) t->text = std::string("SELECT LEVEL - ") + modeName(modes::of(mode));
    // A message still on screen was about the mode chosen before.
    HideLevelMessage();
}

void MainMenu::lockedLevel(int level) {
    // A level that is open needs no message. For a locked one, say 5, the text asks for level 4 to
    // be completed.
    if (levelOpen(modes::of(carry::currentMode), level)) return;
    Text* t = levelMessage.get();
    if (!t) {
        warnMissing("levelMessage");
        return;
    }
    t->text = "Complete level " + std::to_string(level - 1) + " to unlock level " + std::to_string(level);
    t->gameObject()->setActive(true);
    // Without this, the timer of an earlier tap would hide the new message too soon. The method is
    // named by a string here and in bind, so renaming it means changing all of these.
    cancelInvoke("HideLevelMessage");
    invoke("HideLevelMessage", kLevelMessageSeconds);
}

void MainMenu::HideLevelMessage() {
    if (Text* t = levelMessage.get()) t->gameObject()->setActive(false);
}

void MainMenu::CheckLevelUnlock() {
    SettingsStore& s = store();
    const int total = s.getInt(keys::TotalUnlockedLevels);
    // Decided once for the whole list: with a total of 5 and a selected level of 3, buttons 0 to 4
    // go on; with a selected level of 5, the same buttons go off. A total of 0 touches no button.
    const bool on = total > s.getInt(keys::SelectedLevel);
    for (int i = 0; i < total && size_t(i) < levelsButton.size(); ++i)
        if (levelsButton[size_t(i)]) levelsButton[size_t(i)]->setActive(on);
}

void MainMenu::NextFromLevelSeelection() {
    GameObject* pages[3] = {phase1LevelSelection.get(), phase2LevelSelection.get(), phase3LevelSelection.get()};
    for (int i = 0; i < 3; ++i)
        if (pages[i] && pages[i]->activeSelf()) {
            // The three pages form a ring, so the third leads back to the first. The first active
            // page found counts as the current one; if none is active, nothing changes.
            GameObject* next = pages[(i + 1) % 3];
            // Checked before anything is hidden, so the current page stays up when its neighbour
            // is not set.
            if (!next) {
                warnMissing("phaseNLevelSelection");
                return;
            }
            for (GameObject* p : pages)
                if (p) p->setActive(p == next);
            return;
        }
}

void MainMenu::PrevsFromLevelSeelection() {
    GameObject* pages[3] = {phase1LevelSelection.get(), phase2LevelSelection.get(), phase3LevelSelection.get()};
    for (int i = 0; i < 3; ++i)
        if (pages[i] && pages[i]->activeSelf()) {
            // Adding 2 modulo 3 is one step back without a negative index: page 0 leads to page 2,
            // and page 2 to page 1.
            GameObject* prev = pages[(i + 2) % 3];
            if (!prev) {
                warnMissing("phaseNLevelSelection");
                return;
            }
            for (GameObject* p : pages)
                if (p) p->setActive(p == prev);
            return;
        }
}

void MainMenu::NewLevelSystem(int Level) {
    SettingsStore& s = store();
    if (modes::isCampaign(modes::of(carry::currentMode))) {
        carry::UnlockLevels = Level;
        // Seeds the total from the selected level once; a total already stored is left alone.
        // Outside the campaign neither value changes, and just the flush below runs.
        if (!s.hasKey(keys::TotalUnlockedLevels)) s.setInt(keys::TotalUnlockedLevels, s.getInt(keys::SelectedLevel));
    }
    s.flush();
}

void MainMenu::levelSelection(int level) {
    // All three are checked first, so the level list is not closed unless the armory can take its
    // place.
    if (!allPresent(*this, "levelSelection",
                    {needAt("GunSelection", GunSelection, 0), needAt("GunSelection", GunSelection, 1),
                     need("LevelSelection", LevelSelection)}))
        return;
    carry::currentLevel = level;
    showAt(GunSelection, 0, true, "GunSelection");
    show(LevelSelection, false, "LevelSelection");
    showAt(GunSelection, 1, true, "GunSelection");
    // The level is kept twice: StartGame reads the carry:: copy, and the stored one outlasts this
    // run.
    store().setInt(keys::CurrentLevel, carry::currentLevel);
}

void MainMenu::PlayCurrentUnlockedLevel() {
    carry::UnlockLevels = store().getInt(keys::SelectedLevel);
    carry::UnlockLevelsA = store().getInt(keys::SelectedLevelA);
}

void MainMenu::RANDOMLEVEL() {
    carry::currentMode = int(Mode::Versus);
    // Level 0 lies below the range levelOpen accepts; StartGame passes it on to sceneForLevel like
    // any other number.
    carry::currentLevel = 0;
}

void MainMenu::isendlesstrue() {
    // Relies on the order of the Mode values: whatever is declared from Endless onward takes this
    // path, except WildTrack. A mode added to the enum later joins it by its position.
    if (const Mode m = modes::of(carry::currentMode); m >= Mode::Endless && m != Mode::WildTrack) {
        // No armory step: the rifle and bullet of the last hunt go again.
        gunIndex = equipped(keys::gunPrefix, menukeys::EquippedGun);
        BulletIndex = equipped(keys::bulPrefix, menukeys::EquippedBullet);
        show(bullets, false, "bullets");
        ButtonsArgument("equipb");
    }
}

// ---- the start of a hunt --------------------------------------------------------------------------

int MainMenu::equipped(const char* ownedPrefix, const char* equippedKey) {
    // The stored choice counts only if it lies within 0 to 10 and is owned; otherwise item 0 is
    // used. A stored 12 gives 0, and so does a stored 4 whose ownership entry is 0.
    const int e = store().getInt(equippedKey);
    return e >= 0 && e <= 10 && store().getInt(indexedKey(ownedPrefix, e)) > 0 ? e : 0;
}

int MainMenu::takeIntoHunt(const char* what, const char* ownedPrefix, const char* equippedKey, int onDisplay) {
    // With item 5 on display but not owned, and item 2 equipped last and still owned, the hunt
    // gets 2.
    int pick = onDisplay;
    // Only what the player owns goes into the hunt; the first rifle and bullet always are.
    if (store().getInt(indexedKey(ownedPrefix, pick)) <= 0) {
        pick = equipped(ownedPrefix, equippedKey);
        logInfo(std::string("MENU: ") + what + " " + std::to_string(onDisplay) +
                " on display is not owned; the hunt starts with " + what + " " + std::to_string(pick));
    }
    // Written after a fallback too, so the stored choice names what really went into the hunt and
    // is the fallback for the next one.
    store().setInt(equippedKey, pick);
    return pick;
}

void MainMenu::startHunt(double delay) {
    // Checked before any choice is stored or panel switched: without the loading panel the start
    // is called off as a whole.
    if (!allPresent(*this, "equip", {need("guns", guns), need("loadingPanel", loadingPanel)})) return;
    carry::currentGun = takeIntoHunt("rifle", keys::gunPrefix, menukeys::EquippedGun, gunIndex);
    carry::currentbullet = takeIntoHunt("bullet", keys::bulPrefix, menukeys::EquippedBullet, BulletIndex);
    show(guns, false, "guns");
    show(loadingPanel, true, "loadingPanel");
    // The loading panel is up during this delay, and update ignores the back key while it shows.
    // StartGame is found by this name, so it has to match the entry in bind.
    invoke("StartGame", delay);
}

void MainMenu::StartGame() {
    // A negative result means that no scene holds the level.
    const int scene = levels::sceneForLevel(carry::currentLevel, true);
    if (scene < 0) {
        // No hunting scene holds this level: leaving the loading overlay up would hold the
        // player there for good, so the armory comes back instead.
        logWarning("MENU: level " + std::to_string(carry::currentLevel) + " has no hunting scene; nothing is loaded");
        show(loadingPanel, false, "loadingPanel");
        show(guns, true, "guns");
        return;
    }
    world().scenes().load(scene);
}

// ---- links and dialogs ----------------------------------------------------------------------------

void MainMenu::Amarket() { world().module<Device>().openUrl(storelinks::detailsPage()); }

void MainMenu::CrossPromoAds(std::string adLink) { world().module<Device>().openUrl(adLink); }

void MainMenu::Privacy(std::string st) { world().module<Device>().openUrl(st); }

void MainMenu::ShowQuitDialog() {
    // The "yes" callback keeps a reference to this module, which must therefore live as long as
    // the dialog. The "no" callback goes through instance, as the menu may be gone by the time the
    // player answers.
    Device& d = world().module<Device>();
    d.showYesNo(
        "Quit Game", "Do you Really want to Quit?", [&d] { d.requestQuit(); },
        [] {
            if (MainMenu* m = instance.get()) m->BackOperation();
        });
}

void MainMenu::ShowRateDialog() {
    world().module<Device>().showRateDialog(
        "Like this game?", "Please rate to support Developers and for future updates!", storelinks::ratePage(),
        [](RateAnswer a) {
            // Rating and declining both settle the matter for good. Any other answer leaves the
            // stored flag alone, so start does not mark the game as rated.
            if (a == RateAnswer::Rate || a == RateAnswer::Decline) {
                Engine* w = Engine::current();
                // The answer can arrive after the engine is gone, hence the test; the flag for
                // this run is set either way.
                if (w) w->store().setInt(keys::rate, 1);
                carry::isRate = true;
            }
        },
        this);
}

// ---- registration -----------------------------------------------------------------------------------

void MainMenu::bind(Registry& r) {
    // Lets other code ask for the displayed animal's prices without knowing this class. With no
    // live menu the call does nothing, and the prices kept by onDestroy stand.
    carry::keepLiveAnimalPrices = [] {
        if (MainMenu* m = instance.get()) m->keepPrices();
    };
    // The static fields are registered under the menu's name but stored in carry::, so their
    // values survive the menu scene. Field and operation names are plain strings, separate from
    // the C++ names, so renaming a member does not rename its entry.
    r.type<MainMenu>("MainMenu")
        .instanceField("instance", &MainMenu::instance)
        .staticField("currentLevel", &carry::currentLevel)
        .staticField("currentMode", &carry::currentMode)
        .staticField("UnlockLevels", &carry::UnlockLevels)
        .staticField("UnlockLevelsA", &carry::UnlockLevelsA)
        .staticField("TotalUnlockedLevels", &carry::TotalUnlockedLevels)
        .staticField("currentGun", &carry::currentGun)
        .staticField("currentbullet", &carry::currentbullet)
        .staticField("currentCash", &carry::currentCash)
        .staticField("currentAmmo", &carry::currentAmmo)
        .staticField("totalCash", &carry::totalCash)
        .staticField("totalDiamonds", &carry::totalDiamonds)
        .staticField("ishomemu", &carry::ishomemu)
        .staticField("isRate", &carry::isRate)
        .staticField("CounterforUnlockAllGuns", &carry::CounterforUnlockAllGuns)
        .staticField("CounterforUnlockAllbullets", &carry::CounterforUnlockAllbullets)
        .staticField("currentLevelForTesting", &carry::currentLevelForTesting)
        .field("levelsButton", &MainMenu::levelsButton)
        .field("lockButtonLevelSelection", &MainMenu::lockButtonLevelSelection)
        .field("guns", &MainMenu::guns)
        .field("phase1LevelSelection", &MainMenu::phase1LevelSelection)
        .field("phase2LevelSelection", &MainMenu::phase2LevelSelection)
        .field("phase3LevelSelection", &MainMenu::phase3LevelSelection)
        .field("dailyRewardsss", &MainMenu::dailyRewardsss)
        .field("journalPanel", &MainMenu::journalPanel)
        .field("Mainpanel", &MainMenu::Mainpanel)
        .field("GunSelection", &MainMenu::GunSelection)
        .field("ModesSelection", &MainMenu::ModesSelection)
        .field("LevelSelection", &MainMenu::LevelSelection)
        .field("InAppPanel", &MainMenu::InAppPanel)
        .field("quitPanel", &MainMenu::quitPanel)
        .field("resetConfirm", &MainMenu::resetConfirm)
        .field("soundOffMark", &MainMenu::soundOffMark)
        .field("musicOffMark", &MainMenu::musicOffMark)
        .field("loadingPanel", &MainMenu::loadingPanel)
        .field("isSound", &MainMenu::isSound)
        .field("isMusic", &MainMenu::isMusic)
        .field("Music", &MainMenu::Music)
        .field("sound", &MainMenu::sound)
        .field("musicOnMark", &MainMenu::musicOnMark)
        .field("CashText", &MainMenu::CashText)
        .field("DiamondsText", &MainMenu::DiamondsText)
        .field("gunIndex", &MainMenu::gunIndex)
        .field("BulletIndex", &MainMenu::BulletIndex)
        .field("animalIndex", &MainMenu::animalIndex)
        .field("bullets", &MainMenu::bullets)
        .field("bulletsa", &MainMenu::bulletsa)
        .field("nextButtonb", &MainMenu::nextButtonb)
        .field("PrevButtonb", &MainMenu::PrevButtonb)
        .field("WeaponPrices", &MainMenu::WeaponPrices)
        .field("DiamondsPrices", &MainMenu::DiamondsPrices)
        .field("bulletPrices", &MainMenu::bulletPrices)
        .field("BulletdiamondsPrices", &MainMenu::BulletdiamondsPrices)
        .field("animalsPrices", &MainMenu::animalsPrices)
        .field("animalsdiamondsPrices", &MainMenu::animalsdiamondsPrices)
        .field("PriceText", &MainMenu::PriceText)
        .field("PriceDiamonds", &MainMenu::PriceDiamonds)
        .field("PriceTextb", &MainMenu::PriceTextb)
        .field("PriceDiamondsb", &MainMenu::PriceDiamondsb)
        .field("gunStatus", &MainMenu::gunStatus)
        .field("shortfallText", &MainMenu::shortfallText)
        .field("bulletStatus", &MainMenu::bulletStatus)
        .field("levelTitle", &MainMenu::levelTitle)
        .field("levelMessage", &MainMenu::levelMessage)
        .field("gunsPower", &MainMenu::gunsPower)
        .field("bulletPower", &MainMenu::bulletPower)
        .field("purchaseScnerio", &MainMenu::purchaseScnerio)
        .field("equipButton", &MainMenu::equipButton)
        .field("purchaseScneriob", &MainMenu::purchaseScneriob)
        .field("equipButtonb", &MainMenu::equipButtonb)
        .field("GG", &MainMenu::GG)
        .field("gunindexxred", &MainMenu::gunindexxred)
        .field("bulletindexxred", &MainMenu::bulletindexxred)
        .field("iswatchbool", &MainMenu::iswatchbool)
        .field("iswatchboolgun", &MainMenu::iswatchboolgun)
        .field("iswatchboolbullet", &MainMenu::iswatchboolbullet)
        .field("rewardedvideofile", &MainMenu::rewardedvideofile)
        .field("novideopanel", &MainMenu::novideopanel)
        .op("ButtonsArgument", &MainMenu::ButtonsArgument)
        .opArgs("ButtonsArgument", buttonWords())
        .op("BackOperation", &MainMenu::BackOperation)
        .op("modeSelection", &MainMenu::modeSelection)
        .op("lockedLevel", &MainMenu::lockedLevel)
        .op("HideLevelMessage", &MainMenu::HideLevelMessage)
        .op("levelSelection", &MainMenu::levelSelection)
        .op("NewLevelSystem", &MainMenu::NewLevelSystem)
        .op("PlayCurrentUnlockedLevel", &MainMenu::PlayCurrentUnlockedLevel)
        .op("RANDOMLEVEL", &MainMenu::RANDOMLEVEL)
        .op("CheckLevelUnlock", &MainMenu::CheckLevelUnlock)
        .op("NextFromLevelSeelection", &MainMenu::NextFromLevelSeelection)
        .op("PrevsFromLevelSeelection", &MainMenu::PrevsFromLevelSeelection)
        .op("isendlesstrue", &MainMenu::isendlesstrue)
        .op("StartGame", &MainMenu::StartGame)
        .op("Scoredisplay", &MainMenu::Scoredisplay)
        .op("Amarket", &MainMenu::Amarket)
        .op("CrossPromoAds", &MainMenu::CrossPromoAds)
        .op("Privacy", &MainMenu::Privacy)
        .op("ShowQuitDialog", &MainMenu::ShowQuitDialog)
        .op("ShowRateDialog", &MainMenu::ShowRateDialog)
        .op("reloadBalances", &MainMenu::reloadBalances)
        .op("watchVideo", &MainMenu::watchVideo)
        .op("watchVideog", &MainMenu::watchVideog)
        .op("watchVideob", &MainMenu::watchVideob)
        .op("AddCash", &MainMenu::AddCash)
        .op("gunAssembler", &MainMenu::gunAssembler)
        .op("BulletAssembler", &MainMenu::BulletAssembler)
        .op("BulletAssemblera", &MainMenu::BulletAssemblera)
        .op("Purchase", &MainMenu::Purchase)
        .op("Purchase1", &MainMenu::Purchase1)
        .op("gunset", &MainMenu::gunset)
        .op("bulletset", &MainMenu::bulletset)
        .op("guncheck", &MainMenu::guncheck)
        .op("bulletcheck", &MainMenu::bulletcheck)
        .op("UnlockAllGunsFunc", &MainMenu::UnlockAllGunsFunc)
        .op("UnlockAllbulletsFunc", &MainMenu::UnlockAllbulletsFunc)
        .op("NectGun", &MainMenu::NectGun)
        .op("PrevGun", &MainMenu::PrevGun)
        .op("NectBullet", &MainMenu::NectBullet)
        .op("Prevbullet", &MainMenu::Prevbullet)
        .op("Nectanimals", &MainMenu::Nectanimals)
        .op("Prevanimals", &MainMenu::Prevanimals)
        .op("CheckGunSelected", &MainMenu::CheckGunSelected)
        .op("CheckBUlletSelected", &MainMenu::CheckBUlletSelected)
        .op("Checkcurrentanimal", &MainMenu::Checkcurrentanimal);
}
