#! args --assets $TESTS/data/endless
# Clearing the endless arena wave by wave: each clear counts one wave on and brings in the
# next wave object (each switched on once), pays 1000 cash and 25 diamonds, shows the wave
# panel for 5 s; from wave 12 on every clear is one spawn of the endless spawner.
set MainMenu.currentMode 4
set MainMenu.currentLevel 41
set MainMenu.currentCash 1000
load 3
expect gameManager.Wavescount == 0
expect @Arena/Waves/Wave0.activeSelf == true
expect @Arena/Waves/Wave1.activeSelf == false
expect tag.Enemy == 2
destroy @Arena/Waves/Wave0/W0a
destroy @Arena/Waves/Wave0/W0b
frames 2
expect gameManager.Wavescount == 1
expect @Arena/Waves/Wave1.activeSelf == true
expect @Arena/Waves/Wave2.activeSelf == false
expect store.reward == 1000
expect store._Diamonds == 25
expect gameManager.waveshowpannel.activeSelf == true
expect gameManager.HUD.activeSelf == false
expect LevelUpCloser.timeLeft <= 5
# The panel closes itself after 5 s and brings up the start camera.
wait 4.9
expect gameManager.waveshowpannel.activeSelf == true
wait 0.2
expect gameManager.waveshowpannel.activeSelf == false
expect gameManager.isstartcamtrue.activeSelf == true
call gameManager.startendlesswave
expect gameManager.isstartcamtrue.activeSelf == false
expect gameManager.HUD.activeSelf == true
expect gameManager.Player.activeSelf == true
# Waves 2 to 11, one clear each.
destroy @Arena/Waves/Wave1/W1a
destroy @Arena/Waves/Wave1/W1b
frames 2
expect gameManager.Wavescount == 2
expect @Arena/Waves/Wave2.activeSelf == true
expect store.reward == 2000
destroy @Arena/Waves/Wave2/W2a
destroy @Arena/Waves/Wave2/W2b
frames 2
expect gameManager.Wavescount == 3
expect @Arena/Waves/Wave3.activeSelf == true
expect @Arena/Waves/Wave4.activeSelf == false
destroy @Arena/Waves/Wave3/W3a
destroy @Arena/Waves/Wave3/W3b
frames 2
destroy @Arena/Waves/Wave4/W4a
destroy @Arena/Waves/Wave4/W4b
frames 2
destroy @Arena/Waves/Wave5/W5a
destroy @Arena/Waves/Wave5/W5b
frames 2
destroy @Arena/Waves/Wave6/W6a
destroy @Arena/Waves/Wave6/W6b
frames 2
destroy @Arena/Waves/Wave7/W7a
destroy @Arena/Waves/Wave7/W7b
frames 2
destroy @Arena/Waves/Wave8/W8a
destroy @Arena/Waves/Wave8/W8b
frames 2
destroy @Arena/Waves/Wave9/W9a
destroy @Arena/Waves/Wave9/W9b
frames 2
destroy @Arena/Waves/Wave10/W10a
destroy @Arena/Waves/Wave10/W10b
frames 2
expect gameManager.Wavescount == 11
expect @Arena/Waves/Wave11.activeSelf == true
expect store.reward == 11000
expect store._Diamonds == 275
expect tag.Enemy == 2
# Wave 12 and on: one copy of the endless spawner per clear.
destroy @Arena/Waves/Wave11/W11a
destroy @Arena/Waves/Wave11/W11b
frames 2
expect gameManager.Wavescount == 12
expect tag.Enemy == 1
expect @EndlessDeer.position.z == 40
destroy @EndlessDeer
frames 2
expect gameManager.Wavescount == 13
expect tag.Enemy == 1
expect store.reward == 13000
expect store._Diamonds == 325
# While the next wave has not shown a target, the tally does not step again.
frames 30
expect gameManager.Wavescount == 13
expect store.reward == 13000
