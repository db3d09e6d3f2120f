#! args --assets $TESTS/../assets
# The hints belong to level 1 of the campaign on a first play: not to level 2, the endless
# arena, versus or the Wild Track, and never over the brief, the fail panel or the complete
# panel.
set MainMenu.currentMode 0
set MainMenu.currentLevel 2
set MainMenu.UnlockLevels 2
load 4
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
frames 2
expect FirstHuntTips.step == -1
expect @UI/FirstHuntTips/Look.activeSelf == false

# The endless arena.
set MainMenu.currentMode 4
set MainMenu.currentLevel 41
load 3
frames 5
expect FirstHuntTips.step == -1
expect @UI/FirstHuntTips/Look.activeSelf == false

# Versus.
set MainMenu.currentMode 6
set MainMenu.currentLevel 0
load 3
frames 5
expect FirstHuntTips.step == -1

# The Wild Track's level 1.
set MainMenu.currentMode 5
set MainMenu.currentLevel 1
load 3
frames 5
expect FirstHuntTips.step == -1

# The campaign's level 1: up once the brief is closed, away under the fail panel.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
load 3
until gameManager.infoPanel.activeSelf == true within 20
expect FirstHuntTips.step == 0
expect FirstHuntTips.showing == false
click @UI/infoPanel/Start
frames 2
expect FirstHuntTips.showing == true
call gameManager.LevelFail
until gameManager.LevelFailPanel.activeSelf == true within 5
expect FirstHuntTips.showing == false
expect @UI/FirstHuntTips/Look.activeSelf == false
expect stored.FirstHuntTips == false

# And under the complete panel.
load 3
until gameManager.infoPanel.activeSelf == true within 20
click @UI/infoPanel/Start
frames 2
expect FirstHuntTips.showing == true
call gameManager.LevelCompleted
until gameManager.LevelCompletePanel.activeSelf == true within 5
frames 2
expect FirstHuntTips.showing == false
expect @UI/FirstHuntTips/Look.activeSelf == false
expect stored.FirstHuntTips == false
