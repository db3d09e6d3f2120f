#! args --assets $TESTS/../assets
# A killed animal falls on its side within a second and lies there: the death clip turns its
# Model a quarter about its long axis, pivoting under the flank, so the body rests on the
# ground (the stag's torso is 0.5 m wide: its centre lies 0.25 m up). When the animal itself
# goes (4.3 s after the kill), a body of shapes only stays in its place, uncounted.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
frames 1
expect @Stag1_2.position.y == 0 ~ 0.01
expect @Stag1_2/Model/Body.position.y == 1.25 ~ 0.01
call @Stag1_2.DamageManager.ApplyDamage 0
wait 0.65
# Halfway over.
expect @Stag1_2/Model.localEulerAngles.z > 20
expect @Stag1_2/Model.localEulerAngles.z < 80
wait 0.8
expect @Stag1_2/Model.localEulerAngles.z == 90 ~ 3
expect @Stag1_2/Model/Body.position.y == 0.25 ~ 0.05
expect @Stag1_2/Model/Head.position.y < 0.6
# Still there at 4 s, with its tag.
wait 2.5
expect @Stag1_2.tag == "DeadEnemy"
wait 0.5
expect tag.DeadEnemy == 0
expect tag.Enemy == 1
expect @Carcass.active == true
expect @Carcass/Model.localEulerAngles.z == 90 ~ 3
expect @Carcass/Model/Body.position.y == 0.25 ~ 0.05
expect @Carcass/Model/Body.position.x == 8.47 ~ 0.05
# Ten seconds on it still lies there.
wait 10
expect @Carcass/Model/Body.position.y == 0.25 ~ 0.05
