#! args --assets $TESTS/data/flow
# A launch from the splash reaches the menu by itself: splash, loading scene, menu.
load 0
expect scene.index == 0
expect GoogleAdsNewHunting.loadingPanel.activeSelf == false
until scene.index == 1
until scene.index == 2
expect scene.name == "Start Menu"
# The ad manager came along and stays the only one when the splash is loaded again.
expect GoogleAdsNewHunting._instance.name == "GoogleAdsNewHunting"
load 0
frames 1
expect GoogleAdsNewHunting._instance.name == "GoogleAdsNewHunting"
until scene.index == 2
# The manager's start-up ran once: a second run would have marked this a later start.
expect store.Firstopen == 1
