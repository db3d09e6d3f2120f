# The game's own launch, headless: the splash and the loading scene lead to the menu by
# themselves, the ad manager alive throughout.
load 0
expect testsplash.isLoadingNet == false
until scene.index == 1
until scene.index == 2
expect scene.name == "Start Menu"
expect GoogleAdsNewHunting._instance.name == "GoogleAdsNewHunting"
