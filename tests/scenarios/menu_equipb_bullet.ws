#! args --assets $TESTS/data/menu
# "equipb" draws the slow-motion bullet 0-4 whatever bullet is on display, and "equip"
# leaves it as it was. The rifle on display goes into the hunt only when it is owned.
load 2
set MainMenu.currentLevel 0
store-set bul3 1
call MainMenu.CheckBUlletSelected 3
call MainMenu.BulletAssembler
call MainMenu.ButtonsArgument "equipb"
expect MainMenu.currentbullet >= 0
expect MainMenu.currentbullet <= 4
call MainMenu.ButtonsArgument "equipb"
expect MainMenu.currentbullet >= 0
expect MainMenu.currentbullet <= 4
call MainMenu.ButtonsArgument "equipb"
expect MainMenu.currentbullet >= 0
expect MainMenu.currentbullet <= 4
set MainMenu.currentbullet 9
call MainMenu.ButtonsArgument "equip"
expect MainMenu.currentbullet == 9
store-set gun2 1
call MainMenu.CheckGunSelected 2
call MainMenu.ButtonsArgument "equip"
expect MainMenu.currentGun == 2
# Rifle 3 is not owned: the hunt gets rifle 0, not a rifle for free.
call MainMenu.CheckGunSelected 3
call MainMenu.ButtonsArgument "equip"
expect MainMenu.currentGun == 0
expect-log "rifle 3 on display is not owned"
