# The picture of docs/xray.png: level 1 of the forest played by the autoplayer, then its kill
# replay, taken while the impact holds on the x-ray.
#   wildscope shot --scene 2 --frames 2 --screen 1280 720 --script tools/xray_shot.ws --out docs/xray.png
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
set MainMenu.UnlockLevels 1
load 3
until gameManager.infoPanel.activeSelf == true within 30
autoplay on
until gameManager.LevelCompletePanel.activeSelf == true within 240
autoplay off
until @UI/LevelCompletePanel/DoubleOffer/NoThanks.active == true within 30
click @UI/LevelCompletePanel/DoubleOffer/NoThanks
frames 2
click @UI/LevelCompletePanel/RewardView/KillReplay
until replay.phase == "xray" within 120
