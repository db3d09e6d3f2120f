// A HUD piece that belongs to some hunting modes only (the endless wave counter, say, in a
// panel the versus mode shows too): when it is first switched on in any other mode, it
// switches its own object off for the rest of the scene.
#pragma once

#include <vector>

#include "platform/behaviour.h"

namespace ws {

class Registry;

class ModeOnly : public Behaviour {
public:
    /// The modes (`carry::currentMode`) it shows in.
    std::vector<int> modes;

    void awake() override;

    static void bind(Registry& r);
};

} // namespace ws
