#! args --assets $TESTS/../assets
# With a game controller plugged in the cards speak of its controls and its inputs count:
# a stick turns the view, LT raises the scope, RB zooms, RT fires. Pulling it out brings the
# touch line back. The pause panel (the pad's Start) puts the card away, and what is done
# under it does not count; a shot's feedback puts it aside, and what is done meanwhile does.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
frames 2
expect @UI/FirstHuntTips/Look/Card/Line.active == true
pad connect
frames 1
expect @UI/FirstHuntTips/Look/Card/Line.active == false
expect @UI/FirstHuntTips/Look/Card/PadLine.active == true
expect @UI/FirstHuntTips/Look/Card/PadLine.Text.text == "Move a stick to look around"
expect ui.overlaps == ""

# Paused: the card goes, a look under the panel is not the step, Start brings both back.
pad press Start
frames 2
expect gameManager.LevelPausePanel.activeSelf == true
expect FirstHuntTips.showing == false
expect @UI/FirstHuntTips/Look.activeSelf == false
pad press Start
frames 2
expect gameManager.LevelPausePanel.activeSelf == false
expect @UI/FirstHuntTips/Look.activeSelf == true
expect FirstHuntTips.step == 0

# Half a second of the right stick fully over: 60 degrees.
pad axis RX 1
wait 0.5
pad axis RX 0
frames 10
expect FirstHuntTips.step == 1
expect @UI/FirstHuntTips/Scope/Card/PadLine.Text.text == "Pull LT to raise the scope"
pad press LT
frames 3
expect Gun.ins.Zooming == true
expect FirstHuntTips.step == 2
expect @UI/FirstHuntTips/Zoom/Card/PadLine.Text.text == "Press RB or LB to zoom"
expect @UI/FirstHuntTips/Zoom/Card/PadLine.active == true
# A shot before its step: its feedback takes the middle, the card steps aside, and the zoom
# done meanwhile still counts; the next card comes once the feedback has gone.
pad press RT
frames 2
expect gameManager.ammo == 11
until FirstHuntTips.showing == false within 10
expect FirstHuntTips.step == 2
pad press RB
frames 3
expect @UI/HUD/ScopeSlider.Slider.value == 1
expect FirstHuntTips.step == 3
expect FirstHuntTips.showing == false
until FirstHuntTips.showing == true within 10
expect @UI/FirstHuntTips/Fire.activeSelf == true
wait 3
expect @UI/FirstHuntTips/Fire/Card/PadLine.Text.text == "Pull RT to shoot: aim for the head or heart"

# Pulled out: the same card speaks of the touch controls again.
pad disconnect
frames 1
expect @UI/FirstHuntTips/Fire/Card/Line.active == true
expect @UI/FirstHuntTips/Fire/Card/PadLine.active == false
pad connect
frames 1
pad press RT
frames 3
expect gameManager.ammo == 10
expect FirstHuntTips.step == 4
expect store.FirstHuntTips == 4
expect FirstHuntTips.showing == false
