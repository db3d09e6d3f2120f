#! args --assets $TESTS/../assets
# The endless arena's wolves (wave 1) come at the hunter once a shot is heard and bite as
# the campaign's do: the circle shows, the health drains by the second and, at 0, the
# revive offer comes.
set MainMenu.currentMode 4
set MainMenu.currentLevel 41
load 5
frames 2
call gameManager.ButtonsArgs "Wavepannelshow"
wait 2
axis "Mouse Y" 3
frames 10
axis "Mouse Y" 0
wait 3
press Fire1
until gameManager.PLAYERHEALTH.value < 2000 within 60
expect gameManager.iscircleobj.activeSelf == true
wait 2
# Both wolves of the wave are on him now: 200 a second each.
set gameManager.PLAYERHEALTH.value 1000
frames 60
expect gameManager.PLAYERHEALTH.value == 600 ~ 1
expect @ArenaWolf.Animator.state == "Attack"
until gameManager.revivepannel.activeSelf == true within 20
expect gameManager.healthlowtext.activeSelf == true
expect gameManager.PLAYERHEALTH.value == 0
