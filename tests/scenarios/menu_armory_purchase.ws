#! args --assets $TESTS/data/menu
# A purchase pays both prices together or opens the store and changes nothing. A rifle
# bought with currency hides its marker; one unlocked by a video keeps it.
store-set FirstTime 1
store-set reward 1000
store-set _Diamonds 0
load 2
call MainMenu.levelSelection 1
# Rifle 1: 500 cash and 10 diamonds; diamonds missing.
call MainMenu.CheckGunSelected 1
call MainMenu.gunAssembler
call MainMenu.ButtonsArgument "purchase"
expect @Store.activeSelf == true
expect @ArmoryPanel.activeSelf == false
expect store.reward == 1000
expect store._Diamonds == 0
expect store.gun1 == 0
expect MainMenu.totalCash == 1000
call MainMenu.BackOperation
# Rifle 2: 500 cash and 0 diamonds.
call MainMenu.CheckGunSelected 2
call MainMenu.gunAssembler
expect @ArmoryPanel/Markers/M2.activeSelf == true
call MainMenu.ButtonsArgument "purchase"
expect store.reward == 500
expect store._Diamonds == 0
expect MainMenu.totalCash == 500
expect store.gun2 == 1
expect store.gunn2 == 2
expect @ArmoryPanel/Markers/M2.activeSelf == false
expect @ArmoryPanel/Equip.activeSelf == true
expect @ArmoryPanel/Buy.activeSelf == false
expect @Store.activeSelf == false
frames 1
expect @Cash.Text.text == "500"
# Buying it again charges nothing.
call MainMenu.ButtonsArgument "purchase"
expect store.reward == 500
# Rifle 3 unlocked by a video (the ad manager writes only the ownership key): owned, marker kept.
store-set gun3 1
call MainMenu.CheckGunSelected 3
call MainMenu.gunAssembler
expect @ArmoryPanel/Equip.activeSelf == true
expect @ArmoryPanel/Markers/M3.activeSelf == true
load 2
expect @ArmoryPanel/Markers/M3.activeSelf == true
expect @ArmoryPanel/Markers/M2.activeSelf == false
# Bullets: 99999 cannot be paid: the store opens and the models stay on display (they
# once vanished and Back brought an armory without them); 300 can.
call MainMenu.levelSelection 1
call MainMenu.CheckBUlletSelected 2
call MainMenu.BulletAssembler
call MainMenu.ButtonsArgument "purchasebb"
expect @Armory/Bullets.activeSelf == true
expect @Store.activeSelf == true
expect store.bul2 == 0
expect store.reward == 500
call MainMenu.BackOperation
call MainMenu.CheckBUlletSelected 1
call MainMenu.BulletAssembler
call MainMenu.ButtonsArgument "purchasebb"
expect store.bul1 == 1
expect store.bullet1 == 1
expect store.reward == 200
expect MainMenu.totalCash == 200
expect @ArmoryPanel/BulletMarkers/N1.activeSelf == false
expect @ArmoryPanel/EquipB.activeSelf == true
# Markers are only for rifles 1-10 and bullets 1-4; rifle 0 writes nothing.
call MainMenu.CheckGunSelected 0
call MainMenu.gunset
expect stored.gunn0 == false
