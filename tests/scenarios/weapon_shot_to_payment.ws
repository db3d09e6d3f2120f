#! args --assets $TESTS/data/weapon
# The road of one shot on the weapon fixture: aim at an animal's heart (the torso's front
# third, which kills at once), fire, see the kill counted and the score texts written; the last target's kill completes the level and pays.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
frames 2
expect gameManager.totalTarget == 2
expect GunHanddle.CurrentGun.Active == true
expect gameManager.ammo == 8
aim @Stag1/Model/Body 0 0 0.5
frames 1
expect FPSInputController.dist > 30
# Two targets left: an ordinary shot.
expect FPSInputController.isLast == false
press Fire1
frames 2
expect gameManager.ammo == 7
until @Stag1.DamageManager.hp == 0 within 5
expect gameManager.ACUU.text == "ACCURACY 70%"
expect gameManager.pointsonhit.text == "SCORE 70.55"
expect gameManager.islungstext.text == "CASH +70"
expect gameManager.iscashint == 70
expect gameManager.istotalcashint == 70
frames 1
expect @Stag1.tag == "DeadEnemy"
until gameManager.totalTarget == 1 within 5

# The last target, farther than 33 units: the crosshair freezes it, the shot is the
# last-target shot (its round spent like any other), kills it, and the level completes and
# pays once the body is gone.
wait 3
aim @Deer1_1/Model/Body
frames 1
expect FPSInputController.isLast == true
expect gameManager.CurrentEnemy == @Deer1_1
expect @Deer1_1.RigidBody.isKinematic == true
press Fire1
frames 2
expect @Deer1_1.DamageManager.hp == 0
expect gameManager.ammo == 6
expect Gun.ins.isrunagain == false
until gameManager.LevelCompletePanel.activeSelf == true within 20
expect store.levelsUnlock == 1
expect store.reward > 0
