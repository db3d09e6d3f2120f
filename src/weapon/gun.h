// The rifle. For now: its process-wide fields, read by the fire and look controls.
#pragma once

#include "platform/behaviour.h"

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

    static void bind(ws::Registry& r);
};
