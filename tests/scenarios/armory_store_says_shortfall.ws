#! args --assets $TESTS/../assets
#! screens 1280 720, 2400 1080, 1024 768
# A purchase the stored balances cannot pay opens the store with a line saying what is
# missing (the store came up with no reason given); the store opened from its own button
# says nothing of the kind. The line crosses no other text and no advertisement.
store-set FirstTime 1
store-set reward 1300
store-set _Diamonds 5
load 0
until scene.index == 2 within 60
until AdSdk.bannerShown == true within 20
click @DailyRewardsPanel/Window/Close
call MainMenu.levelSelection 1
# TIMBER .308: 6000 $ + 30 DIAMONDS.
call MainMenu.CheckGunSelected 4
call MainMenu.gunAssembler
call MainMenu.ButtonsArgument "purchase"
expect @Canvas/StorePanel.activeSelf == true
expect @Canvas/StorePanel/Card/Short.Text.text == "YOU NEED 4700 $ + 25 DIAMONDS MORE"
expect store.reward == 1300
expect store.gun4 == 0
# The player reaches the armory from the modes, with the main panel put away.
set @Canvas/MainPanel.active false
frames 2
expect ui.overlaps == ""
expect ui.offscreen == ""
expect ui.adOverlaps == ""
call MainMenu.BackOperation
expect @Canvas/StorePanel.activeSelf == false
# RANGER .243, 1500 $: only cash is missing.
call MainMenu.CheckGunSelected 1
call MainMenu.gunAssembler
call MainMenu.ButtonsArgument "purchase"
expect @Canvas/StorePanel/Card/Short.Text.text == "YOU NEED 200 $ MORE"
call MainMenu.BackOperation
# A bullet, 1800 $ + 10 DIAMONDS.
call MainMenu.CheckBUlletSelected 3
call MainMenu.BulletAssembler
call MainMenu.ButtonsArgument "purchasebb"
expect @Canvas/StorePanel.activeSelf == true
expect @Canvas/StorePanel/Card/Short.Text.text == "YOU NEED 500 $ + 5 DIAMONDS MORE"
expect store.bul3 == 0
call MainMenu.BackOperation
expect @Canvas/StorePanel.activeSelf == false
call MainMenu.ButtonsArgument "store"
expect @Canvas/StorePanel.activeSelf == true
expect @Canvas/StorePanel/Card/Short.Text.text == ""
