#include "menu/armory.h"

#include <algorithm>
#include <cmath>

#include "menu/main_menu.h"
#include "menu/menu_detail.h"
#include "menu/menu_keys.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "state/hunt_rules.h"
#include "state/stored_keys.h"

using namespace ws;
using namespace menu_detail;

namespace {
constexpr int kGrantedItems = 11; // an unlock-all grant covers indices 0-10

bool owned(const char* prefix, int i) { return store().getInt(indexedKey(prefix, i)) > 0; }

// "1500 $", "2500 $ + 10 DIAMONDS", "10 DIAMONDS", "FREE": one price for both currencies.
std::string priceLine(int cash, int diamonds) {
    std::string out;
    if (cash > 0) out = std::to_string(cash) + " $";
    if (diamonds > 0) out += (out.empty() ? "" : " + ") + std::to_string(diamonds) + (diamonds == 1 ? " DIAMOND" : " DIAMONDS");
    return out.empty() ? "FREE" : out;
}

// A scene that wires both texts shows the two numbers apart (beside its own icons); one
// that wires only the cash text gets the whole price in it.
void setPrices(const Ref<Text>& cashText, const char* cashField, const Ref<Text>& diamondText, int cash, int diamonds,
               bool known) {
    if (!cashText) {
        warnMissing(cashField);
    } else if (!known) {
        cashText->text = "--";
    } else {
        cashText->text = diamondText ? std::to_string(cash) : priceLine(cash, diamonds);
    }
    if (diamondText) diamondText->text = known ? std::to_string(diamonds) : "--";
}

// "EQUIPPED" for the item of the last hunt, "OWNED" for another owned one, "" otherwise.
void setStatus(const Ref<Text>& t, const char* ownedPrefix, const char* equippedKey, int i) {
    if (!t) return;
    const char* v = !owned(ownedPrefix, i) ? "" : MainMenu::equipped(ownedPrefix, equippedKey) == i ? "EQUIPPED" : "OWNED";
    if (t->text != v) t->text = v;
}

// Entry `i` of a designer price list; false (logged) when it is missing or negative.
bool priceAt(const std::vector<int>& list, const char* listName, int i, int& out) {
    if (i < 0 || size_t(i) >= list.size()) {
        logWarning(std::string("MENU: MainMenu.") + listName + " has no price for index " + std::to_string(i) + " (it lists " +
                   std::to_string(list.size()) + "); that item cannot be bought");
        return false;
    }
    out = list[size_t(i)];
    if (out < 0) {
        logWarning(std::string("MENU: MainMenu.") + listName + "[" + std::to_string(i) + "] is negative (" +
                   std::to_string(out) + "); that item cannot be bought");
        return false;
    }
    return true;
}
} // namespace

// What one browser sells, and where the menu keeps, shows and prices it. Field names go into
// the log lines, so they are the registered ones.
struct MainMenu::Ware {
    const char* noun;   // "rifle": log lines
    const char* plural; // "rifles"
    int MainMenu::*index;
    Ref<GameObject> MainMenu::*models;
    const char* modelsField;
    Ref<GameObject> MainMenu::*power;
    const char* ownedPrefix;  // + index: owned (1)
    const char* browsedKey;   // the item last shown
    const char* offeredKey;   // the item last offered for sale
    const char* equippedKey;  // the item of the last hunt
    const char* markPrefix;   // + index: bought with currency, its marker hidden
    int markedCount;          // items 1..markedCount carry a marker
    const char* grantKey;     // stored text "True": every item owned
    std::vector<int> MainMenu::*cashPrices;
    const char* cashPricesField;
    std::vector<int> MainMenu::*diamondPrices;
    const char* diamondPricesField;
    Ref<Text> MainMenu::*priceText;
    const char* priceTextField;
    Ref<Text> MainMenu::*priceDiamonds;
    Ref<Text> MainMenu::*status;
    Ref<GameObject> MainMenu::*purchase;
    const char* purchaseField;
    Ref<GameObject> MainMenu::*equip;
    const char* equipField;
    std::vector<Ref<GameObject>> MainMenu::*markers;
};

