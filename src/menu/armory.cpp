#include "menu/armory.h"

#include <algorithm>
#include <cmath>

#include "menu/main_menu.h"
#include "menu/menu_detail.h"
#include "menu/menu_keys.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "state/hunt_rules.h"
#include "state/stored_keys.h"

using namespace ws;
using namespace menu_detail;

namespace {
constexpr int kMarkedRifles = 10;  // rifles 1-10 carry a marker
constexpr int kMarkedBullets = 4;  // bullets 1-4 carry a marker
constexpr int kGrantedItems = 11;  // an unlock-all grant covers indices 0-10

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
} // namespace

// ---- helpers --------------------------------------------------------------------------------

bool MainMenu::showOnly(GameObject& root, int index) {
    const size_t n = root.childCount();
    for (size_t i = 0; i < n; ++i) root.child(i)->setActive(false);
    if (index < 0 || size_t(index) >= n) return false;
    root.child(size_t(index))->setActive(true);
    return true;
}

bool MainMenu::priceAt(const std::vector<int>& list, const char* listName, int i, int& out) const {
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

void MainMenu::showRifleOffer() {
    if (!owned(keys::gunPrefix, gunIndex)) {
        store().setInt(keys::gunIndex, gunIndex);
        show(purchaseScnerio, true, "purchaseScnerio");
        show(equipButton, false, "equipButton");
        int cash = 0, diamonds = 0;
        const bool known = priceAt(WeaponPrices, "WeaponPrices", gunIndex, cash) &&
                           priceAt(DiamondsPrices, "DiamondsPrices", gunIndex, diamonds);
        setPrices(PriceText, "PriceText", PriceDiamonds, cash, diamonds, known);
    } else {
        show(purchaseScnerio, false, "purchaseScnerio");
        show(equipButton, true, "equipButton");
        guncheck();
    }
    setStatus(gunStatus, keys::gunPrefix, menukeys::EquippedGun, gunIndex);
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

void MainMenu::gunAssembler() {
    if (!guns) {
        warnMissing("guns");
        return;
    }
    const int count = int(guns->childCount());
    if (count == 0) {
        logWarning("MENU: MainMenu.guns has no rifle models; the rifle browser shows nothing");
        return;
    }
    if (gunIndex >= count - 1) gunIndex = count - 1;
    else if (gunIndex <= 0) gunIndex = 0;
    showOnly(*guns, gunIndex);
    if (gunsPower) showOnly(*gunsPower, gunIndex);
    store().setInt(keys::gunbf, gunIndex);
    showRifleOffer();
}

void MainMenu::BulletAssembler() {
    if (!bullets) {
        warnMissing("bullets");
        return;
    }
    const int count = int(bullets->childCount());
    if (count == 0) {
        logWarning("MENU: MainMenu.bullets has no bullet models; the bullet browser shows nothing");
        return;
    }
    if (BulletIndex >= count - 1) BulletIndex = count - 1;
    else if (BulletIndex <= 0) BulletIndex = 0;
    // Each arrow is shown exactly when it leads somewhere, also with one or two bullets.
    show(nextButtonb, BulletIndex < count - 1, "nextButtonb");
    show(PrevButtonb, BulletIndex > 0, "PrevButtonb");
    showOnly(*bullets, BulletIndex);
    if (bulletPower) showOnly(*bulletPower, BulletIndex);
    store().setInt(keys::bulbf, BulletIndex);
    if (!owned(keys::bulPrefix, BulletIndex)) {
        store().setInt(keys::BulletIndex, BulletIndex);
        show(purchaseScneriob, true, "purchaseScneriob");
        show(equipButtonb, false, "equipButtonb");
        int cash = 0, diamonds = 0;
        const bool known = priceAt(bulletPrices, "bulletPrices", BulletIndex, cash) &&
                           priceAt(BulletdiamondsPrices, "BulletdiamondsPrices", BulletIndex, diamonds);
        setPrices(PriceTextb, "PriceTextb", PriceDiamondsb, cash, diamonds, known);
    } else {
        show(purchaseScneriob, false, "purchaseScneriob");
        show(equipButtonb, true, "equipButtonb");
    }
    setStatus(bulletStatus, keys::bulPrefix, menukeys::EquippedBullet, BulletIndex);
    bulletcheck();
}

void MainMenu::BulletAssemblera() {
    if (!bulletsa) {
        warnMissing("bulletsa");
        return;
    }
    const int count = int(bulletsa->childCount());
    if (count == 0) return;
    if (BulletIndex >= count - 1) BulletIndex = count - 1;
    else if (BulletIndex <= 0) BulletIndex = 0;
}

// ---- purchases --------------------------------------------------------------------------------

void MainMenu::Purchase() {
    const int r = gunIndex;
    if (!guns || r < 0 || size_t(r) >= guns->childCount()) {
        logWarning("MENU: rifle " + std::to_string(r) + " is not one of the rifles on display; nothing is bought");
        return;
    }
    if (owned(keys::gunPrefix, r)) {
        gunAssembler(); // owned already: charging again would take money for nothing
        return;
    }
    int cash = 0, diamonds = 0;
    if (!priceAt(WeaponPrices, "WeaponPrices", r, cash) || !priceAt(DiamondsPrices, "DiamondsPrices", r, diamonds)) return;
    SettingsStore& s = store();
    const int storedCash = s.getInt(keys::reward), storedDiamonds = s.getInt(keys::Diamonds);
    // The store is the balance: what a claim or a video paid a moment ago counts.
    if (storedCash < cash || storedDiamonds < diamonds) {
        showAt(GunSelection, 1, false, "GunSelection");
        show(InAppPanel, true, "InAppPanel");
        return;
    }
    s.setInt(keys::reward, rules::addToBalance(storedCash, -int64_t(cash)));
    s.setInt(keys::Diamonds, rules::addToBalance(storedDiamonds, -int64_t(diamonds)));
    reloadBalances();
    s.setInt(indexedKey(keys::gunPrefix, r), 1);
    gunAssembler();
    gunset();
    guncheck();
}

void MainMenu::Purchase1() {
    const int b = BulletIndex;
    if (!bullets || b < 0 || size_t(b) >= bullets->childCount()) {
        logWarning("MENU: bullet " + std::to_string(b) + " is not one of the bullets on display; nothing is bought");
        return;
    }
    if (owned(keys::bulPrefix, b)) {
        BulletAssembler();
        return;
    }
    int cash = 0, diamonds = 0;
    if (!priceAt(bulletPrices, "bulletPrices", b, cash) ||
        !priceAt(BulletdiamondsPrices, "BulletdiamondsPrices", b, diamonds))
        return;
    SettingsStore& s = store();
    const int storedCash = s.getInt(keys::reward), storedDiamonds = s.getInt(keys::Diamonds);
    if (storedCash < cash || storedDiamonds < diamonds) {
        // The models stay: the store panel comes up over them and Back returns to them.
        showAt(GunSelection, 1, false, "GunSelection");
        show(InAppPanel, true, "InAppPanel");
        return;
    }
    s.setInt(keys::reward, rules::addToBalance(storedCash, -int64_t(cash)));
    s.setInt(keys::Diamonds, rules::addToBalance(storedDiamonds, -int64_t(diamonds)));
    reloadBalances();
    s.setInt(indexedKey(keys::bulPrefix, b), 1);
    BulletAssembler();
    bulletset();
    bulletcheck();
}

// ---- markers and grants -----------------------------------------------------------------------

void MainMenu::gunset() {
    const int n = gunIndex;
    if (n < 1 || n > kMarkedRifles) return;
    store().setInt(indexedKey(keys::gunnPrefix, n), n);
    if (size_t(n) < gunindexxred.size() && gunindexxred[size_t(n)]) gunindexxred[size_t(n)]->setActive(false);
}

void MainMenu::guncheck() {
    for (int n = 1; n <= kMarkedRifles; ++n)
        if (store().getInt(indexedKey(keys::gunnPrefix, n)) == n && size_t(n) < gunindexxred.size() &&
            gunindexxred[size_t(n)])
            gunindexxred[size_t(n)]->setActive(false);
}

void MainMenu::bulletset() {
    const int n = BulletIndex;
    if (n < 1 || n > kMarkedBullets) return;
    store().setInt(indexedKey(keys::bulletPrefix, n), n);
    if (size_t(n) < bulletindexxred.size() && bulletindexxred[size_t(n)]) bulletindexxred[size_t(n)]->setActive(false);
}

void MainMenu::bulletcheck() {
    for (int n = 1; n <= kMarkedBullets; ++n)
        if (store().getInt(indexedKey(keys::bulletPrefix, n)) == n && size_t(n) < bulletindexxred.size() &&
            bulletindexxred[size_t(n)])
            bulletindexxred[size_t(n)]->setActive(false);
}

void MainMenu::UnlockAllGunsFunc() {
    if (store().getString(keys::UnlockAllWeapons) != "True") return;
    for (int n = 0; n < kGrantedItems; ++n) store().setInt(indexedKey(keys::gunPrefix, n), 1);
}

void MainMenu::UnlockAllbulletsFunc() {
    if (store().getString(keys::UnlockAllWeaponsbul) != "True") return;
    for (int n = 0; n < kGrantedItems; ++n) store().setInt(indexedKey(keys::bulPrefix, n), 1);
}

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
