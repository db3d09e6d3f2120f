// The desktop's Escape and the phone's back key in a hunting scene: a press pauses the hunt
// and the next press resumes it, through the hunting controller's own "pause" and "resume".
//
// It acts only where tapping the HUD's pause button would (the button is up and nothing
// covers it: not over the intro, the end-of-level, revive or network panels), and never
// while an advertisement is on screen. One per hunting scene, beside the controller.
#pragma once

#include "platform/behaviour.h"
#include "platform/ui.h"

namespace ws {
class Registry;
}

class PauseKey : public ws::Behaviour {
public:
    /// The HUD's pause button ("II"): the key pauses only when this button could be tapped.
    ws::Ref<ws::Button> pauseButton;

    void update() override;

    /// Whether the hunt is live: a press would pause it now.
    bool canPause() const;
    /// Whether the pause panel is up and nothing covers it: a press would resume.
    bool canResume() const;

    static void bind(ws::Registry& r);

private:
    bool warned_ = false;
};
