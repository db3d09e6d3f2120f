// Short lines the engine itself has for the player ("PROGRESS CANNOT BE SAVED RIGHT NOW").
//
// The engine posts them; whichever game object presents notices on screen takes them (the ad
// manager kept across scenes does), so a line posted before that object exists waits for it.
// Every line is logged as "NOTICE: LINE" when posted, shown or not.
#pragma once

#include <string>
#include <vector>

namespace ws {

class Engine;

class Notices {
public:
    explicit Notices(Engine&) {}
    void post(std::string line);
    /// The lines not yet taken, oldest first; the presenter shows them.
    std::vector<std::string> take();
    /// Every line posted in this world, oldest first.
    const std::vector<std::string>& history() const { return history_; }

private:
    std::vector<std::string> waiting_;
    std::vector<std::string> history_;
};

/// What the player is told when writes stop reaching the settings store, and when they
/// reach it again.
inline constexpr const char* kCannotSaveNotice = "PROGRESS CANNOT BE SAVED RIGHT NOW";
inline constexpr const char* kSavingAgainNotice = "PROGRESS IS SAVED AGAIN";

} // namespace ws