const MainMenu::Ware& MainMenu::ware(Goods g) {
    static const Ware rifles{"rifle", "rifles", &MainMenu::gunIndex, &MainMenu::guns, "guns", &MainMenu::gunsPower,
                             keys::gunPrefix, keys::gunbf, keys::gunIndex, menukeys::EquippedGun, keys::gunnPrefix, 10,
                             keys::UnlockAllWeapons, &MainMenu::WeaponPrices, "WeaponPrices", &MainMenu::DiamondsPrices,
                             "DiamondsPrices", &MainMenu::PriceText, "PriceText", &MainMenu::PriceDiamonds,
                             &MainMenu::gunStatus, &MainMenu::purchaseScnerio, "purchaseScnerio", &MainMenu::equipButton,
                             "equipButton", &MainMenu::gunindexxred};
    static const Ware bullets{"bullet", "bullets", &MainMenu::BulletIndex, &MainMenu::bullets, "bullets",
                              &MainMenu::bulletPower, keys::bulPrefix, keys::bulbf, keys::BulletIndex,
                              menukeys::EquippedBullet, keys::bulletPrefix, 4, keys::UnlockAllWeaponsbul,
                              &MainMenu::bulletPrices, "bulletPrices", &MainMenu::BulletdiamondsPrices,
                              "BulletdiamondsPrices", &MainMenu::PriceTextb, "PriceTextb", &MainMenu::PriceDiamondsb,
                              &MainMenu::bulletStatus, &MainMenu::purchaseScneriob, "purchaseScneriob",
                              &MainMenu::equipButtonb, "equipButtonb", &MainMenu::bulletindexxred};
    return g == Goods::Rifles ? rifles : bullets;
}

// ---- helpers --------------------------------------------------------------------------------

bool MainMenu::showOnly(GameObject& root, int index) {
    const size_t n = root.childCount();
    for (size_t i = 0; i < n; ++i) root.child(i)->setActive(false);
    if (index < 0 || size_t(index) >= n) return false;
    root.child(size_t(index))->setActive(true);
    return true;
}

void MainMenu::restoreBrowser(Goods g) {
    const Ware& w = ware(g);
    int& index = this->*w.index;
    const Ref<GameObject>& models = this->*w.models;
    // An index outside the models (an older build with more of them, a damaged store)
    // shows the nearest one instead of none.
    index = store().getInt(w.browsedKey);
    if (models && models->childCount() > 0) {
        const int last = int(models->childCount()) - 1;
        if (index < 0 || index > last) {
            logWarning(std::string("MENU: stored \"") + w.browsedKey + "\" " + std::to_string(index) + " is outside the " +
                       w.plural + " 0-" + std::to_string(last) + "; showing the nearest one");
            index = index < 0 ? 0 : last;
        }
    }
    if (models) showOnly(*models, index);
    else warnMissing(w.modelsField);
    if (const Ref<GameObject>& power = this->*w.power) showOnly(*power, index);
}

void MainMenu::showOffer(Goods g) {
    const Ware& w = ware(g);
    const int index = this->*w.index;
    if (!owned(w.ownedPrefix, index)) {
        store().setInt(w.offeredKey, index);
        show(this->*w.purchase, true, w.purchaseField);
        show(this->*w.equip, false, w.equipField);
        int cash = 0, diamonds = 0;
        const bool known = priceAt(this->*w.cashPrices, w.cashPricesField, index, cash) &&
                           priceAt(this->*w.diamondPrices, w.diamondPricesField, index, diamonds);
        setPrices(this->*w.priceText, w.priceTextField, this->*w.priceDiamonds, cash, diamonds, known);
    } else {
        show(this->*w.purchase, false, w.purchaseField);
        show(this->*w.equip, true, w.equipField);
    }
    setStatus(this->*w.status, w.ownedPrefix, w.equippedKey, index);
}

void MainMenu::showRifleOffer() {
    showOffer(Goods::Rifles);
    if (owned(keys::gunPrefix, gunIndex)) guncheck();
}

void MainMenu::selectBulletButton() {
    if (!bulletsa) {
        warnMissing("bulletsa");
        return;
    }
    GameObject* b = BulletIndex >= 0 ? bulletsa->child(size_t(BulletIndex)) : nullptr;
    if (!b) return;
    if (auto* s = b->getComponent<Selectable>()) s->select();
}

// ---- browsers -------------------------------------------------------------------------------

