#! args --assets $TESTS/data/menu
# Texts outside the dispatch table change nothing: no panel, no index, no stored key.
load 2
call MainMenu.ButtonsArgument "hidebanner"
call MainMenu.ButtonsArgument "showbanner"
call MainMenu.ButtonsArgument "Play"
call MainMenu.ButtonsArgument "play "
call MainMenu.ButtonsArgument ""
call MainMenu.ButtonsArgument "SOUND"
expect @Main.activeSelf == true
expect @Levels.activeSelf == false
expect @Store.activeSelf == false
expect @Quit.activeSelf == false
expect @Loading.activeSelf == false
expect MainMenu.gunIndex == 0
expect MainMenu.isSound == true
expect stored.sound == false
expect scene.index == 2
