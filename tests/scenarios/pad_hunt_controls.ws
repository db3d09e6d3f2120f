#! args --assets $TESTS/../assets
# The game controller in a hunt: either stick looks (past a dead zone of 0.2, at the stored
# look speed and invert choice), the left trigger raises and lowers the scope, the shoulder
# buttons take zoom steps, Start pauses and resumes, and the right trigger fires.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
frames 2
pad connect
# Half over is 0.375 past the dead zone: 3 units a second, 0.75 degrees a frame at 100 %.
pad axis RX 0.5
frames 20
pad axis RX 0
wait 2
expect FPSController.rotationXtemp == 15 ~ 0.01
# Inside the dead zone nothing moves; the left stick looks as the right one does.
pad axis RX 0.15
pad axis LY 0.18
frames 20
expect FPSController.rotationXtemp == 15 ~ 0.01
expect FPSController.rotationYtemp == 0 ~ 0.01
pad axis RX 0
pad axis LY 0
# Full up for 10 frames: 2 degrees a frame, the view lifts 20.
pad axis RY 1
frames 10
pad axis RY 0
frames 2
expect FPSController.rotationYtemp == 20 ~ 0.01

# The left trigger: scope up, and down at the next pull.
pad axis LT 1
frames 2
expect Gun.ins.Zooming == true
pad axis LT 0.3
frames 2
expect Gun.ins.Zooming == true
pad axis LT 0
frames 1
pad press LT
frames 2
expect Gun.ins.Zooming == false
# RB zooms a step in (raising the scope), LB a step out.
pad press RB
frames 2
expect @UI/HUD/ScopeSlider.Slider.value == 1
expect Gun.ins.Zooming == true
pad press RB
frames 2
expect @UI/HUD/ScopeSlider.Slider.value == 2
pad press LB
frames 2
expect @UI/HUD/ScopeSlider.Slider.value == 1

# Start pauses and resumes, as the back key does.
pad press Start
frames 2
expect gameManager.LevelPausePanel.activeSelf == true
expect time.scale == 0
pad press Start
frames 2
expect gameManager.LevelPausePanel.activeSelf == false
expect time.scale == 1

# The right trigger fires once per pull, however long it is held.
wait 1
expect gameManager.ammo == 12
pad axis RT 1
frames 2
expect gameManager.ammo == 11
frames 30
expect gameManager.ammo == 11
pad axis RT 0
frames 2

# Inverted look: the same push turns the view the other way up.
store-set InvertLook 1
load 3
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
frames 2
pad axis RY 1
frames 10
pad axis RY 0
frames 2
expect FPSController.rotationYtemp == -20 ~ 0.01

