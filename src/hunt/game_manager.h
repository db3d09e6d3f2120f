// The hunting scene's controller. For now: its process-wide fields, shared by every
// hunting-scene script and re-established by each hunting scene as it starts.
#pragma once

#include "platform/behaviour.h"

namespace ws {
class Registry;
}

class gameManager : public ws::Behaviour {
public:
    /// The current hunting controller.
    static ws::Ref<gameManager> instance;
    /// Shots left.
    static int ammo;
    /// The player left a completed level by "next".
    static bool isLevelComplete;
    /// Current endless wave index.
    static int Wavescount;

    static void bind(ws::Registry& r);
};
