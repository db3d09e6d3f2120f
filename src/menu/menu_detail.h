// Small helpers shared by the menu controller's two source files (main_menu.cpp, armory.cpp).
#pragma once

#include <string>
#include <vector>

#include "platform/handle.h"
#include "platform/object.h"
#include "state/adverts.h"

namespace ws {
class Engine;
class SettingsStore;
} // namespace ws

namespace menu_detail {

ws::Engine& world();
ws::SettingsStore& store();
/// Switches a designer object on or off; a missing one is skipped with one "MENU: " line
/// naming the field.
void show(const ws::Ref<ws::GameObject>& o, bool on, const char* field);
void showAt(const std::vector<ws::Ref<ws::GameObject>>& list, size_t i, bool on, const char* field);
/// Whether the object is set and switched on itself.
bool isShown(const ws::Ref<ws::GameObject>& o);
bool isShownAt(const std::vector<ws::Ref<ws::GameObject>>& list, size_t i);
/// One "MENU: " warning per field name and world.
void warnMissing(const char* field);
/// "gun" + 3 -> "gun3".
std::string indexedKey(const char* prefix, int i);

namespace ads {
/// Calls an operation of the ad manager, when one exists.
inline void call(void (Adverts::*op)()) {
    if (Adverts* a = Adverts::live()) (a->*op)();
}
} // namespace ads

} // namespace menu_detail
