// The environment placer of a hunting scene: copies in the level's interface set, its
// environment and its content, then points the hunting controller at the firing spots.
// Created after the hunting controller, which it needs.
#pragma once

#include <vector>

#include "platform/behaviour.h"

namespace ws {
class Registry;
}

class enviornmentinstieaiate : public ws::Behaviour {
public:
    /// The three environments (0, 1, 2), as templates.
    std::vector<ws::Ref<ws::GameObject>> enviornment;
    /// The interface and script set of each environment, same indexing.
    std::vector<ws::Ref<ws::GameObject>> levelscanvasandscript;
    /// The forty level contents; each holds one object tagged "level" whose children are
    /// the firing spots.
    std::vector<ws::Ref<ws::GameObject>> levelsinsteaniate;

    void awake() override;

    static void bind(ws::Registry& r);
};
