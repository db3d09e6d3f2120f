#! args --assets $TESTS/../assets
# The medium rectangle goes where no control and no seen text is: the bottom-left corner
# while it is free, the next free corner when a panel's buttons reach into it, and nowhere
# (hidden, and said once in the log) while every place would cover something; it comes back
# as soon as a place is free again.
load 0
until scene.index == 2 within 60
click @DailyRewardsPanel/Window/Close
wait 4
set MainMenu.currentMode 0
set MainMenu.currentLevel 2
load 4
until gameManager.infoPanel.activeSelf == true within 30
call GoogleAdsNewHunting.test_MediumRectangle
frames 1
expect AdSdk.mrecShown == true
expect @AdMediumRectangle.AdBanner.position == "bottom-left"
expect ui.adOverlaps == ""
click @UI/infoPanel/Start
expect AdSdk.mrecShown == false
call gameManager.ButtonsArgs "reviveclose"
wait 2.5
expect gameManager.LevelFailPanel.activeSelf == true
# TRY AGAIN reaches into the bottom-left corner: the next free one is the top left.
expect AdSdk.mrecShown == true
expect @AdMediumRectangle.AdBanner.position == "top-left"
expect ui.adOverlaps == ""
# A wide text over the whole panel leaves no place at all.
set @UI/LevelFailPanel/Reason.UiRect.sizeDelta.x 1280
set @UI/LevelFailPanel/Reason.UiRect.sizeDelta.y 720
set @UI/LevelFailPanel/Reason.Text.fontSize 300
frames 1
expect AdSdk.mrecShown == false
expect-log "the medium rectangle waits hidden"
set @UI/LevelFailPanel/Reason.active false
frames 1
expect AdSdk.mrecShown == true
expect ui.adOverlaps == ""
