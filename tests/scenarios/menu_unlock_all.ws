#! args --assets $TESTS/data/menu
# A rifle grant is applied on the next menu start; the bullet grant when the calendar asks.
store-set-string UnlockAllWeapons "True"
store-set-string UnlockAllWeaponsbul "True"
load 2
expect store.gun0 == 1
expect store.gun1 == 1
expect store.gun5 == 1
expect store.gun10 == 1
expect stored.gun11 == false
expect store.bul3 == 0
expect stored.gunn1 == false
call MainMenu.CheckGunSelected 4
call MainMenu.gunAssembler
expect @ArmoryPanel/Equip.activeSelf == true
expect @ArmoryPanel/Markers/M4.activeSelf == true
call MainMenu.UnlockAllbulletsFunc
expect store.bul0 == 1
expect store.bul10 == 1
# Any other text grants nothing.
store-set-string UnlockAllWeaponsbul "true"
store-delete bul7
call MainMenu.UnlockAllbulletsFunc
expect stored.bul7 == false
