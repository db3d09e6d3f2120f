// Helpers shared by the hunting controller's source files (setup, outcome, payments,
// commands, endless and versus). Internal: nothing outside src/hunt/game_manager*.cpp
// includes this.
#pragma once

#include <string>

#include "hunt/hunt_rules.h"
#include "menu/main_menu.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "platform/value.h"

namespace gm_detail {

inline ws::Engine& world() { return *ws::Engine::current(); }
inline ws::SettingsStore& store() { return world().store(); }
inline Mode mode() { return modes::of(MainMenu::currentMode); }
inline bool campaign() { return modes::isCampaign(mode()); }

inline void show(const ws::Ref<ws::GameObject>& o, bool on) { o->setActive(on); }
inline void setText(const ws::Ref<ws::Text>& t, const std::string& s) { t->text = s; }
inline std::string plain(int v) { return std::to_string(v); }

/// The rifle's scope back to its widest, as every end of a shooting phase wants.
void resetRifleZoom();
/// Switches on a registered behaviour type on the player rig (the look-and-fire control).
void enablePlayerControl(ws::GameObject* player, const char* typeName);
/// Writes a field of another part's registered instance, when that part exists.
void setRegistered(const char* typeName, const char* field, const ws::Value& v);

// The ad manager may be missing from a scene (tests, a broken build): every call is then
// skipped, as the game has always done.
namespace ads {
void call(const char* op, const ws::Value& arg = ws::Value());
inline void smallBanner() { call("_test_banner_small"); }
inline void smartBanner() { call("_test_smart_banner"); }
inline void mediumRectangle() { call("test_MediumRectangle"); }
inline void interstitial() { call("LoadssssAd"); }
inline void rewardedVideo() { call("ShowRewardBasedVideo"); }
inline void hideMediumRectangle() { call("hideLargeBanner"); }
inline void hideBanner() { call("hideBanner", ws::Value(false)); }
inline void hideBanners() {
    hideBanner();
    hideMediumRectangle();
}
} // namespace ads

} // namespace gm_detail
