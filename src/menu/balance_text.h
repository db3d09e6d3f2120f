// A balance on screen: the Text on the same object shows a stored integer ("reward" for
// cash, "_Diamonds" for diamonds) every frame, so no cached copy can make it lie.
#pragma once

#include <string>

#include "platform/behaviour.h"

namespace ws {
class Registry;
}

class BalanceText : public ws::Behaviour {
public:
    /// The store key shown; empty shows nothing (one "MENU: " log line).
    std::string key;

    void update() override;

    static void bind(ws::Registry& r);

private:
    bool warned_ = false;
};
