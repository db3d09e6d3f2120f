// The rifle. So far: its process-wide fields, read by the fire and look controls, and the
// fields the hunting controller resets when a level ends or a revive is granted.
#pragma once

#include "platform/behaviour.h"
#include "platform/ui.h"

namespace ws {
class Registry;
}

class Gun : public ws::Behaviour {
public:
    /// The active rifle.
    static ws::Ref<Gun> ins;
    /// A reload is in progress.
    static bool isReloading;
    /// The scope is raised (copied from the rifle's own Zooming every physics step).
    static bool isZooming;

    /// The zoom slider of the scope.
    ws::Ref<ws::Slider> zoomDelt;
    /// The scope is raised.
    bool Zooming = false;
    /// The rifle may fire again after a level's end or a wave.
    bool isrunagain = false;
    /// The shot countdown of the hunting controller is running.
    bool isstarttt = false;
    /// Zoom step of the scope (0 is the widest).
    int IndexZoom = 0;

    static void bind(ws::Registry& r);
};
