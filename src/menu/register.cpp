/*
 * Hands one registry to the static bind of each menu type in turn, which is where a type such as
 * RenderScaleSetting gives its registered name, fields and operations.
 */
#include "menu/register.h"

#include "menu/account_screens.h"
#include "menu/armory.h"
#include "menu/balance_text.h"
#include "menu/daily_rewards.h"
#include "menu/journal_panel.h"
#include "menu/look_setting.h"
#include "menu/main_menu.h"
#include "menu/menu_offers.h"
#include "menu/render_scale_setting.h"
#include "menu/settings_rows.h"

// Defining bind in a class registers nothing until it is called, so a new menu behaviour needs a
// line here as well.
void registerMenuTypes(ws::Registry& r) {
    MainMenu::bind(r);
    GunsPurchasing::bind(r);
    DailyRewards::bind(r);
    DailyRewardsInterface::bind(r);
    DailyRewardUI::bind(r);
    DailyReward::bind(r);
    ShinnerLoadDailyReward::bind(r);
    MenuOffers::bind(r);
    BalanceText::bind(r);
    LookSensitivitySetting::bind(r);
    JournalPanel::bind(r);
    LevelStarMarks::bind(r);
    StarsTotal::bind(r);
    RenderScaleSetting::bind(r);
    ChoiceSetting::bind(r);
    VolumeSetting::bind(r);
    ResetProgress::bind(r);
    spinReward::bind(r);
    AddReward::bind(r);
    Register::bind(r);
    Login::bind(r);
    AccountLink::bind(r);
    AccountStatus::bind(r);
}
