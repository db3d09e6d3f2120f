#! args --assets $TESTS/../assets
# The hunting brief says in one line how the level plays, from the level's own content: a
# calm herd, runners, chargers, a civilian to spare, waves; the endless arena and versus have
# their own lines. A level's line follows it from scene to scene.
set MainMenu.currentMode 0
set MainMenu.UnlockLevels 40

set MainMenu.currentLevel 1
load 3
until gameManager.infoPanel.activeSelf == true within 30
expect @UI/infoPanel/Rule.Text.text == "Take your time: they will not run"

set MainMenu.currentLevel 3
load 5
until gameManager.infoPanel.activeSelf == true within 30
expect @UI/infoPanel/Rule.Text.text == "Runners bolt at the first shot: stop them before the exit"

set MainMenu.currentLevel 8
load 3
until gameManager.infoPanel.activeSelf == true within 30
expect @UI/infoPanel/Rule.Text.text == "Chargers come for you: drop them before they reach you"

set MainMenu.currentLevel 12
load 3
until gameManager.infoPanel.activeSelf == true within 30
expect @UI/infoPanel/Rule.Text.text == "Spare the civilian: one hit on him fails the hunt"

# Wave levels say so before their herd's kind (level 21 is chargers, level 6 a calm herd).
set MainMenu.currentLevel 21
load 4
until gameManager.infoPanel.activeSelf == true within 30
expect @UI/infoPanel/Rule.Text.text == "Waves follow: more animals come in after each one"
set MainMenu.currentLevel 6
load 3
until gameManager.infoPanel.activeSelf == true within 30
expect @UI/infoPanel/Rule.Text.text == "Waves follow: more animals come in after each one"

set MainMenu.currentMode 4
set MainMenu.currentLevel 41
load 3
until gameManager.infoPanel.activeSelf == true within 30
expect @UI/infoPanel/Rule.Text.text == "Endless hunt: survive wave after wave, each one harder"

# Versus skips the brief; its line is there all the same.
set MainMenu.currentMode 6
expect @UI/infoPanel/Rule.BriefRule.line == "Versus: down your target before the clock runs out"
