#! args --assets $TESTS/../assets
# The phone's back key (Escape) steps back through the menu as the pad's B does: the daily
# rewards' claim note, then the calendar, the journal, the armory to the levels, the levels
# to the main panel, and at the main panel the quit question (it did nothing at all). An
# advertisement on screen keeps the key, and a hunt on its way in is not called back.
load 0
until scene.index == 2 within 60
expect @DailyRewardsPanel.activeSelf == true
click @DailyRewardsPanel/Window/Claim
expect @DailyRewardsPanel/RewardPanel.activeSelf == true
press Escape
frames 2
expect @DailyRewardsPanel/RewardPanel.activeSelf == false
expect @DailyRewardsPanel.activeSelf == true
press Escape
frames 2
expect @DailyRewardsPanel.activeSelf == false
expect @Canvas/MainPanel.activeSelf == true
expect @Canvas/QuitPanel.activeSelf == false
# The journal.
click @Canvas/MainPanel/Journal
expect @Canvas/JournalPanel.activeSelf == true
press Escape
frames 2
expect @Canvas/JournalPanel.activeSelf == false
expect @Canvas/MainPanel.activeSelf == true
# PLAY, CAMPAIGN, level 1: the armory, then back step by step.
click @Canvas/MainPanel/Play
click @Canvas/ModesPanel/Campaign
click @Canvas/LevelPanel/Page1/Level1/Button
expect @Canvas/ArmoryPanel.activeSelf == true
press Escape
frames 2
expect @Canvas/ArmoryPanel.activeSelf == false
expect @Canvas/LevelPanel.activeSelf == true
press Escape
frames 2
expect @Canvas/LevelPanel.activeSelf == false
expect @Canvas/MainPanel.activeSelf == true
# The main panel: the quit question, and back again.
press Escape
frames 2
expect @Canvas/QuitPanel.activeSelf == true
press Escape
frames 2
expect @Canvas/QuitPanel.activeSelf == false
expect @Canvas/MainPanel.activeSelf == true
# A rewarded video on screen: the key leaves the menu as it is.
until AdSdk.rewardedReady == true within 60
call GoogleAdsNewHunting.ShowRewardBasedVideo
frames 2
expect AdSdk.showing == "rewarded"
press Escape
frames 2
expect @Canvas/QuitPanel.activeSelf == false
expect @Canvas/MainPanel.activeSelf == true
ads finish
frames 2
# EQUIP & HUNT, then the key while the hunt loads: the hunt still comes.
call MainMenu.levelSelection 1
call MainMenu.ButtonsArgument "equip"
press Escape
frames 2
expect @Canvas/LoadingPanel.activeSelf == true
until scene.index == 3 within 30
