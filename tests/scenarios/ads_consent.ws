#! args --assets $TESTS/data/flow_gate
# Where the consent question applies it is asked once the SDK has started; the answer is
# stored (2: declined) so a later launch does not ask again (ads_consent_answered.ws).
memory 768
load 2
until AdSdk.initialized == true
frames 1
expect Device.dialog == "Your privacy"
call @Dialog.DialogPanel.Answer 1
frames 2
expect store.AdsConsent == 2
expect Device.dialog == ""
