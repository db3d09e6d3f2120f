#! args --assets $TESTS/../assets
#! screens 1280 720, 2400 1080, 1024 768
# On a wide phone, a squarish tablet and the usual 1280 x 720, the banner at the foot of the
# screen and the medium rectangle (asked for on every panel here) cover no control and no text
# the player sees, on every panel of the shipped menu.
load 0
until scene.index == 2 within 60
until AdSdk.bannerShown == true within 20
expect @AdBanner.AdBanner.position == "bottom-center"
# The daily rewards come up over the menu on the first start.
expect @DailyRewardsPanel.activeSelf == true
expect ui.adOverlaps == ""
click @DailyRewardsPanel/Window/Close
# The medium rectangle exists 5.5 s after the SDK start; from then on it is asked for.
wait 4
call GoogleAdsNewHunting.test_MediumRectangle
frames 1
expect ui.adOverlaps == ""
expect AdSdk.bannerShown == true

click @Canvas/MainPanel/Settings
frames 1
expect @Canvas/SettingsPanel.activeSelf == true
expect ui.adOverlaps == ""
click @Canvas/SettingsPanel/Card/Close
click @Canvas/MainPanel/Journal
frames 1
expect @Canvas/JournalPanel.activeSelf == true
expect ui.adOverlaps == ""
click @Canvas/JournalPanel/Back
click @Canvas/MainPanel/Store
frames 1
expect ui.adOverlaps == ""
click @Canvas/StorePanel/Card/Close
click @Canvas/MainPanel/Quit
frames 1
expect @Canvas/QuitPanel.activeSelf == true
expect ui.adOverlaps == ""
click @Canvas/QuitPanel/Card/No
set @Canvas/NoVideoPanel.active true
frames 1
expect ui.adOverlaps == ""
click @Canvas/NoVideoPanel/Card/Ok

click @Canvas/MainPanel/Play
call GoogleAdsNewHunting.test_MediumRectangle
frames 1
expect @Canvas/ModesPanel.activeSelf == true
expect ui.adOverlaps == ""
click @Canvas/ModesPanel/Campaign
frames 1
expect @Canvas/LevelPanel.activeSelf == true
expect ui.adOverlaps == ""
click @Canvas/LevelPanel/NextPage
frames 1
expect ui.adOverlaps == ""
click @Canvas/LevelPanel/PrevPage
click @Canvas/LevelPanel/Page1/Level1/Button
frames 1
expect @Canvas/ArmoryPanel.activeSelf == true
call GoogleAdsNewHunting.test_MediumRectangle
frames 1
expect ui.adOverlaps == ""
expect AdSdk.bannerShown == true
set @Canvas/LoadingPanel.active true
frames 1
expect ui.adOverlaps == ""
