#! args --assets $TESTS/data/flow
# Failed interstitial loads are tried again after 2, 4, 8, 16, 32 and 64 s, then every 64 s;
# a success starts the count again, so the next failure waits 2 s. (A load takes 0.5 s.)
memory 768
ads fill off
load 0
until GoogleAdsNewHunting.retryAttempt == 1
wait 2.4
expect GoogleAdsNewHunting.retryAttempt == 1
wait 0.2
expect GoogleAdsNewHunting.retryAttempt == 2
wait 4.3
expect GoogleAdsNewHunting.retryAttempt == 2
wait 0.2
expect GoogleAdsNewHunting.retryAttempt == 3
wait 8.3
expect GoogleAdsNewHunting.retryAttempt == 3
wait 0.2
expect GoogleAdsNewHunting.retryAttempt == 4
wait 16.3
expect GoogleAdsNewHunting.retryAttempt == 4
wait 0.2
expect GoogleAdsNewHunting.retryAttempt == 5
wait 32.3
expect GoogleAdsNewHunting.retryAttempt == 5
wait 0.2
expect GoogleAdsNewHunting.retryAttempt == 6
wait 64.3
expect GoogleAdsNewHunting.retryAttempt == 6
wait 0.2
expect GoogleAdsNewHunting.retryAttempt == 7
wait 64.3
expect GoogleAdsNewHunting.retryAttempt == 7
wait 0.2
expect GoogleAdsNewHunting.retryAttempt == 8
# The rewarded video keeps its own count.
expect GoogleAdsNewHunting.retryAttemptreward >= 7
# A success, then a failure: 2 s again.
ads fill on
until AdSdk.interstitialReady == true within 80
expect GoogleAdsNewHunting.retryAttempt == 0
ads fill off
store-set levelsUnlock 3
set GoogleAdsNewHunting.interstitialGapSeconds 0
call GoogleAdsNewHunting.LoadssssAd
frames 1
expect AdSdk.showing == "interstitial"
ads finish
until GoogleAdsNewHunting.retryAttempt == 1
wait 2.4
expect GoogleAdsNewHunting.retryAttempt == 1
wait 0.2
expect GoogleAdsNewHunting.retryAttempt == 2
