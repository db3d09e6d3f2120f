#! args --assets $TESTS/data/menu
# The toggles store the state before the toggle: 1 after switching off, 0 after switching on.
load 2
expect MainMenu.isSound == true
expect @SoundSource.activeSelf == true
call MainMenu.ButtonsArgument "sound"
expect MainMenu.isSound == false
expect store.sound == 1
expect @SoundSource.activeSelf == false
call MainMenu.ButtonsArgument "sound"
expect store.sound == 0
expect @SoundSource.activeSelf == true
call MainMenu.ButtonsArgument "music"
expect MainMenu.isMusic == false
expect store.music == 1
load 2
expect MainMenu.isMusic == false
expect MainMenu.isSound == true
call MainMenu.ButtonsArgument "music"
expect store.music == 0
expect MainMenu.isMusic == true
