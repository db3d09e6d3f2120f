// The "TAP TO SKIP" control of the bullet camera: a full-screen transparent button over the
// slow-motion flight of the last shot, shown exactly while that flight's camera plays, that
// hands straight over to the death camera and the level's completion (HuntBoard::isactionwa).
//
// The behaviour sits on an object that stays on; `Control` (the button and its hint) is
// switched with the flight. One skip per flight: a second tap finds the control gone and
// the skip spent.
#pragma once

#include "platform/behaviour.h"

namespace ws {
class Registry;
}

class stopCam;

class BulletCamSkip : public ws::Behaviour {
public:
    /// The button and its hint, shown while the bullet camera plays.
    ws::Ref<ws::GameObject> Control;

    /// Late in the frame, after the delayed calls that hand over to the death camera.
    void lateUpdate() override;

    /// The tap: skips the flight once; does nothing when no flight is showing or it was
    /// already skipped.
    void Skip();
    /// A bullet camera is on screen and not yet skipped or handed over.
    bool skippable() const;

    static void bind(ws::Registry& r);

private:
    // The flight that was skipped, so that the same one cannot be skipped twice.
    ws::Ref<stopCam> skipped_;
};
