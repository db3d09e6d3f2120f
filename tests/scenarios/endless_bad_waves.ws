#! args --assets $TESTS/data/endless
# An arena with a short Waves list (10 entries), an empty entry 3, a wave whose generator has
# no actions and an endless spawner without templates: each is logged and skipped, the mode
# goes on and pays only for waves really cleared.
set MainMenu.currentMode 4
set MainMenu.currentLevel 41
set MainMenu.currentCash 1000
load 4
destroy @Arena/Waves/Wave0/W0a
destroy @Arena/Waves/Wave0/W0b
frames 2
destroy @Arena/Waves/Wave1/W1a
destroy @Arena/Waves/Wave1/W1b
frames 2
destroy @Arena/Waves/Wave2/W2a
destroy @Arena/Waves/Wave2/W2b
frames 2
# Entry 3 is empty: skipped to wave 4 in the same step, paid once.
expect-log "endless wave 3 has no wave object"
expect gameManager.Wavescount == 4
expect @Arena/Waves/Wave3.activeSelf == false
expect @Arena/Waves/Wave4.activeSelf == true
expect store.reward == 3000
destroy @Arena/Waves/Wave4/W4a
destroy @Arena/Waves/Wave4/W4b
frames 2
# Wave 5 brings nothing (its only wave has no actions): after 20 s it is skipped, unpaid.
expect gameManager.Wavescount == 5
expect-log "has no actions; skipped"
wait 19
expect gameManager.Wavescount == 5
wait 1.5
expect-log "endless wave 5 brought no target in 20 s"
expect gameManager.Wavescount == 6
expect @Arena/Waves/Wave6.activeSelf == true
expect store.reward == 4000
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
# Past the end of the list, waves 10 and 11 are skipped; wave 12 asks the spawner, which has
# nothing to copy.
expect-log "has no templates in objects"
expect gameManager.Wavescount == 12
expect store.reward == 8000
wait 20.5
expect gameManager.Wavescount == 13
expect gameManager.LevelFailPanel.activeSelf == false
