#! args --assets $TESTS/../assets
# A pause taken while the action camera eases time into its slow motion stands the whole
# hunt still, the camera included; resume plays the action out and gives back normal time.
# The round strikes a stag's torso short of the heart: with the starting rifle it takes 45 of
# the stag's 100 hp and the stag stays on its feet.
set MainMenu.currentMode 0
set MainMenu.currentLevel 2
set MainMenu.UnlockLevels 2
load 4
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
wait 3
aim @STAGB/Model/Body
frames 1
expect FPSInputController.isLast == false
press Fire1
frames 2
# This shot's preset eases time from 1 toward a tenth.
expect AS_ActionCamera.timeSetByASK == true
expect AS_ActionCamera.timeScaleTarget == 0.1 ~ 0.000001
expect time.scale < 1
expect time.scale > 0.2
call gameManager.ButtonsArgs "pause"
frames 1
expect time.paused == true
expect time.scale == 0
expect gameManager.LevelPausePanel.activeSelf == true
# The shot came 9 s into the level: game and unpaused real time both stand at 9.05.
expect time.game == 9.05 ~ 0.000001
expect time.live == 9.05 ~ 0.000001
expect AS_ActionCamera.slowtimeTemp == 9.05 ~ 0.000001
wait-real 3
expect time.scale == 0
expect time.game == 9.05 ~ 0.000001
expect time.live == 9.05 ~ 0.000001
# The camera has not gone on easing or timed its slow motion out behind the panel.
expect AS_ActionCamera.timeSetByASK == true
expect time.scale == 0
call gameManager.ButtonsArgs "resume"
frames 1
expect time.paused == false
expect gameManager.LevelPausePanel.activeSelf == false
expect time.scale > 0
until time.scale < 0.11 within 2
until AS_ActionCamera.timeSetByASK == false within 10
until time.scale == 1 within 10
wait 3
expect time.scale == 1
expect @UI/HUD/HitMarker.Text.text == "BODY"
expect gameManager.totalTarget == 3

# The focus coming and going under the pause panel leaves the hunt paused; a restart from
# the panel opens the level unfrozen.
call gameManager.ButtonsArgs "pause"
focus lost
focus gained
frames 1
expect time.paused == true
expect time.scale == 0
click @UI/LevelPausePanel/Restart
frames 2
expect time.paused == false
expect time.scale == 1
until gameManager.infoPanel.activeSelf == true within 20
