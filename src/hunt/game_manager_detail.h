// Helpers shared by the hunting controller's source files (setup, outcome, payments,
// commands, endless and versus). Internal: nothing outside src/hunt/game_manager*.cpp
// includes this.
#pragma once

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "platform/value.h"
#include "state/adverts.h"
#include "state/carry_over.h"
#include "state/hunt_rules.h"

namespace gm_detail {

inline ws::Engine& world() { return *ws::Engine::current(); }
inline ws::SettingsStore& store() { return world().store(); }
inline Mode mode() { return modes::of(carry::currentMode); }
inline bool campaign() { return modes::isCampaign(mode()); }

inline void show(const ws::Ref<ws::GameObject>& o, bool on) { o->setActive(on); }
inline void setText(const ws::Ref<ws::Text>& t, const std::string& s) { t->text = s; }
inline std::string plain(int v) { return std::to_string(v); }

/// The rifle's scope back to its widest, as every end of a shooting phase wants.
void resetRifleZoom();
/// Switches on every behaviour of type T on the player rig (the look-and-fire control).
template <class T>
void enablePlayerControl(ws::GameObject* player) {
    if (!player) return;
    std::vector<ws::GameObject*> stack{player};
    while (!stack.empty()) {
        ws::GameObject* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components())
            if (auto* b = dynamic_cast<T*>(c.get())) b->setEnabled(true);
        for (auto& ch : o->children()) stack.push_back(ch.get());
    }
}

// The ad manager may be missing from a scene (tests, a broken build): every call is then
// skipped, as the game has always done.
namespace ads {
inline void call(void (Adverts::*op)()) {
    if (Adverts* a = Adverts::live()) (a->*op)();
}
inline void smallBanner() { call(&Adverts::_test_banner_small); }
inline void smartBanner() { call(&Adverts::_test_smart_banner); }
inline void mediumRectangle() { call(&Adverts::test_MediumRectangle); }
inline void interstitial() { call(&Adverts::LoadssssAd); }
inline void rewardedVideo() { call(&Adverts::ShowRewardBasedVideo); }
inline void hideMediumRectangle() { call(&Adverts::hideLargeBanner); }
inline void hideBanner() {
    if (Adverts* a = Adverts::live()) a->hideBanner(false);
}
inline void hideBanners() {
    hideBanner();
    hideMediumRectangle();
}
} // namespace ads

} // namespace gm_detail
