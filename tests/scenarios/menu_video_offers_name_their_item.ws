#! args --assets $TESTS/../assets
# The offers column's item videos name the rifle or bullet they unlock, and stand hidden
# while that item is owned: "Watch video: this rifle" on a new player's menu played a video
# and paid nothing (the rifle on display was the one every player owns).
load 0
until scene.index == 2 within 60
click @DailyRewardsPanel/Window/Close
frames 2
expect MainMenu.gunIndex == 0
expect @Canvas/Rewards/Offers/GunVideo.activeSelf == false
expect @Canvas/Rewards/Offers/BulletVideo.activeSelf == false
# The armory last showed TRAIL .270 and BALLISTIC TIP, neither owned.
set MainMenu.gunIndex 2
set MainMenu.BulletIndex 3
frames 1
expect @Canvas/Rewards/Offers/GunVideo.activeSelf == true
expect @Canvas/Rewards/Offers/GunVideo/Label.Text.text == "Watch video: TRAIL .270"
expect @Canvas/Rewards/Offers/BulletVideo/Label.Text.text == "Watch video: BALLISTIC TIP"
expect ui.overlaps == "Canvas/MainPanel/TitleShadow & Canvas/MainPanel/Title"
# The video pays the rifle it named; its offer goes.
until AdSdk.rewardedReady == true within 60
click @Canvas/Rewards/Offers/GunVideo
frames 2
expect AdSdk.showing == "rewarded"
ads finish
frames 2
expect store.gun2 == 1
expect @Canvas/Rewards/Offers/GunVideo.activeSelf == false
expect @Canvas/Rewards/Offers/BulletVideo.activeSelf == true
# Past the last item a video can unlock: no offer.
set MainMenu.BulletIndex 11
frames 1
expect @Canvas/Rewards/Offers/BulletVideo.activeSelf == false
