#! args --assets $TESTS/../assets
# The shipped armory names its numbers, marks what is owned and equipped, and prices in
# both currencies on one line; the level list names its mode, a locked level says what
# opens it, and the Wild Track opens what is open in the campaign or completed on the track.
store-set levelsUnlock 3
store-set levelsUnlockunlock 6
store-set gun3 1
load 2
click @Canvas/MainPanel/Play
click @Canvas/ModesPanel/Campaign
expect @Canvas/LevelPanel/Title.Text.text == "SELECT LEVEL - CAMPAIGN"
expect @Canvas/LevelPanel/Page1/Level4/Lock.activeSelf == false
expect @Canvas/LevelPanel/Page1/Level5/Lock.activeSelf == true
click @Canvas/LevelPanel/Page1/Level5/Lock
expect @Canvas/LevelPanel/Message.activeSelf == true
expect @Canvas/LevelPanel/Message.Text.text == "Complete level 4 to unlock level 5"
wait 3.1
expect @Canvas/LevelPanel/Message.activeSelf == false
# The track: levels 1-7 (one past the 6 completed there), 8 locked; back in the campaign 5-7 lock again.
click @Canvas/LevelPanel/Back
click @Canvas/MainPanel/Play
click @Canvas/ModesPanel/WildTrack
expect @Canvas/LevelPanel/Title.Text.text == "SELECT LEVEL - WILD TRACK"
expect @Canvas/LevelPanel/Page1/Level7/Lock.activeSelf == false
expect @Canvas/LevelPanel/Page1/Level8/Lock.activeSelf == true
click @Canvas/LevelPanel/Page1/Level8/Lock
expect @Canvas/LevelPanel/Message.Text.text == "Complete level 7 to unlock level 8"
call MainMenu.modeSelection 3
expect @Canvas/LevelPanel/Title.Text.text == "SELECT LEVEL - HARD HUNT"
expect @Canvas/LevelPanel/Page1/Level5/Lock.activeSelf == true
expect @Canvas/LevelPanel/Message.activeSelf == false
# An open level's lock call says nothing.
call MainMenu.lockedLevel 2
expect @Canvas/LevelPanel/Message.activeSelf == false
call MainMenu.modeSelection 5
click @Canvas/LevelPanel/Page1/Level7/Button
expect MainMenu.currentLevel == 7
# The armory: rifle 0 owned and equipped, with its numbers.
expect @Canvas/ArmoryPanel/RifleCard/Powers/Power0/PowerValue.Text.text == "25"
expect @Canvas/ArmoryPanel/RifleCard/Powers/Power0/RangeValue.Text.text == "30"
expect @Canvas/ArmoryPanel/RifleCard/Status.Text.text == "EQUIPPED"
click @Canvas/ArmoryPanel/NextGun
expect @Canvas/ArmoryPanel/RifleCard/Buy/Prices/PriceText.Text.text == "1500 $"
expect @Canvas/ArmoryPanel/RifleCard/Status.Text.text == ""
click @Canvas/ArmoryPanel/NextGun
expect @Canvas/ArmoryPanel/RifleCard/Powers/Power2/PowerValue.Text.text == "40"
expect @Canvas/ArmoryPanel/RifleCard/Buy/Prices/PriceText.Text.text == "2500 $ + 10 DIAMONDS"
click @Canvas/ArmoryPanel/NextGun
expect @Canvas/ArmoryPanel/RifleCard/Status.Text.text == "OWNED"
expect @Canvas/ArmoryPanel/RifleCard/Equip.activeSelf == true
click @Canvas/ArmoryPanel/BulletStrip/BulletButtons/Pick0
expect @Canvas/ArmoryPanel/BulletCard/Status.Text.text == "EQUIPPED"
click @Canvas/ArmoryPanel/BulletStrip/BulletButtons/Pick10
expect @Canvas/ArmoryPanel/BulletCard/Powers/BulletPower10/PowerValue.Text.text == "100"
expect @Canvas/ArmoryPanel/BulletCard/BuyB/Prices/PriceTextb.Text.text == "12000 $ + 80 DIAMONDS"
expect @Canvas/ArmoryPanel/BulletCard/Status.Text.text == ""
# A hunt started with rifle 3 makes it the equipped one.
click @Canvas/ArmoryPanel/RifleCard/Equip
expect store.EquippedGun == 3
expect MainMenu.currentGun == 3