int MainMenu::browse(Goods g) {
    const Ware& w = ware(g);
    const Ref<GameObject>& models = this->*w.models;
    if (!models) {
        warnMissing(w.modelsField);
        return 0;
    }
    const int count = int(models->childCount());
    if (count == 0) {
        logWarning(std::string("MENU: MainMenu.") + w.modelsField + " has no " + w.noun + " models; the " + w.noun +
                   " browser shows nothing");
        return 0;
    }
    int& index = this->*w.index;
    index = std::clamp(index, 0, count - 1);
    return count;
}

void MainMenu::showBrowsed(Goods g) {
    const Ware& w = ware(g);
    const int index = this->*w.index;
    showOnly(*(this->*w.models), index);
    if (const Ref<GameObject>& power = this->*w.power) showOnly(*power, index);
    store().setInt(w.browsedKey, index);
}

void MainMenu::gunAssembler() {
    if (browse(Goods::Rifles) == 0) return;
    showBrowsed(Goods::Rifles);
    showRifleOffer();
}

void MainMenu::BulletAssembler() {
    const int count = browse(Goods::Bullets);
    if (count == 0) return;
    // Each arrow is shown exactly when it leads somewhere, also with one or two bullets.
    show(nextButtonb, BulletIndex < count - 1, "nextButtonb");
    show(PrevButtonb, BulletIndex > 0, "PrevButtonb");
    showBrowsed(Goods::Bullets);
    showOffer(Goods::Bullets);
    bulletcheck();
}

void MainMenu::BulletAssemblera() {
    if (!bulletsa) {
        warnMissing("bulletsa");
        return;
    }
    const int count = int(bulletsa->childCount());
    if (count == 0) return;
    BulletIndex = std::clamp(BulletIndex, 0, count - 1);
}

// ---- purchases --------------------------------------------------------------------------------

bool MainMenu::buy(Goods g) {
    const Ware& w = ware(g);
    const int i = this->*w.index;
    const Ref<GameObject>& models = this->*w.models;
    if (!models || i < 0 || size_t(i) >= models->childCount()) {
        logWarning(std::string("MENU: ") + w.noun + " " + std::to_string(i) + " is not one of the " + w.plural +
                   " on display; nothing is bought");
        return false;
    }
    if (owned(w.ownedPrefix, i)) return true; // owned already: charging again would take money for nothing
    int cash = 0, diamonds = 0;
    if (!priceAt(this->*w.cashPrices, w.cashPricesField, i, cash) ||
        !priceAt(this->*w.diamondPrices, w.diamondPricesField, i, diamonds))
        return false;
    SettingsStore& s = store();
    const int storedCash = s.getInt(keys::reward), storedDiamonds = s.getInt(keys::Diamonds);
    // The store is the balance: what a claim or a video paid a moment ago counts.
    if (storedCash < cash || storedDiamonds < diamonds) {
        // The models stay: the store panel comes up over them and Back returns to them. It
        // says what is missing, or the player sees a store and no reason.
        if (shortfallText)
            shortfallText->text = "YOU NEED " + priceLine(std::max(0, cash - storedCash), std::max(0, diamonds - storedDiamonds)) +
                                  " MORE";
        showAt(GunSelection, 1, false, "GunSelection");
        show(InAppPanel, true, "InAppPanel");
        return false;
    }
    s.setInt(keys::reward, rules::addToBalance(storedCash, -int64_t(cash)));
    s.setInt(keys::Diamonds, rules::addToBalance(storedDiamonds, -int64_t(diamonds)));
    reloadBalances();
    s.setInt(indexedKey(w.ownedPrefix, i), 1);
    return true;
}

// A double tap on BUY is common on a phone; its second tap would land on the hunt button that
// has just taken BUY's place and start a hunt the player never asked for.
constexpr double kDoubleTapSeconds = 0.5;

bool MainMenu::tapBelongsToPurchase(const char* button) const {
    if (boughtAt_ < 0 || Engine::current()->time().realTime - boughtAt_ >= kDoubleTapSeconds) return false;
    logInfo(std::string("MENU: ") + button + " tapped within " + fmt::plain(kDoubleTapSeconds) +
            " s of a purchase; taken as the purchase's double tap, no hunt starts");
    return true;
}

