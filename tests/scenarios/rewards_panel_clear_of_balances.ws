#! args --assets $TESTS/../assets
#! screens 2400 1080
# On a wide phone the daily rewards window scales as the menu does, so the balances above it
# stay in sight while a claim pays (it grew with the screen's width and hid them).
store-set reward 200
load 2
frames 2
expect @DailyRewardsPanel.activeSelf == true
# The window, 1220 x 520 canvas units at the menu's scale of 1.5: its top edge at 930 px.
expect @DailyRewardsPanel/Window.screenCenter.y == 540
expect @DailyRewardsPanel/Window.screenSize.x == 1830
expect @DailyRewardsPanel/Window.screenSize.y == 780
# The cash pill from 978 px up.
expect @Canvas/TopBar/CashPill.screenCenter.y == 1017
expect @Canvas/TopBar/CashPill.screenSize.y == 78
click @DailyRewardsPanel/Window/Claim
frames 1
expect @Canvas/TopBar/CashPill/CashText.Text.text == "300"
