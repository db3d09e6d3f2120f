/*
 * Runs one shared countdown while the level-complete panel or the wave panel is up, and acts once
 * it falls below zero. On the complete panel the end swaps the countdown display for the close
 * button; on the wave panel it sends the controller a button command. With no controller, or
 * neither panel up, the time stands still.
 */
#include "hunt/level_up_closer.h"

#include "hunt/game_manager.h"
#include "state/hunt_rules.h"
#include "platform/engine.h"
#include "platform/format.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "state/carry_over.h"

using namespace ws;

float LevelUpCloser::timeLeft = 5;

void LevelUpCloser::onEnable() {
    // The offer names what the doubling pays in all: twice what this completion paid.
    gameManager* gm = gameManager::instance.get();
    // Without a controller the carried cash stands in; a payment of 1000 is offered as "2000 $".
    const int paid = gm ? gm->levelPaid() : carry::currentCash;
    if (Doubler) Doubler->text = std::to_string(2 * paid) + " $";
}

void LevelUpCloser::start() { timeLeft = modes::isCampaign(modes::of(carry::currentMode)) ? 3.0f : 5.0f; }

void LevelUpCloser::countdown() {
    // The last step lands below zero and stays there: 0.01 s left and a 0.016 s frame give -0.006.
    // That is what the callers' "less than 0" test waits for.
    if (timeLeft >= 0) {
        timeLeft -= float(Engine::current()->time().deltaTime);
        if (startText) startText->text = fmt::number(double(timeLeft), "0");
    }
}

void LevelUpCloser::showClose() {
    if (istexxt) istexxt->setActive(false);
    if (CloseBtn) CloseBtn->setActive(true);
    if (isfalsebuttonss) isfalsebuttonss->setActive(false);
}

void LevelUpCloser::update() {
    gameManager* gm = gameManager::instance.get();
    if (!gm) return;
    if (gm->LevelCompletePanel && gm->LevelCompletePanel->activeInHierarchy()) {
        countdown();
        if (timeLeft < 0) showClose();
    }
    if (gm->waveshowpannel && gm->waveshowpannel->activeInHierarchy()) {
        countdown();
        if (timeLeft < 0) gm->ButtonsArgs("Wavepannelshow");
    }
}

// The countdown itself is left running; when it ends, update() just sets the same states again.
void LevelUpCloser::CrossBtn() { showClose(); }

void LevelUpCloser::bind(Registry& r) {
    r.type<LevelUpCloser>("LevelUpCloser")
        .field("CloseBtn", &LevelUpCloser::CloseBtn)
        .field("Doubler", &LevelUpCloser::Doubler)
        .staticField("timeLeft", &LevelUpCloser::timeLeft)
        .field("startText", &LevelUpCloser::startText)
        .field("istexxt", &LevelUpCloser::istexxt)
        .field("isfalsebuttonss", &LevelUpCloser::isfalsebuttonss)
        .op("CrossBtn", &LevelUpCloser::CrossBtn);
}
