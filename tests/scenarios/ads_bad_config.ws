#! args --assets $TESTS/data/ads_bad
#! exit 2
#! stderr "units.rewarded" must be 16 lowercase hexadecimal digits, got '9E8D7C6B5A493827'; advertisements are off
#! stderr ads_bad_config.ws:13: ads: advertisements are off
# A configuration that fails its checks: one clear error, no advertisements, the game runs.
expect AdSdk.enabled == false
expect AdSdk.rewardedReady == false
load "Empty"
frames 30
expect scene.name == "Empty"
expect AdSdk.showing == ""
# Asking the stand-in for an advertisement is then an error of the script.
ads init
