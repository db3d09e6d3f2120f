/*
 * Turns one key press into the hunting controller's "pause" or "resume" command. Each press is
 * judged afresh from the panels, the advert state and what lies on top of the pause button, so no
 * paused flag is kept here that could fall out of step with the screen.
 */
#include "hunt/pause_key.h"

#include "hunt/game_manager.h"
#include "platform/adsdk.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/registry.h"

using namespace ws;

namespace {

Engine& world() { return *Engine::current(); }

bool advertOnScreen() {
    // No advert module counts as no advert on screen.
    const AdSdk* ads = world().findModule<AdSdk>();
    return ads && ads->showing().has_value();
}

// An unset panel reference counts as not up, so a scene may lack some of the panels.
bool up(const Ref<GameObject>& o) { return o && o->activeInHierarchy(); }

/// Whether a tap at the centre of the control would reach it (it is up, interactable and
/// nothing lies over it).
bool tappable(const Selectable& s) {
    if (!s.isActiveAndEnabled() || !s.isInteractable()) return false;
    Rect r = UiRect::screenRectOf(*s.gameObject());
    // The middle of the button's screen rectangle: x 100 and width 40 give 120. The topmost
    // control there must be this very button, so anything else found at that point blocks the
    // pause.
    Vec3 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0};
    return world().module<UiEvents>().controlAt(centre) == &s;
}

} // namespace

bool PauseKey::canPause() const {
    const gameManager* gm = gameManager::instance.get();
    if (!gm || !pauseButton || advertOnScreen()) return false;
    if (up(gm->LevelPausePanel) || up(gm->LevelCompletePanel) || up(gm->LevelFailPanel) || up(gm->infoPanel))
        return false;
    return tappable(*pauseButton);
}

bool PauseKey::canResume() const {
    const gameManager* gm = gameManager::instance.get();
    return gm && up(gm->LevelPausePanel) && !advertOnScreen();
}

void PauseKey::update() {
    // The pad's Start is the back key's twin in a hunt.
    const Input& in = world().module<Input>();
    if (!in.getKeyDown(Key::Escape) && !in.padButtonDown(PadButton::Start)) return;
    gameManager* gm = gameManager::instance.get();
    if (!gm || !pauseButton) {
        // Warns once per component, however often the key is pressed.
        if (!warned_)
            logWarning("HUNT: PauseKey on '" + gameObject()->path() + "': " +
                       (gm ? "no pauseButton" : "no hunting controller") + "; the back key does nothing");
        warned_ = true;
        return;
    }
    // The else keeps a press to one action: after a resume the pause panel may already be down,
    // and a second test could pause again at once.
    if (canResume())
        gm->ButtonsArgs("resume");
    else if (canPause())
        gm->ButtonsArgs("pause");
}

void PauseKey::bind(Registry& r) {
    r.type<PauseKey>("PauseKey")
        .field("pauseButton", &PauseKey::pauseButton)
        .property<bool>(
            "canPause", [](const PauseKey& k) { return k.canPause(); }, nullptr)
        .property<bool>(
            "canResume", [](const PauseKey& k) { return k.canResume(); }, nullptr);
}
