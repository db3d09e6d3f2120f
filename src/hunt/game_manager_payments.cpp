// What the hunt pays into the settings store: a completed level (and its doubling after a
// rewarded video), a cleared endless wave, the versus stake and its return, and the videos
// that skip a failed level or refill the rifle. The rules themselves are in hunt_rules.h.
#include "hunt/game_manager.h"

#include <algorithm>
#include <cmath>

#include "hunt/game_manager_detail.h"
#include "platform/log.h"
#include "platform/needs.h"
#include "state/journal.h"
#include "state/levels.h"
#include "state/stored_keys.h"
#include "widgets/level_stars.h"

using namespace ws;
using namespace gm_detail;

namespace {

/// Adds to a stored balance within its bounds and keeps the menu's cached copy with it.
void payInto(const char* key, int amount) {
    SettingsStore& s = store();
    const int balance = rules::addToBalance(s.getInt(key), amount);
    s.setInt(key, balance);
    if (std::string_view(key) == keys::reward) carry::totalCash = balance;
    else if (std::string_view(key) == keys::Diamonds) carry::totalDiamonds = balance;
}

std::string cashText(int amount) { return "+" + plain(amount) + " $"; }

} // namespace

void gameManager::payCash(int amount) { payInto(keys::reward, amount); }

void gameManager::payCompletion() {
    const int level = carry::currentLevel;
    const bool wave = levels::isWaveLevel(level);
    SettingsStore& s = store();
    levelPaid_ = 0;
    doubled_ = false;
    if (campaign()) {
        // The level being played decides; the menu keeps UnlockLevels equal to it.
        s.setInt(keys::SelectedLevel, level);
        const rules::Completion c = rules::completeLevel(level, s.getInt(keys::levelsUnlock), carry::currentCash);
        if (c.first) {
            s.setInt(keys::levelsUnlock, c.highestCompleted);
            if (wave) s.setInt(keys::TotalUnlockedLevels, level);
        }
        levelPaid_ = c.cash;
    } else if (mode() == Mode::WildTrack) {
        // The second track keeps its own record of completed levels.
        s.setInt(keys::SelectedLevelA, level);
        const rules::Completion c =
            rules::completeLevel(level, s.getInt(keys::levelsUnlockunlock), carry::currentCash);
        if (c.first) s.setInt(keys::levelsUnlockunlock, c.highestCompleted);
        levelPaid_ = c.cash;
    }
    if (modes::paysLevels(mode())) recordInJournal();
    payCash(levelPaid_);
    payInto(keys::Diamonds, rules::kDiamondsPerCompletion);
    setText(rewardText, cashText(levelPaid_));
    if (rewardDiamondsText) setText(rewardDiamondsText, "+" + plain(rules::kDiamondsPerCompletion));
    // After the last level there is nowhere to go on to: the panel offers Home and Replay.
    show(isnessstt, modes::paysLevels(mode()) && rules::nextLevel(level) > 0);
    if (mode() == Mode::HardHunt && wave) {
        std::vector<GameObject*> left;
        world().findAllWithTag("Enemy", left);
        for (GameObject* o : left) world().destroy(o);
    }
}

void gameManager::payDoubledReward() {
    // The level's reward once more, once: a second video or a second tap pays nothing.
    if (doubled_ || levelPaid_ <= 0) return;
    // It ends as "continue" does, so it needs what that needs before anything is paid.
    const bool hasPanel = LevelCompletePanel && LevelCompletePanel->child(0);
    if (!allPresent(*this, "reward", {{"LevelCompletePanel (with a first child)", hasPanel}, need("rewardText", rewardText)}))
        return;
    doubled_ = true;
    payCash(levelPaid_);
    setText(rewardText, cashText(2 * levelPaid_));
    ButtonsArgs("continue");
}

void gameManager::CashDoubler() {
    if (doubled_) return;
    isAmo = false;
    isCashDoubler = true;
    ads::rewardedVideo();
}

