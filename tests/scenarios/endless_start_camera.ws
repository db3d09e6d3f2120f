# In the shipped arena the wave panel ("Wavepannelshow", run by its timer or its button)
# hands over to the start camera, whose sweep gives the hunt back (HUD and rifle) at its
# end; the sweep plays again after every cleared wave.
set MainMenu.currentMode 4
set MainMenu.currentLevel 41
load 5
call gameManager.ButtonsArgs "info"
expect gameManager.isstartcamtrue.activeSelf == false
set gameManager.HUD.active false
set gameManager.Player.active false
call gameManager.ButtonsArgs "Wavepannelshow"
expect gameManager.isstartcamtrue.activeSelf == true
wait 1.5
expect @isstartcamtrue/StartCamera.position.y < 14
expect gameManager.HUD.activeSelf == false
wait 1.6
expect gameManager.isstartcamtrue.activeSelf == false
expect gameManager.HUD.activeSelf == true
expect gameManager.Player.activeSelf == true
# The next wave: the sweep starts again from the top.
set gameManager.HUD.active false
set gameManager.Player.active false
call gameManager.ButtonsArgs "Wavepannelshow"
frames 1
expect @isstartcamtrue/StartCamera.position.y > 13
wait 3.1
expect gameManager.isstartcamtrue.activeSelf == false
expect gameManager.HUD.activeSelf == true
expect gameManager.Player.activeSelf == true
