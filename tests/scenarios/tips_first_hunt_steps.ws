#! args --assets $TESTS/../assets
#! screens 1280 720, 2400 1080, 1024 768
# Level 1 on a first play teaches one control at a time, each card beside its control and
# moving on only when the player does what it says: a drag on the look pad, a tap on SCOPE,
# a wheel notch, a tap on FIRE. No card hides a text or a control, each control is tapped
# beside its card as a finger would, and nothing moves on with time alone. Level 1's last
# target stands too near for the bullet camera, so its hint comes with the next one
# (level 2), over the flight, and goes with it; then the hints are done.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
until gameManager.infoPanel.activeSelf == true within 20
# Waiting under the brief, not shown over it.
expect FirstHuntTips.step == 0
expect FirstHuntTips.showing == false
expect @UI/FirstHuntTips/Look.activeSelf == false
click @UI/infoPanel/Start
frames 2

# 1. Look.
expect @UI/FirstHuntTips/Look.activeSelf == true
expect @UI/FirstHuntTips/Look/Card/Line.Text.text == "Drag to look around"
expect @UI/FirstHuntTips/Look/Card/Line.active == true
expect @UI/FirstHuntTips/Look/Card/PadLine.active == false
expect @UI/FirstHuntTips/Look/Card.crosses == ""
expect ui.overlaps == ""
expect ui.offscreen == ""
# Three degrees is not yet a look round (0.02 units a frame, 15 degrees a unit).
axis "Mouse X" 0.02
frames 10
axis "Mouse X" 0
wait 1
expect FirstHuntTips.step == 0
expect @UI/FirstHuntTips/Look.activeSelf == true
# Nor is the time that passes: nothing moves on by itself.
wait 5
expect FirstHuntTips.step == 0
# A finger drags along the look pad, starting on the card itself, which lets it through.
pointer @UI/FirstHuntTips/Look/Card/Line.screenCenter.x @UI/FirstHuntTips/Look/Card/Line.screenCenter.y
hold Mouse0
frames 2
pointer 300 @UI/FirstHuntTips/Look/Card/Line.screenCenter.y
frames 2
release Mouse0
frames 10
expect FirstHuntTips.step == 1
expect @UI/FirstHuntTips/Look.activeSelf == false

# 2. Scope, tapped on the SCOPE button beside its card.
expect @UI/FirstHuntTips/Scope.activeSelf == true
expect @UI/FirstHuntTips/Scope/Card/Line.Text.text == "Tap SCOPE to raise the scope"
expect @UI/FirstHuntTips/Scope/Card.crosses == ""
expect @UI/FirstHuntTips/Scope/Arrow.crosses == ""
expect ui.overlaps == ""
expect ui.offscreen == ""
expect Gun.ins.Zooming == false
pointer @UI/HUD/Zoom.screenCenter.x @UI/HUD/Zoom.screenCenter.y
press Mouse0
frames 3
expect Gun.ins.Zooming == true
expect FirstHuntTips.step == 2
expect @UI/FirstHuntTips/Scope.activeSelf == false

# 3. Zoom, one wheel notch.
expect @UI/FirstHuntTips/Zoom.activeSelf == true
expect @UI/FirstHuntTips/Zoom/Card/Line.Text.text == "Slide the bar or scroll to zoom"
expect @UI/FirstHuntTips/Zoom/Card.crosses == ""
expect @UI/FirstHuntTips/Zoom/Arrow.crosses == ""
expect ui.overlaps == ""
expect ui.offscreen == ""
wait 2
expect FirstHuntTips.step == 2
axis "Mouse ScrollWheel" 0.1
frames 1
axis "Mouse ScrollWheel" 0
frames 2
expect @UI/HUD/ScopeSlider.Slider.value == 1
expect FirstHuntTips.step == 3

# 4. Fire, tapped on FIRE; the miss's feedback has the middle meanwhile.
expect @UI/FirstHuntTips/Fire.activeSelf == true
expect @UI/FirstHuntTips/Fire/Card/Line.Text.text == "Tap FIRE to shoot: aim for the head or heart"
expect @UI/FirstHuntTips/Fire/Card.crosses == ""
expect @UI/FirstHuntTips/Fire/Arrow.crosses == ""
expect ui.overlaps == ""
expect ui.offscreen == ""
expect gameManager.ammo == 12
pointer @UI/HUD/Fire.screenCenter.x @UI/HUD/Fire.screenCenter.y
press Mouse0
frames 3
expect gameManager.ammo == 11
expect FirstHuntTips.step == 4
expect FirstHuntTips.showing == false
# The controls are taught; the bullet camera's hint waits for the first last-target shot.
expect store.FirstHuntTips == 4


# 5. The bullet camera, on level 2 (whose last target stands far).
set MainMenu.currentLevel 2
set MainMenu.UnlockLevels 2
load 4
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
frames 2
expect FirstHuntTips.step == 4
expect FirstHuntTips.showing == false
destroy @Stag2_2
destroy @Stag2_3
until gameManager.totalTarget == 1 within 5
wait 3
expect FirstHuntTips.showing == false
aim @STAGB/Model/Body 0 0 0.4
frames 1
press Fire1
until FirstHuntTips.showing == true within 5
expect @UI/FirstHuntTips/BulletCam.activeSelf == true
expect @UI/FirstHuntTips/BulletCam/Card/Line.Text.text == "The last shot flies in slow motion"
expect @UI/FirstHuntTips/BulletCam/Card.crosses == ""
expect ui.overlaps == ""
expect ui.offscreen == ""
# Its own TAP TO SKIP still takes a tap anywhere, on the card too.
expect @UI/BulletCamSkip/Control.activeSelf == true
pointer @UI/FirstHuntTips/BulletCam/Card.screenCenter.x @UI/FirstHuntTips/BulletCam/Card.screenCenter.y
press Mouse0
frames 2
expect gameManager.isdeathcam.activeSelf == true
expect FirstHuntTips.step == -1
expect @UI/FirstHuntTips/BulletCam.activeSelf == false
expect store.FirstHuntTips == 5
until gameManager.LevelCompletePanel.activeSelf == true within 10
expect FirstHuntTips.showing == false
