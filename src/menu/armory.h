// The armory's rotating display: the rifle and bullet models turn slowly about their own
// vertical axis. The browsers, purchases and markers are operations of MainMenu
// (main_menu.h), defined in armory.cpp.
#pragma once

#include "platform/behaviour.h"

namespace ws {
class Registry;
}

class GunsPurchasing : public ws::Behaviour {
public:
    /// Turning factor (typical 10: the model settles at 2.75 degrees per second).
    float speed = 10;
    /// Working turning rate; eases from 0 towards 0.55.
    float rotSpeed = 0;

    void update() override;

    static void bind(ws::Registry& r);
};
