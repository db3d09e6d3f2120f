#! args --assets $TESTS/../assets
# A card's SKIP ends the hints at once and for good: the card goes, the store says all are
# done, and the next hunt of level 1 shows none. A stored value that is not a count of hints
# reads as none done, and the log says which.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
frames 2
# Two steps in, then SKIP on the scope card, tapped as a finger would.
axis "Mouse X" 0.1
frames 10
axis "Mouse X" 0
frames 5
expect FirstHuntTips.step == 1
expect @UI/FirstHuntTips/Scope/Card/Skip/Label.Text.text == "SKIP"
pointer @UI/FirstHuntTips/Scope/Card/Skip.screenCenter.x @UI/FirstHuntTips/Scope/Card/Skip.screenCenter.y
press Mouse0
frames 2
expect FirstHuntTips.step == -1
expect FirstHuntTips.showing == false
expect @UI/FirstHuntTips/Scope.activeSelf == false
expect store.FirstHuntTips == 5
# The tap was the SKIP's alone: the scope stayed down.
expect Gun.ins.Zooming == false
# What the player does next brings no card back.
press Fire2
frames 3
expect FirstHuntTips.showing == false

load 3
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
frames 2
expect FirstHuntTips.step == -1
expect @UI/FirstHuntTips/Look.activeSelf == false

# Text, a negative count and one past the last: each reads as none done.
store-set-string FirstHuntTips "done"
load 3
frames 2
expect FirstHuntTips.step == 0
expect-log "FirstHuntTips"
store-set FirstHuntTips -1
load 3
frames 2
expect FirstHuntTips.step == 0
store-set FirstHuntTips 6
load 3
frames 2
expect FirstHuntTips.step == 0
