#! args --assets $TESTS/../assets
# One wheel notch (0.1 on "Mouse ScrollWheel", as the window feeds it) is one zoom step of the
# rifle on the zoom slider: in from 0 raises the scope, out to 0 lowers it, and the steps stop
# at the end of the slider or of the rifle's zoom list, whichever comes first.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
frames 2
# The first rifle zooms 40, 25, 15 and 10 degrees: steps 0 to 3.
expect Gun.ins == @Player/Hunter700.Gun
axis "Mouse ScrollWheel" 0.1
frames 1
axis "Mouse ScrollWheel" 0
frames 1
expect @UI/HUD/ScopeSlider.Slider.value == 1
expect Gun.ins.Zooming == true
wait 3
expect @Player/Camera.Camera.fieldOfView == 25 ~ 0.5
axis "Mouse ScrollWheel" 0.1
frames 1
axis "Mouse ScrollWheel" 0
frames 1
expect @UI/HUD/ScopeSlider.Slider.value == 2
# Three notches in one frame: three steps, held at the last.
axis "Mouse ScrollWheel" 0.3
frames 1
axis "Mouse ScrollWheel" 0
frames 1
expect @UI/HUD/ScopeSlider.Slider.value == 3
wait 3
expect @Player/Camera.Camera.fieldOfView == 10 ~ 0.5
axis "Mouse ScrollWheel" -0.1
frames 1
axis "Mouse ScrollWheel" 0
frames 1
expect @UI/HUD/ScopeSlider.Slider.value == 2
expect Gun.ins.Zooming == true
axis "Mouse ScrollWheel" -0.2
frames 1
axis "Mouse ScrollWheel" 0
frames 1
expect @UI/HUD/ScopeSlider.Slider.value == 0
expect Gun.ins.Zooming == false
# Out past 0: nothing more.
axis "Mouse ScrollWheel" -0.1
frames 1
axis "Mouse ScrollWheel" 0
frames 1
expect @UI/HUD/ScopeSlider.Slider.value == 0
expect Gun.ins.Zooming == false
# From a dragged value between steps the first notch lands on the next whole step.
set @UI/HUD/ScopeSlider.Slider.value 1.6
frames 1
axis "Mouse ScrollWheel" -0.1
frames 1
axis "Mouse ScrollWheel" 0
frames 1
expect @UI/HUD/ScopeSlider.Slider.value == 1

# A rifle with three zoom steps (45, 30, 20 degrees) stops at step 2.
set MainMenu.currentGun 5
load 3
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
frames 2
expect Gun.ins == @Player/Falcon.Gun
axis "Mouse ScrollWheel" 0.5
frames 1
axis "Mouse ScrollWheel" 0
frames 1
expect @UI/HUD/ScopeSlider.Slider.value == 2
wait 3
expect @Player/Camera.Camera.fieldOfView == 20 ~ 0.5
