#! args --assets $TESTS/../assets
# The full-screen advertisement's title, countdown, close and skip labels and the rating
# dialog's texts stand centred in their rectangles (they sat in the top-left corners, the
# "X" and "Rate" half outside the look of their buttons). Alignment 4 is MiddleCenter.
load 0
until scene.index == 2 within 60
click @DailyRewardsPanel/Window/Close
until AdSdk.rewardedReady == true within 30
ads show rewarded
frames 1
expect @AdPanel/Title.Text.text == "Rewarded video"
expect @AdPanel/Title.Text.alignment == 4
expect @AdPanel/Countdown.Text.alignment == 4
expect @AdPanel/Skip/Label.Text.alignment == 4
until AdPanel.closable == true within 60
expect @AdPanel/Close/Label.Text.text == "X"
expect @AdPanel/Close/Label.Text.alignment == 4
call AdPanel.Close
frames 1
# The rating dialog.
click @Canvas/MainPanel/Rate
frames 1
expect Device.dialog == "Like this game?"
expect @Dialog/Box/Title.Text.alignment == 4
expect @Dialog/Box/Message.Text.alignment == 4
expect @Dialog/Box/Rate/Label.Text.alignment == 4
expect @Dialog/Box/Later/Label.Text.alignment == 4
call @Dialog.DialogPanel.Answer 1
frames 1
expect Device.dialog == ""
