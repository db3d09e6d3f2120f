#! args --assets $TESTS/data/menu
# The rifle browser clamps to its five models when it redraws; the index steps without a
# redraw do not clamp. The bullet arrows show exactly where the browser can move.
load 2
call MainMenu.CheckGunSelected 4
call MainMenu.ButtonsArgument "nextGun"
expect MainMenu.gunIndex == 4
expect @Armory/Guns/R4.activeSelf == true
expect @Armory/Guns/R0.activeSelf == false
expect @Armory/GunPower/P4.activeSelf == true
expect @Armory/GunPower/P0.activeSelf == false
expect store.gunbf == 4
expect store.gunIndex == 4
expect @ArmoryPanel/Buy.activeSelf == true
expect @ArmoryPanel/Equip.activeSelf == false
expect @ArmoryPanel/PriceCash.Text.text == "100"
expect @ArmoryPanel/PriceDiamonds.Text.text == "0"
call MainMenu.NectGun
expect MainMenu.gunIndex == 5
expect @Armory/Guns/R4.activeSelf == true
call MainMenu.ButtonsArgument "nextGuna"
expect MainMenu.gunIndex == 4
call MainMenu.CheckGunSelected 0
call MainMenu.ButtonsArgument "prevGun"
expect MainMenu.gunIndex == 0
expect @Armory/Guns/R0.activeSelf == true
expect @ArmoryPanel/Equip.activeSelf == true
expect store.gunbf == 0
call MainMenu.ButtonsArgument "nextGun"
expect MainMenu.gunIndex == 1
expect @ArmoryPanel/PriceCash.Text.text == "500"
expect @ArmoryPanel/PriceDiamonds.Text.text == "10"
# The rifle last shown comes back on the next start.
load 2
expect MainMenu.gunIndex == 1
expect MainMenu.GG == 1
expect @Armory/Guns/R1.activeSelf == true
expect @Armory/Guns/R0.activeSelf == false
# Bullets: four models; next hidden on the last, previous on the first, both between.
call MainMenu.CheckBUlletSelected 3
call MainMenu.ButtonsArgument "nextbullet"
expect MainMenu.BulletIndex == 3
expect @ArmoryPanel/NextB.activeSelf == false
expect @ArmoryPanel/PrevB.activeSelf == true
expect @Armory/Bullets/B3.activeSelf == true
expect @Armory/BulletPower/Q3.activeSelf == true
expect store.bulbf == 3
call MainMenu.ButtonsArgument "prevbullet"
expect MainMenu.BulletIndex == 2
expect @ArmoryPanel/NextB.activeSelf == true
expect @ArmoryPanel/PrevB.activeSelf == true
expect @ArmoryPanel/PriceCashB.Text.text == "99999"
call MainMenu.ButtonsArgument "prevbulleta"
call MainMenu.ButtonsArgument "prevbulleta"
expect MainMenu.BulletIndex == 0
expect @ArmoryPanel/PrevB.activeSelf == false
expect @ArmoryPanel/NextB.activeSelf == true
expect @ArmoryPanel/EquipB.activeSelf == true
expect @ArmoryPanel/BuyB.activeSelf == false
call MainMenu.ButtonsArgument "nextbulleta"
expect MainMenu.BulletIndex == 1
expect store.BulletIndex == 1
# Animals: no bounds, nothing redrawn.
call MainMenu.ButtonsArgument "prevanimals"
call MainMenu.ButtonsArgument "prevanimals"
expect MainMenu.animalIndex == -2
call MainMenu.Checkcurrentanimal 1
call MainMenu.Nectanimals
expect MainMenu.animalIndex == 2
# "SSS" on rifle 0 shows its equip button.
call MainMenu.CheckGunSelected 0
call MainMenu.gunAssembler
set @ArmoryPanel/Equip.active false
call MainMenu.ButtonsArgument "SSS"
expect @ArmoryPanel/Equip.activeSelf == true
expect @ArmoryPanel/Buy.activeSelf == false
