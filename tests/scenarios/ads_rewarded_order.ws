#! args --assets $TESTS/data/ads
# A rewarded video from request to reward: the load takes its latency, the countdown runs in
# real time (a frozen game does not hold it), the reward comes before the video is hidden.
ads init
wait-real 0.6
expect AdSdk.initialized == true
ads clear
ads load rewarded
wait-real 1.9
expect AdSdk.rewardedReady == false
wait-real 0.2
expect AdSdk.rewardedReady == true
ads show rewarded
frames 1
expect AdSdk.showing == "rewarded"
expect AdSdk.rewardedReady == false
expect @AdPanel.AdPanel.closable == false
expect @AdPanel/Close.activeSelf == false
set time.scale 0
wait-real 5.1
expect AdPanel.closable == true
expect @AdPanel/Close.activeSelf == true
expect AdSdk.events == "rewarded:loaded rewarded:displayed rewarded:revenue-paid rewarded:reward"
call AdPanel.Close
frames 1
expect AdSdk.showing == ""
expect AdSdk.events == "rewarded:loaded rewarded:displayed rewarded:revenue-paid rewarded:reward rewarded:hidden"

# Ended by the viewer before the countdown: the reward still comes first.
ads clear
ads load rewarded
wait-real 2.1
ads show rewarded
load "Empty"
expect AdSdk.showing == "rewarded"
expect @AdPanel.active == true
wait-real 1
ads finish
frames 1
expect AdSdk.events == "rewarded:loaded rewarded:displayed rewarded:revenue-paid rewarded:reward rewarded:hidden"
expect-log "ADS: rewarded:reward"
