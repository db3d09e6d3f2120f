/*
 * Runs two separate timers, one for the hit marker and one for the kill line. The show methods
 * stamp the current real time, and `update` hides each item once `seconds` have passed or a modal
 * panel is up. A stamp of -1 means that timer is idle.
 */
#include "widgets/shot_feedback.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/registry.h"

namespace ws {

Ref<ShotFeedback> ShotFeedback::instance;

const char* ShotFeedback::word(Zone z) {
    switch (z) {
    case Zone::Head: return "HEADSHOT";
    case Zone::Heart: return "HEART";
    case Zone::Body: return "BODY";
    case Zone::Leg: return "LEG";
    }
    // Reached just by a value outside the enum, which then reads as a body hit.
    return "BODY";
}

double ShotFeedback::now() const { return Engine::current()->time().realTime; }

void ShotFeedback::awake() {
    instance = this;
    hideMarker();
    if (killPanels)
        for (const auto& c : killPanels->children()) c->setActive(false);
}

void ShotFeedback::onDestroy() {
    // If another object has taken the slot in its own `awake`, destroying this one must not clear
    // it.
    if (instance.get() == this) instance = nullptr;
}

void ShotFeedback::showMarker(const char* text, bool lines) {
    if (marker) {
        marker->text = text;
        marker->gameObject()->setActive(true);
    }
    if (hitLines) hitLines->setActive(lines);
    markerAt_ = now();
}

void ShotFeedback::hideMarker() {
    if (marker) marker->gameObject()->setActive(false);
    if (hitLines) hitLines->setActive(false);
    markerAt_ = -1;
}

void ShotFeedback::hideKill() {
    if (killShown_) killShown_->setActive(false);
    killShown_ = nullptr;
    killAt_ = -1;
}

void ShotFeedback::showHit(Zone z, bool wounded) {
    showMarker(z == Zone::Leg && wounded ? "LEG WOUNDED" : word(z), true);
}

void ShotFeedback::showMiss() { showMarker("MISS", false); }

void ShotFeedback::showKill(const std::string& title) {
    if (!killPanels) return;
    const std::string want = title + " DOWN";
    GameObject* line = nullptr;
    // Each child that does not match is switched off during the search, so an older line goes down
    // in the same pass. The match is exact: "STAG" looks for "STAG DOWN".
    for (const auto& c : killPanels->children()) {
        const Text* t = c->getComponent<Text>();
        if (t && t->text == want) line = c.get();
        else c->setActive(false);
    }
    if (!line) {
        if (!warnedKill_)
            logWarning("HUD: no kill line under '" + killPanels->path() + "' reads \"" + want + "\"; the kill shows none");
        warnedKill_ = true;
        return;
    }
    line->setActive(true);
    killShown_ = line;
    killAt_ = now();
}

void ShotFeedback::update() {
    const bool covered = Engine::current()->module<Gui>().modalShowing();
    const double t = now();
    // Hiding also resets the stamp, so a marker covered by a modal does not come back when the
    // modal closes.
    if (markerAt_ >= 0 && (covered || t - markerAt_ >= double(seconds))) hideMarker();
    if (!killPanels) return;
    // A line someone else switched on (the controller does, in versus) is timed as well, and
    // only the newest stays up.
    for (const auto& c : killPanels->children()) {
        // The tracked line is skipped so that its timer is not restarted every frame. If several
        // untracked lines are active at once, the last child wins.
        if (!c->activeSelf() || c.get() == killShown_.get()) continue;
        if (killShown_) killShown_->setActive(false);
        killShown_ = c.get();
        killAt_ = t;
    }
    if (killShown_ && (covered || t - killAt_ >= double(seconds))) hideKill();
}

void ShotFeedback::bind(Registry& r) {
    r.type<ShotFeedback>("ShotFeedback")
        .instanceField("instance", &ShotFeedback::instance)
        .field("marker", &ShotFeedback::marker)
        .field("hitLines", &ShotFeedback::hitLines)
        .field("killPanels", &ShotFeedback::killPanels)
        .field("seconds", &ShotFeedback::seconds);
}

void SpeciesLabel::bind(Registry& r) { r.type<SpeciesLabel>("SpeciesLabel").field("title", &SpeciesLabel::title); }

} // namespace ws
