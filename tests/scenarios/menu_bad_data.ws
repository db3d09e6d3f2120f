#! args --assets $TESTS/data/menu
# Price lists shorter than the models, negative prices, a stored rifle index outside the
# models and negative balances: the menu clamps or refuses, says why, and keeps the balances.
store-set FirstTime 1
store-set reward 100000
store-set _Diamonds 100000
store-set bulbf -3
load "Short Prices"
expect-log "MENU: stored \"bulbf\" -3 is outside the bullets 0-3; showing the nearest one"
expect MainMenu.BulletIndex == 0
store-set gunbf 99
load "Short Prices"
expect-log "MENU: stored \"gunbf\" 99 is outside the rifles 0-4; showing the nearest one"
expect MainMenu.gunIndex == 4
expect @Armory/Guns/R4.activeSelf == true
expect @ArmoryPanel/PriceCash.Text.text == "--"
call MainMenu.ButtonsArgument "purchase"
expect-log "MENU: MainMenu.WeaponPrices has no price for index 4 (it lists 2); that item cannot be bought"
expect store.reward == 100000
expect store.gun4 == 0
expect @Store.activeSelf == false
# A negative diamond price would pay the player: refused.
call MainMenu.CheckGunSelected 1
call MainMenu.gunAssembler
call MainMenu.ButtonsArgument "purchase"
expect-log "MENU: MainMenu.DiamondsPrices[1] is negative (-5); that item cannot be bought"
expect store._Diamonds == 100000
expect store.gun1 == 0
# A bullet without a price.
call MainMenu.CheckBUlletSelected 2
call MainMenu.ButtonsArgument "purchasebb"
expect-log "MENU: MainMenu.bulletPrices has no price for index 2 (it lists 1)"
expect store.bul2 == 0
expect store.reward == 100000
# An index outside the models is not bought, whatever the prices say.
call MainMenu.CheckGunSelected 7
call MainMenu.Purchase
expect-log "MENU: rifle 7 is not one of the rifles on display; nothing is bought"
expect stored.gun7 == false
# Negative stored cash: kept, and nothing above it is bought, even with a stale copy.
store-set reward -50
load 2
expect-log "MENU: the stored balances are negative (cash -50"
expect MainMenu.totalCash == -50
call MainMenu.CheckGunSelected 4
call MainMenu.gunAssembler
call MainMenu.ButtonsArgument "purchase"
expect store.reward == -50
expect @Store.activeSelf == true
call MainMenu.BackOperation
set MainMenu.totalCash 100000
call MainMenu.ButtonsArgument "purchase"
expect store.reward == -50
expect store.gun4 == 0
