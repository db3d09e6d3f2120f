#! args --assets $TESTS/data/menu
# Both hunt buttons take the owned rifle and bullet on display into the hunt and record
# them; one on display that is not owned leaves the last hunt's (0 before any). "equipb"
# once drew a random bullet 0-4 whatever the armory showed; it draws nothing now.
load 2
set MainMenu.currentLevel 0
store-set bul3 1
call MainMenu.CheckBUlletSelected 3
call MainMenu.BulletAssembler
call MainMenu.ButtonsArgument "equipb"
expect MainMenu.currentbullet == 3
expect store.EquippedBullet == 3
call MainMenu.ButtonsArgument "equipb"
expect MainMenu.currentbullet == 3
# Bullet 2 is not owned: the hunt keeps bullet 3, and "equip" chooses the same way.
call MainMenu.CheckBUlletSelected 2
call MainMenu.ButtonsArgument "equip"
expect MainMenu.currentbullet == 3
expect-log "bullet 2 on display is not owned; the hunt starts with bullet 3"
store-set gun2 1
call MainMenu.CheckGunSelected 2
call MainMenu.ButtonsArgument "equip"
expect MainMenu.currentGun == 2
expect store.EquippedGun == 2
# Rifle 3 is not owned: the hunt gets the last hunt's rifle, not a rifle for free.
call MainMenu.CheckGunSelected 3
call MainMenu.ButtonsArgument "equip"
expect MainMenu.currentGun == 2
expect-log "rifle 3 on display is not owned; the hunt starts with rifle 2"
# A recorded rifle that is no longer owned (a damaged store) falls back to rifle 0.
store-set gun2 0
call MainMenu.ButtonsArgument "equip"
expect MainMenu.currentGun == 0
store-set EquippedBullet 42
call MainMenu.ButtonsArgument "equipb"
expect MainMenu.currentbullet == 0
