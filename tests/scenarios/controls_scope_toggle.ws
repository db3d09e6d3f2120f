#! args --assets $TESTS/../assets
# The SCOPE button, the right mouse button (Mouse1) and the Fire2 button each raise the scope
# and lower it at the next press, however quickly they follow. While the rifle reloads the
# scope is down; it comes back as it was, or as the player switched it meanwhile.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
frames 2
expect Gun.ins.Zooming == false
press Mouse1
frames 2
expect Gun.ins.Zooming == true
press Mouse1
frames 2
expect Gun.ins.Zooming == false
press Fire2
frames 2
expect Gun.ins.Zooming == true
press Mouse1
frames 2
expect Gun.ins.Zooming == false
# Still down a while later: nothing raises it again by itself.
wait 2
expect Gun.ins.Zooming == false
expect @UI/HUD/ScopeSlider.Slider.value == 0
# A finger on the SCOPE button (bottom right, centred 320 px from the right edge, 80 px up).
pointer 960 80
press Mouse0
frames 3
expect Gun.ins.Zooming == true
press Mouse0
frames 3
expect Gun.ins.Zooming == false
# A reload with the scope up: down meanwhile, up again after.
press Mouse1
frames 2
press R
frames 2
expect Gun.isReloading == true
expect Gun.ins.Zooming == false
until Gun.isReloading == false within 20
frames 1
expect Gun.ins.Zooming == true
# A press during the reload: the scope stays down after it.
until Gun.ins.gunState == 0 within 20
press R
frames 2
expect Gun.isReloading == true
press Mouse1
frames 2
expect Gun.ins.Zooming == false
until Gun.isReloading == false within 20
wait 1
expect Gun.ins.Zooming == false
