// The first hunt's hints. On level 1 of the campaign, until the player has once finished or
// skipped them, one card at a time teaches a control and moves on when the player uses it,
// by touch, mouse or game controller alike: turn the view, raise the scope, change the zoom,
// fire, and watch the last shot's bullet camera. The card's SKIP ends them at once; either
// end stores `keys::FirstHuntTipsDone`, so they never come back (RESET PROGRESS erases it).
//
// A card stands beside its control, never over it, and catches no tap but its SKIP. It is
// off while a panel (brief, pause, complete, fail, revive, no video, loading) or an
// advertisement covers the view, and while a shot's feedback holds the middle of the screen.
#pragma once

#include <vector>

#include "platform/behaviour.h"
#include "platform/ui.h"

namespace ws {
class Registry;
class SettingsStore;
class ShotFeedback;
} // namespace ws

class FPSController;

class FirstHuntTips : public ws::Behaviour {
public:
    enum Step { LookStep = 0, ScopeStep, ZoomStep, FireStep, BulletCamStep, kSteps };

    /// One card per step, in the order of `Step`.
    std::vector<ws::Ref<ws::GameObject>> Steps;
    /// Each card's line for touch and mouse, and its line while a game controller is plugged in.
    std::vector<ws::Ref<ws::GameObject>> Lines;
    std::vector<ws::Ref<ws::GameObject>> PadLines;
    /// The player's look controller: the look step counts the degrees it turns.
    ws::Ref<FPSController> Look;
    /// The HUD's zoom slider: the zoom step is done once its value moves a half step.
    ws::Ref<ws::Slider> ZoomSlider;
    /// The shot feedback: the card steps aside while it shows.
    ws::Ref<ws::ShotFeedback> Feedback;
    /// Degrees the view must turn, either axis, for the look step (typical 5).
    float LookDegrees = 5;

    void start() override;
    /// Late, so that this frame's look, scope, zoom and shot have all happened.
    void lateUpdate() override;

    /// The SKIP control: ends the hints for good.
    void Skip();

    /// The step being taught (shown or waiting to show), or -1 when the hints are over or
    /// not for this hunt.
    int step() const { return step_; }
    /// The card of the step is on screen.
    bool showing() const { return shown_ >= 0; }

    /// The step a hunt of `level` in `mode` starts the hints at, or -1 for none.
    static int firstStep(const ws::SettingsStore& store, int level, int mode);

    static void bind(ws::Registry& r);

private:
    bool covered() const;
    bool stepDone() const;
    /// Takes the look angles, zoom and rounds of now as the step's starting point.
    void rebase();
    void show(int step, bool pad);
    void hide();
    /// Ends the hints for this hunt, storing `done` hints when that is more than were.
    void finish(int done);

    int step_ = -1;
    int shown_ = -1;
    bool shownPad_ = false;
    bool bulletCamSeen_ = false;
    float baseX_ = 0, baseY_ = 0, baseZoom_ = 0;
    int baseAmmo_ = 0;
};