void gameManager::CashDoubler1() {
    if (GameObject* offer = LevelCompletePanel->child(1)) offer->setActive(false);
    // The balance may come from "TotalDoubleCash", but never goes down because of it.
    SettingsStore& s = store();
    const int doubled = s.getInt(keys::TotalDoubleCash);
    if (doubled > s.getInt(keys::reward)) s.setInt(keys::reward, doubled);
}

void gameManager::payEndlessWave() {
    payCash(carry::currentCash);
    payInto(keys::Diamonds, rules::kDiamondsPerCompletion);
}

// ---- the versus stake --------------------------------------------------------------------------

void gameManager::bet(int stake) {
    if (!allPresent(*this, "bet",
                    {need("inapppannelbet", inapppannelbet), need("betselectionpannel", betselectionpannel),
                     need("waitingpannel", waitingpannel)}))
        return;
    // The stake is checked against the stored balance it comes out of, so a bet can never
    // push the cash below zero; the menu's cached copy follows.
    const int balance = store().getInt(keys::reward);
    if (balance < stake) {
        show(inapppannelbet, true);
        return;
    }
    payCash(-stake);
    versusStake_ = stake;
    show(betselectionpannel, false);
    show(waitingpannel, true);
}

void gameManager::settleVersus(bool won) {
    const int stake = versusStake_;
    versusStake_ = 0; // one settlement per stake
    const int back = rules::versusReturn(stake, won);
    payCash(back);
    std::string line;
    if (stake <= 0) line = won ? "YOU WON" : "YOU LOST";
    else if (won) line = "YOU WON " + plain(back - stake) + " $  (STAKE " + plain(stake) + " $ BACK)";
    else line = "YOU LOST YOUR " + plain(stake) + " $ STAKE";
    if (const Ref<Text>& t = won ? versusWinText : versusLossText) setText(t, line);
}

// ---- videos that skip a level or refill the rifle ----------------------------------------------

void gameManager::SkipFailLevel() {
    isAmo = false;
    isCashDoubler = false;
    isnextbool = true;
    ads::rewardedVideo();
}

void gameManager::isnextskipcomplete() {
    if (!campaign()) return;
    SettingsStore& s = store();
    if (s.getInt(keys::SelectedLevel) >= s.getInt(keys::levelsUnlock))
        s.setInt(keys::levelsUnlock, carry::UnlockLevels);
}

void gameManager::SkipRewardedAfterVideo() {
    // It ends as "next" does: nothing is recorded when that cannot go on.
    if (!allPresent(*this, "next", {need("loadingPanal", loadingPanal)})) return;
    if (campaign()) {
        isCashDoubler = false;
        SettingsStore& s = store();
        const std::string key = std::string(keys::levelsPrefix) + plain(carry::currentMode);
        if (s.getInt(key) < carry::currentLevel) {
            s.setInt(key, carry::currentLevel);
            s.setInt(keys::levelsUnlock, carry::UnlockLevels);
        }
    }
    ButtonsArgs("next");
}

void gameManager::AmoRewardedVideoLoad() {
    isCashDoubler = false;
    isAmo = true;
    ads::rewardedVideo();
}

void gameManager::RecieveAmoReward() {
    isCashDoubler = false;
    isAmo = false;
    ammo += 10;
    ButtonsArgs("info");
}

void gameManager::Gunrewardvideo() { ads::rewardedVideo(); }

void gameManager::recordInJournal() {
    const journal::HuntTally& t = journal::hunt();
    const double seconds = world().time().gameTime - t.startedAt;
    const int accuracy = t.shots > 0 ? int(std::lround(100.0 * std::min(t.hits, t.shots) / t.shots)) : 0;
    starsEarned_ = stars::earned(LevelStars::live(), accuracy, seconds);
    journal::recordLevel(store(), carry::currentLevel, istotalcashint, int(std::ceil(seconds)), starsEarned_);
    if (starsText) setText(starsText, "STARS " + plain(starsEarned_) + " / 3"); // scenes before stars lack it
}
