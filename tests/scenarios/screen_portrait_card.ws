#! args --assets $TESTS/../assets --screen 1080 2400
# The game is laid out for landscape: on a portrait screen it waits behind a card asking to
# turn the phone, over a dimmed picture, and runs on where it was once the screen is wide.
load 2
expect @TurnSideways/Cover.activeSelf == true
expect @TurnSideways/Cover/Card/Line.Text.text == "Turn your phone sideways"
expect time.paused == true
expect time.scale == 0
screen 2400 1080
frames 1
expect @TurnSideways/Cover.activeSelf == false
expect time.paused == false
# Turned upright in a hunt: the hunt stands, and goes on when the phone is turned back.
set MainMenu.currentMode 0
set MainMenu.currentLevel 1
load 3
call gameManager.ButtonsArgs "info"
frames 2
expect time.scale == 1
screen 1080 2400
frames 1
expect @TurnSideways/Cover.activeSelf == true
expect time.scale == 0
# A pause the player holds outlasts the card.
call gameManager.ButtonsArgs "pause"
screen 2400 1080
frames 1
expect @TurnSideways/Cover.activeSelf == false
expect time.paused == true
call gameManager.ButtonsArgs "resume"
frames 1
expect time.scale == 1
# A square screen is not portrait.
screen 1000 1000
frames 1
expect @TurnSideways/Cover.activeSelf == false
