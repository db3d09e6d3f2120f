#! args --assets $TESTS/../assets
#! screens 1280 720, 2400 1080, 1024 768
# A long user name is shortened on the menu's account line to twenty letters (counted as
# letters, not bytes) and the line shrinks to its column: a 58-letter name once ran across
# the menu over the stars total.
store-set FirstTime 1
store-set-string LoggedInUser "Zoe_Hunter_With_A_Very_Long_Name_Indeed_12345678901234567"
load 2
click @DailyRewardsPanel/Window/Close
frames 2
expect @Canvas/Rewards/Offers/AccountLine.Text.text == "Logged in as Zoe_Hunter_With_A_Ve..."
# Only the title's own shadow lies under another text.
expect ui.overlaps == "Canvas/MainPanel/TitleShadow & Canvas/MainPanel/Title"
expect ui.offscreen == ""
# Two-byte letters: twenty of them are kept whole.
store-set-string LoggedInUser "ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ"
frames 1
expect @Canvas/Rewards/Offers/AccountLine.Text.text == "Logged in as ÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉÉ..."
# Twenty letters or fewer are shown as they are.
store-set-string LoggedInUser "Ann_Twenty_Letters__"
frames 1
expect @Canvas/Rewards/Offers/AccountLine.Text.text == "Logged in as Ann_Twenty_Letters__"
store-set-string LoggedInUser "ann"
frames 1
expect @Canvas/Rewards/Offers/AccountLine.Text.text == "Logged in as ann"