void MainMenu::Purchase() {
    const bool wasOwned = owned(keys::gunPrefix, gunIndex);
    if (!buy(Goods::Rifles)) return;
    gunAssembler();
    if (wasOwned) return;
    boughtAt_ = Engine::current()->time().realTime;
    gunset();
    guncheck();
}

void MainMenu::Purchase1() {
    const bool wasOwned = owned(keys::bulPrefix, BulletIndex);
    if (!buy(Goods::Bullets)) return;
    BulletAssembler();
    if (wasOwned) return;
    boughtAt_ = Engine::current()->time().realTime;
    bulletset();
    bulletcheck();
}

std::string MainMenu::videoOffer(bool rifle) const {
    const Ware& w = ware(rifle ? Goods::Rifles : Goods::Bullets);
    const int i = this->*w.index;
    // The ad manager's reward unlocks items 1-10; the first of each is every player's own.
    if (i < 1 || i > kGrantedItems - 1 || owned(w.ownedPrefix, i)) return "";
    const Ref<GameObject>& power = this->*w.power;
    GameObject* card = power ? power->child(size_t(i)) : nullptr;
    GameObject* name = card ? card->findChild("Name") : nullptr;
    const Text* t = name ? name->getComponent<Text>() : nullptr;
    return t && !t->text.empty() ? t->text : std::string(w.noun) + " " + std::to_string(i);
}

// ---- markers and grants -----------------------------------------------------------------------

void MainMenu::markBought(Goods g) {
    const Ware& w = ware(g);
    const int n = this->*w.index;
    if (n < 1 || n > w.markedCount) return;
    store().setInt(indexedKey(w.markPrefix, n), n);
    const auto& markers = this->*w.markers;
    if (size_t(n) < markers.size() && markers[size_t(n)]) markers[size_t(n)]->setActive(false);
}

void MainMenu::hideBoughtMarkers(Goods g) {
    const Ware& w = ware(g);
    const auto& markers = this->*w.markers;
    for (int n = 1; n <= w.markedCount; ++n)
        if (store().getInt(indexedKey(w.markPrefix, n)) == n && size_t(n) < markers.size() && markers[size_t(n)])
            markers[size_t(n)]->setActive(false);
}

void MainMenu::grantAll(Goods g) {
    const Ware& w = ware(g);
    if (store().getString(w.grantKey) != "True") return;
    for (int n = 0; n < kGrantedItems; ++n) store().setInt(indexedKey(w.ownedPrefix, n), 1);
}

void MainMenu::gunset() { markBought(Goods::Rifles); }
void MainMenu::guncheck() { hideBoughtMarkers(Goods::Rifles); }
void MainMenu::bulletset() { markBought(Goods::Bullets); }
void MainMenu::bulletcheck() { hideBoughtMarkers(Goods::Bullets); }
void MainMenu::UnlockAllGunsFunc() { grantAll(Goods::Rifles); }
void MainMenu::UnlockAllbulletsFunc() { grantAll(Goods::Bullets); }

// ---- index steps without redraw -----------------------------------------------------------------

void MainMenu::NectGun() { ++gunIndex; }
void MainMenu::PrevGun() { --gunIndex; }
void MainMenu::NectBullet() { ++BulletIndex; }
void MainMenu::Prevbullet() { --BulletIndex; }
void MainMenu::Nectanimals() { ++animalIndex; }
void MainMenu::Prevanimals() { --animalIndex; }
void MainMenu::CheckGunSelected(int id) { gunIndex = id; }
void MainMenu::CheckBUlletSelected(int id) { BulletIndex = id; }
void MainMenu::Checkcurrentanimal(int id) { animalIndex = id; }

// ---- the turning model ------------------------------------------------------------------------

void GunsPurchasing::update() {
    const float t = float(Engine::current()->time().deltaTime);
    const float f = std::clamp(t, 0.0f, 1.0f);
    rotSpeed += (0.55f - rotSpeed) * f;
    if (!std::isfinite(speed)) return;
    gameObject()->rotate({0, rotSpeed * t * speed / 2, 0}, true);
}

void GunsPurchasing::bind(Registry& r) {
    r.type<GunsPurchasing>("GunsPurchasing").field("speed", &GunsPurchasing::speed).field("rotSpeed", &GunsPurchasing::rotSpeed);
}
