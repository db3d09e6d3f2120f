#! args --assets $TESTS/data/rewards
# The calendar and the energy counter outlive the menu; the calendar hides outside it and
# a second menu visit keeps the first calendar.
load "Start Menu"
frames 1
click DailyRewardsInterface.buttonClaim
expect store.LastReward == 1
load "Hunt"
frames 1
expect DailyRewards.isInitialized == true
expect @DailyRewardsPanel.active == false
expect @Energy.active == true
expect store.Score == 250
load "Start Menu"
frames 1
expect DailyRewards.lastReward == 1
expect DailyRewardsInterface.dailyRewardsUI.0.state == 2
call MenuOffers.OpenCalendar
expect @DailyRewardsPanel.active == true
expect DailyRewards.availableReward == 0
frames 2
expect DailyRewardsInterface.textTimeDue.text != ""
expect DailyRewardsInterface.textTimeDue.text != "You can claim your reward!"
