#! args --assets $TESTS/../assets
# The shipped menu: a daily claim, a rewarded video and a purchase change every balance on
# screen at once (the top bar once kept 200 after a 100 claim while the offers column said
# 300), and a purchase checks the stored balance (a rifle the player could pay was refused
# on a stale copy). A purchase that cannot be paid keeps the models on display.
memory 2048
load 0
until scene.index == 2 within 60
until AdSdk.rewardedReady == true within 60
frames 1
expect @Canvas/TopBar/CashPill/CashText.Text.text == "200"
click @DailyRewardsPanel/Window/Claim
frames 1
expect store.reward == 300
expect @Canvas/TopBar/CashPill/CashText.Text.text == "300"
expect @Canvas/Rewards/Offers/Balance/Value.Text.text == "300"
expect MainMenu.totalCash == 300
click @DailyRewardsPanel/RewardPanel/Close
click @Canvas/Rewards/Offers/rewardedvideofile
frames 1
expect AdSdk.showing == "rewarded"
ads finish
frames 1
expect store.reward == 1300
expect @Canvas/TopBar/CashPill/CashText.Text.text == "1,300"
expect @Canvas/Rewards/Offers/Balance/Value.Text.text == "1,300"
# The hunt's payment lands in the store only; rifle 1 costs 1500 $: bought at once.
store-set reward 1500
click @Canvas/MainPanel/Play
click @Canvas/ModesPanel/Campaign
click @Canvas/LevelPanel/Page1/Level1/Button
click @Canvas/ArmoryPanel/NextGun
click @Canvas/ArmoryPanel/RifleCard/Buy/BuyButton
expect store.gun1 == 1
expect store.reward == 0
expect @Canvas/StorePanel.activeSelf == false
expect @Canvas/ArmoryPanel/RifleCard/Status.Text.text == "OWNED"
frames 1
expect @Canvas/TopBar/CashPill/CashText.Text.text == "0"
expect @Canvas/Rewards/Offers/Balance/Value.Text.text == "0"
# Bullet 2 (1200 $ + 5 diamonds) cannot be paid: the store opens, the models stay, and
# Back returns to the armory with them.
click @Canvas/ArmoryPanel/BulletStrip/BulletButtons/Pick2
click @Canvas/ArmoryPanel/BulletCard/BuyB/BuyButton
expect store.bul2 == 0
expect @Canvas/StorePanel.activeSelf == true
expect @Armory/Bullets.activeSelf == true
expect @Armory/Bullets/Bullet2.activeSelf == true
expect @Armory/Viewer/Guns/Rifle1.activeSelf == true
click @Canvas/StorePanel/Card/Close
expect @Canvas/ArmoryPanel.activeSelf == true
expect @Armory/Bullets/Bullet2.active == true
