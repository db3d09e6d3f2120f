#include "menu/register.h"

#include "menu/main_menu.h"

void registerMenuTypes(ws::Registry& r) { MainMenu::bind(r); }
