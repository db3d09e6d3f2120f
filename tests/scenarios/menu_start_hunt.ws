#! args --assets $TESTS/data/menu
# "equip" starts the hunt of `currentLevel` after 1.0 s, "equipb" after 1.2 s with a random
# slow-motion bullet; a level no hunting scene holds loads nothing and gives the armory back.
load 2
call MainMenu.levelSelection 7
expect MainMenu.currentLevel == 7
expect store.CurrentLevel == 7
expect @Armory.activeSelf == true
expect @ArmoryPanel.activeSelf == true
expect @Levels.activeSelf == false
set MainMenu.currentLevel 0
call MainMenu.ButtonsArgument "equip"
expect @Armory/Guns.activeSelf == false
expect @Loading.activeSelf == true
expect MainMenu.currentGun == 0
wait 1.2
expect scene.index == 2
expect-log "MENU: level 0 has no hunting scene; nothing is loaded"
expect @Loading.activeSelf == false
expect @Armory/Guns.activeSelf == true
set MainMenu.currentLevel 42
call MainMenu.ButtonsArgument "equip"
wait 1.2
expect scene.index == 2
expect-log "MENU: level 42 has no hunting scene"
# 39, 40 and 41 open scenes 4, 3 and 5.
set MainMenu.currentLevel 39
call MainMenu.ButtonsArgument "equip"
wait 0.9
expect scene.index == 2
wait 0.2
frames 1
expect scene.index == 4
load 2
set MainMenu.currentLevel 40
call MainMenu.ButtonsArgument "equip"
wait 1.1
frames 1
expect scene.index == 3
load 2
set MainMenu.currentLevel 41
call MainMenu.ButtonsArgument "equipb"
wait 1.1
expect scene.index == 2
wait 0.2
frames 1
expect scene.index == 5
# The bullet on display (0, owned from the start), no longer a random draw of 0-4.
expect MainMenu.currentbullet == 0
