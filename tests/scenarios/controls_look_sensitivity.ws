#! args --assets $TESTS/../assets
# The stored look sensitivity (percent, "LookSensitivity") scales mouse and touch look alike:
# 0.1 on "Mouse X" for ten frames is 15 degrees at 100 %, 30 at 200 %. A stored value that is
# absent, not a number or outside 25 to 300 gives 100 %, and the log says which.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1

# Absent: 100 %.
load 3
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
frames 2
expect FPSController.lookSensitivity == 1
axis "Mouse X" 0.1
frames 10
axis "Mouse X" 0
wait 2
expect FPSController.rotationXtemp == 15 ~ 0.001
expect FPSController.rotationX == 15 ~ 0.01
expect @Player.localEulerAngles.y == 15 ~ 0.01

# 200 %: the same input turns twice as far, by the mouse axis and by a finger on the look pad.
store-set LookSensitivity 200
load 3
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
frames 2
expect FPSController.lookSensitivity == 2
axis "Mouse X" 0.1
frames 10
axis "Mouse X" 0
wait 2
expect FPSController.rotationXtemp == 30 ~ 0.001
expect @Player.localEulerAngles.y == 30 ~ 0.01
# 10 px right and 4 px up on the look pad: 1 and 0.4 units, 30 and 12 degrees at 200 %.
pointer 400 300
hold Mouse0
frames 2
pointer 410 304
frames 2
release Mouse0
wait 2
expect FPSController.rotationXtemp == 60 ~ 0.001
expect FPSController.rotationYtemp == 12 ~ 0.001
expect @Player.localEulerAngles.y == 60 ~ 0.01

# The ends of the range are kept: 25 % and 300 %.
store-set LookSensitivity 25
load 3
frames 2
expect FPSController.lookSensitivity == 0.25
store-set LookSensitivity 300
load 3
frames 2
expect FPSController.lookSensitivity == 3

# Outside the range, zero, or text: 100 %, said in the log.
store-set LookSensitivity -40
load 3
frames 2
expect FPSController.lookSensitivity == 1
expect-log "SETTINGS: stored 'LookSensitivity' is -40, not a percentage from 25 to 300; the look uses 100"
store-set LookSensitivity 100000
load 3
frames 2
expect FPSController.lookSensitivity == 1
expect-log "stored 'LookSensitivity' is 100000"
store-set LookSensitivity 0
load 3
frames 2
expect FPSController.lookSensitivity == 1
expect-log "stored 'LookSensitivity' is 0"
store-set-string LookSensitivity "fast"
load 3
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
frames 2
expect FPSController.lookSensitivity == 1
expect-log "stored 'LookSensitivity' is the text \"fast\""
axis "Mouse X" 0.1
frames 10
axis "Mouse X" 0
wait 2
expect FPSController.rotationXtemp == 15 ~ 0.001
