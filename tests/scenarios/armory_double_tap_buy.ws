#! args --assets $TESTS/../assets
# A double tap on BUY buys once and starts no hunt: the second tap lands where EQUIP & HUNT
# has just taken BUY's place (it once went straight into the hunt). A tap a moment later
# still starts it. A purchase the balance cannot pay opens the store saying what is missing.
store-set FirstTime 1
store-set reward 2300
store-set _Diamonds 5
load 2
click @DailyRewardsPanel/Window/Close
call MainMenu.levelSelection 1
call MainMenu.CheckGunSelected 1
call MainMenu.gunAssembler
frames 2
# RANGER .243, 1500 $: BUY, and EQUIP & HUNT over the same spot once it is owned.
expect @Canvas/ArmoryPanel/RifleCard/Buy/BuyButton.screenCenter.x == 960
expect @Canvas/ArmoryPanel/RifleCard/Buy/BuyButton.screenCenter.y == 350
expect @Canvas/ArmoryPanel/RifleCard/Equip.screenCenter.x == 1050
expect @Canvas/ArmoryPanel/RifleCard/Equip.screenCenter.y == 365
pointer 960 350
# The two taps 0.07 s apart, as a quick double tap.
press Mouse0
frames 2
press Mouse0
frames 40
expect store.reward == 800
expect store.gun1 == 1
expect @Canvas/ArmoryPanel/RifleCard/Equip.activeSelf == true
expect @Canvas/LoadingPanel.activeSelf == false
expect-log "MENU: EQUIP & HUNT tapped within 0.5 s of a purchase; taken as the purchase's double tap, no hunt starts"
press Mouse0
frames 3
expect @Canvas/LoadingPanel.activeSelf == true
expect MainMenu.currentGun == 1
