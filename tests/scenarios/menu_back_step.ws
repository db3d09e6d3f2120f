#! args --assets $TESTS/data/menu
# The back step acts on the first open panel in the order store, quit, main, levels, armory.
load 2
# Main panel open: back asks to quit; back again closes the quit panel and shows the main panel.
call MainMenu.BackOperation
expect @Main.activeSelf == false
expect @Quit.activeSelf == true
call MainMenu.ButtonsArgument "back"
expect @Quit.activeSelf == false
expect @Main.activeSelf == true
# Levels: back to the main panel.
call MainMenu.ButtonsArgument "play"
call MainMenu.BackOperation
expect @Levels.activeSelf == false
expect @Main.activeSelf == true
# Armory: back to the levels.
call MainMenu.ButtonsArgument "play"
call MainMenu.levelSelection 3
call MainMenu.BackOperation
expect @Armory.activeSelf == false
expect @ArmoryPanel.activeSelf == false
expect @Levels.activeSelf == true
# The store over the armory (a purchase it could not pay) closes and gives the panel back.
call MainMenu.levelSelection 3
call MainMenu.CheckGunSelected 3
call MainMenu.ButtonsArgument "purchase"
expect @Store.activeSelf == true
expect @ArmoryPanel.activeSelf == false
call MainMenu.BackOperation
expect @Store.activeSelf == false
expect @ArmoryPanel.activeSelf == true
expect @Armory.activeSelf == true
# The store opened from the main panel closes alone.
call MainMenu.BackOperation
call MainMenu.BackOperation
call MainMenu.ButtonsArgument "store"
call MainMenu.BackOperation
expect @Store.activeSelf == false
expect @ArmoryPanel.activeSelf == false
expect @Main.activeSelf == true
# Nothing open: nothing happens.
set @Main.active false
call MainMenu.BackOperation
expect @Main.activeSelf == false
expect @Quit.activeSelf == false
expect @Levels.activeSelf == false
expect @Armory.activeSelf == false
expect @Store.activeSelf == false
