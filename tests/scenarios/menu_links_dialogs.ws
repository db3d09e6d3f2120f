#! args --assets $TESTS/data/menu
# Store links open through the device; the quit and rate dialogs answer as described.
load 2
call MainMenu.ButtonsArgument "rateUs"
expect Device.openedUrl == "https://play.google.com/store/apps/details?id=com.wildscope.sniperhunt"
call MainMenu.ButtonsArgument "MoreGames"
expect Device.openedUrl == "https://play.google.com/store/apps/developer?id=Wildscope+Games"
call MainMenu.CrossPromoAds "https://example.org/promo"
expect Device.openedUrl == "https://example.org/promo"
call MainMenu.Privacy "file:///etc/passwd"
expect Device.openedUrl == "https://example.org/promo"
# Quit dialog: "No" steps back (the main panel asks to quit on its own panel).
call MainMenu.ShowQuitDialog
frames 1
expect Device.dialog == "Quit Game"
click @Dialog/Box/No
frames 1
expect Device.dialog == ""
expect @Quit.activeSelf == true
expect Device.quitRequested == false
# Rate dialog: "Later" stores nothing, "No, thanks" stores 1.
call MainMenu.ShowRateDialog
frames 1
expect Device.dialog == "Like this game?"
click @Dialog/Box/Later
frames 1
expect stored.rate == false
call MainMenu.ShowRateDialog
frames 1
click @"Dialog/Box/No, thanks"
frames 1
expect store.rate == 1
expect MainMenu.isRate == true
call MainMenu.ButtonsArgument "Yes"
expect Device.quitRequested == true
