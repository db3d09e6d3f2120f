// The hunting scene's board: the HUD pieces, panels, counters and flags that the rifle, the
// cameras and the animals read and write while a hunt runs, and the outcome calls they make.
// The hunting controller (hunt/game_manager.h) is the one board of a scene; the layers below
// the hunt see it only as this, so they never include the hunt.
#pragma once

#include <vector>

#include "platform/behaviour.h"
#include "platform/handle.h"
#include "platform/ui.h"
#include "state/hunt_rules.h"

class HuntBoard : public ws::Behaviour {
public:
    /// The scene's live board, or null when the scene has none (no hunting controller, or it is
    /// gone).
    static HuntBoard* live() { return liveHook ? liveHook() : nullptr; }
    /// Filled in by the hunting controller when it registers.
    static inline HuntBoard* (*liveHook)() = nullptr;

    /// Shots left.
    static inline int ammo = 0;

    // ---- designer fields the lower layers share ------------------------------------------
    ws::Ref<ws::GameObject> HUD;
    ws::Ref<ws::GameObject> LevelPausePanel;
    ws::Ref<ws::GameObject> LevelFailPanel;
    /// Child 0: the reward view; child 1: the doubling offer.
    ws::Ref<ws::GameObject> LevelCompletePanel;
    ws::Ref<ws::GameObject> Player;
    /// Targets still alive.
    int totalTarget = 0;
    /// Score of the last scoring hit.
    int iscashint = 0;
    /// Sum of the hit scores of the level.
    int istotalcashint = 0;
    /// The animal under the crosshair.
    ws::Ref<ws::GameObject> CurrentEnemy;
    ws::Ref<ws::GameObject> isslowmotionfalse;
    ws::Ref<ws::GameObject> isdeathcam;
    /// Shot countdown in seconds.
    float timeLeft = 3.3f;
    ws::Ref<ws::GameObject> istexxt;
    /// The navigation marker, found by the tag "NAV".
    ws::Ref<ws::GameObject> isnavi;
    ws::Ref<ws::Slider> PLAYERHEALTH;
    ws::Ref<ws::Text> indicatortext;
    ws::Ref<ws::GameObject> scorebonouspannel;
    std::vector<ws::Ref<ws::GameObject>> animalkillcominpannel;
    ws::Ref<ws::Text> pointsonhit;
    ws::Ref<ws::Text> ACUU;
    ws::Ref<ws::Text> isheadtexta;
    ws::Ref<ws::Text> islungstext;
    ws::Ref<ws::Text> isbodytext;
    ws::Ref<ws::GameObject> isdeathefect;
    ws::Ref<ws::GameObject> ismultiplayerlevelfail;
    ws::Ref<ws::GameObject> ismultiplayercomplete;
    ws::Ref<ws::GameObject> iscircleobj;
    /// The hit-zone effects a scoring shot spawns (templates).
    ws::Ref<ws::GameObject> ishead;
    ws::Ref<ws::GameObject> islungs;
    ws::Ref<ws::GameObject> isbody;
    /// Cleared by the last-target shot.
    bool timerIsRunning = false;

    // ---- outcome calls --------------------------------------------------------------------
    using FailReason = rules::FailReason;
    virtual void LevelComplete() = 0;
    virtual void LevelFail() = 0;
    /// Fails the hunt for a reason the fail panel then states; the first reason stands.
    virtual void failLevel(FailReason why) = 0;
    /// Runs the intro's shot countdown by one frame (the rifle calls it while its start text is up).
    virtual void starttextshotR() = 0;
    /// The bullet camera hands over to the death camera and the level's completion.
    virtual void isactionwa() = 0;
    /// The winning shot of a versus match has begun (the rifle's last-target shot).
    virtual void holdVersusForResult() = 0;
    /// Takes the "TARGET: ..." line off the screen (the last shot's cameras show the animal).
    virtual void hideTargetNames() = 0;
};
