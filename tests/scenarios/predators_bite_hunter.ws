#! args --assets $TESTS/../assets
# Level 8 on the shipped forest: a shot into the air sends both wolves at the hunter. A wolf
# that reaches him stops, attacks (its attack state) and drains his health while the HUD's
# warning circle shows; the empty bar sends the wolves back, brings the revive offer and,
# declined, fails the level for the health.
set MainMenu.currentMode 0
set MainMenu.currentLevel 8
set MainMenu.UnlockLevels 8
load 3
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
expect gameManager.iscircleobj.activeSelf == false
axis "Mouse Y" 3
frames 10
axis "Mouse Y" 0
wait 3
press Fire1
wait 5
expect gameManager.PLAYERHEALTH.value == 2000
until gameManager.PLAYERHEALTH.value < 2000 within 60
expect gameManager.iscircleobj.activeSelf == true
wait 0.5
expect gameManager.PLAYERHEALTH.value < 1900
expect gameManager.PLAYERHEALTH.value > 1600
# It stands at his feet (the hide's height left out), attacking.
expect @Wolf8_2.Animator.state == "Attack"
anim-expect @Wolf8_2 Attack == true
anim-expect @Wolf8_2 isRun == false
expect @Wolf8_2.position.z < 2.1
# The HUD's bar follows the health.
expect @UI/HUD/Health/Fill.UiRect.anchorMax.x < 0.95
set gameManager.PLAYERHEALTH.value 1000
expect @UI/HUD/Health/Fill.UiRect.anchorMax.x == 0.5 ~ 0.001
until gameManager.PLAYERHEALTH.value <= 0 within 20
frames 1
# Back to where it started, and no one on the hunter: the circle goes.
expect @Wolf8_2.position.x == 16.1 ~ 0.2
expect @Wolf8_2.position.z == 44.2 ~ 0.2
expect gameManager.iscircleobj.activeSelf == false
until gameManager.revivepannel.activeSelf == true within 5
expect gameManager.healthlowtext.activeSelf == true
click @UI/revivepannel/Close
until gameManager.LevelFailPanel.activeSelf == true within 5
expect gameManager.failReasonText.text == "YOUR HEALTH RAN OUT"

# A wolf shot while it attacks stops biting at once; the other one bites on, the circle stays.
load 3
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
axis "Mouse Y" 3
frames 10
axis "Mouse Y" 0
wait 3
press Fire1
until gameManager.PLAYERHEALTH.value < 2000 within 60
wait 0.5
anim-expect @Wolf8_2 Attack == true
call @Wolf8_2.DamageManager.ApplyDamage 1000
frames 1
anim-expect @Wolf8_2 Attack == false
set gameManager.PLAYERHEALTH.value 1000
frames 60
expect gameManager.PLAYERHEALTH.value == 800 ~ 1
expect gameManager.iscircleobj.activeSelf == true
