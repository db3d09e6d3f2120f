#! args --assets $TESTS/../assets
# A drag that starts on the zoom slider moves the slider only: the view does not turn. The
# same drag started on open ground (the look pad under every control) turns it.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
frames 2
# The slider stands 50 px from the right edge, from 280 to 560 px up.
pointer 1230 290
hold Mouse0
frames 2
pointer 1230 420
frames 2
pointer 1150 540
frames 2
release Mouse0
frames 2
expect @UI/HUD/ScopeSlider.Slider.value > 3
expect Gun.ins.Zooming == true
# Only the scope's sway moves the view: hundredths of a degree, not the tens a drag gives.
expect FPSController.rotationXtemp == 0 ~ 0.1
expect FPSController.rotationYtemp == 0 ~ 0.1
# Back down to 0 by dragging: the scope is lowered, the view still where it was.
pointer 1230 500
hold Mouse0
frames 2
pointer 1230 200
frames 2
release Mouse0
frames 2
expect @UI/HUD/ScopeSlider.Slider.value == 0
expect Gun.ins.Zooming == false
expect FPSController.rotationXtemp == 0 ~ 0.1
expect FPSController.rotationYtemp == 0 ~ 0.1
# A drag of 10 px right and 4 px up beside the controls: 1 and 0.4 units, 15 and 6 degrees.
pointer 400 300
hold Mouse0
frames 2
pointer 410 304
frames 2
release Mouse0
frames 2
expect FPSController.rotationXtemp == 15 ~ 0.1
expect FPSController.rotationYtemp == 6 ~ 0.1
