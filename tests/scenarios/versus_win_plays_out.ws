# The autoplayer wins a versus match with the long last-target shot: the bullet camera and
# the death camera play out and the result follows, with no new target brought in while the
# last body is removed.
set MainMenu.currentMode 6
set MainMenu.currentLevel 1
load 3
store-set reward 1000
call gameManager.ButtonsArgs "one"
until gameManager.foundoppnentpannel.activeSelf == true within 10
until gameManager.foundoppnentpannel.activeSelf == false within 10
until gameManager.loadingPanal.activeSelf == false within 10
autoplay on
until gameManager.isdeathcam.activeSelf == true within 120
until gameManager.ismultiplayercomplete.activeSelf == true within 60
expect tag.Enemy == 0
expect gameManager.ismultiplayerlevelfail.activeSelf == false
expect gameManager.HUD.activeSelf == false
