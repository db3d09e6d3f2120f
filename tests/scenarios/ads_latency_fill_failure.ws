#! args --assets $TESTS/data/ads
# The ad stand-in's controls: load latency, fill, display failure; banners as strips.
ads init
wait-real 0.6
ads clear
ads latency 3
ads fill off
ads load interstitial
wait-real 2.9
expect AdSdk.events == ""
wait-real 0.2
expect AdSdk.events == "interstitial:load-failed"
expect AdSdk.interstitialReady == false
expect-log "ADS: interstitial:load-failed (no fill)"

ads fill on
ads clear
ads load interstitial
wait-real 3.1
expect AdSdk.interstitialReady == true
ads fail-display on
ads show interstitial
frames 1
expect AdSdk.showing == ""
expect AdSdk.interstitialReady == false
expect AdSdk.events == "interstitial:loaded interstitial:display-failed"
expect-log "ADS: interstitial:display-failed (the advertisement could not be displayed)"
ads fail-display off

ads latency 0.5
ads banner banner
expect AdSdk.bannerShown == false
wait-real 0.6
expect AdSdk.bannerShown == true
expect @AdBanner.AdBanner.position == "bottom-center"
expect @AdBanner.AdBanner.x == 456
expect @AdBanner.AdBanner.y == 0
ads hide banner
expect AdSdk.bannerShown == false
ads banner mrec
load "Empty"
wait-real 0.6
expect AdSdk.mrecShown == true
expect @AdMediumRectangle.AdBanner.position == "bottom-left"
expect @AdMediumRectangle.AdBanner.y == 0
