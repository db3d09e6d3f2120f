#! args --assets $TESTS/data/flow_gate
# A consent answer given at an earlier launch is kept: the question is not asked again.
memory 768
store-set AdsConsent 1
load 2
until AdSdk.initialized == true
frames 2
expect Device.dialog == ""
expect store.AdsConsent == 1
